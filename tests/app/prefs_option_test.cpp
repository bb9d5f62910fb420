// --prefs with a store file that cannot be read: the run reports it once, keeps the file aside under
// a new name and goes on with an empty store at the original path.
#include <gtest/gtest.h>

#include <sstream>

#include "app/command_line.hpp"
#include "engine/services/preference_store.hpp"
#include "tests/engine/temp_dir.hpp"

namespace {

using engine::testing::readFile;
using engine::testing::TempDir;
using engine::testing::writeFile;

// Puts a file that is no SQLite database where the preference store should be, runs the command
// line on it, and then looks at the messages, the folder and the reopened store. One test uses
// play, the other two scenario files that share the store path, where the first run meets the bad
// file and the second finds the replacement.
const std::string kGarbage(4096, 'x');

// Counts every position where the part occurs, overlapping ones included, because the search moves
// on by one character.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The files of the folder other than the store itself, which must be the kept-aside copies.
std::vector<std::filesystem::path> keptAside(const TempDir& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}

TEST(PrefsOptionTest, PlayReportsACorruptStoreOnceAndStartsOnAnEmptyOne) {
    const TempDir dir;
    const std::string path = (dir.path() / "prefs.sqlite3").string();
    writeFile(path, kGarbage);

    std::ostringstream out, err;
    // The run is headless and lasts a tenth of a second, just enough to open the store and end
    // normally; the bad file does not change the exit code.
    EXPECT_EQ(app::runCitydrive({"play", "--headless", "--prefs", path, "--seconds", "0.1"}, out, err), 0);
    EXPECT_EQ(count(err.str(), "error: preference store " + path + " could not be read"), 1u) << err.str();
    // The shorter phrase is counted as well, so a second message about the store in other words
    // would fail here.
    EXPECT_EQ(count(err.str(), "preference store"), 1u) << err.str();

    const auto kept = keptAside(dir);
    // Stops the test before kept[0] is read from an empty list.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]), kGarbage);
    EXPECT_NE(err.str().find("kept it as " + kept[0].string()), std::string::npos) << err.str();

    std::vector<std::string> problems;
    // Opening the path again shows that a good store on disk took the place of the bad file: no
    // problem is reported and the store did not fall back to memory.
    const auto store = engine::PreferenceStore::open(path, [&](std::string_view p) { problems.emplace_back(p); });
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(store->inMemory());
}

TEST(PrefsOptionTest, AScenarioSeesTheReportInItsLogAndTheNextFileFindsAGoodStore) {
    const TempDir dir;
    const std::string path = (dir.path() / "prefs.sqlite3").string();
    writeFile(path, kGarbage);
    const std::string first = (dir.path() / "first.scenario").string();
    const std::string second = (dir.path() / "second.scenario").string();
    writeFile(first, "expect log contains \"could not be read\"\nexpect pref Coins == none\n");
    writeFile(second, "expect log not contains \"preference store\"\n");

    std::ostringstream out, err;
    // The order of the files matters, since the first one has to meet the bad store and the second
    // one the new store.
    EXPECT_EQ(app::runCitydrive({"scenario", "--prefs", path, first, second}, out, err), 0) << out.str();
    EXPECT_EQ(out.str(), "PASS " + first + ":1: log contains \"could not be read\"\nPASS " + first +
                             ":2: pref Coins == none\nPASS " + second +
                             ":1: log not contains \"preference store\"\n3 passed, 0 failed\n");
    // Still one copy after two files, so the second run set nothing aside.
    EXPECT_EQ(keptAside(dir).size(), 1u);
}

}  // namespace
