/*
 * Checks that a key-value store of ints, floats and strings kept in an SQLite file holds its
 * values across reopening, and what it does when that file cannot be used. The file-based tests
 * share a fixture that supplies a temporary folder, opens the store on one path and gathers the
 * problem lines it reports. A test usually writes through one store, lets it go out of scope so
 * the file is closed, then opens a second one or reads the raw file. Parameterised tests first
 * spoil or replace the file, then expect either a renamed copy beside a fresh store, or an
 * untouched file and a store in memory.
 */
#include "engine/services/preference_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/temp_dir.hpp"

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::testing::readFile;
using engine::testing::writeFile;

namespace {

// Runs one statement on the file through a separate connection, as another reader would.
std::string querySingle(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Read-only, so the check can neither create a missing file nor change the one under test.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // This text stays when the statement cannot be prepared or gives no row, so a failed query
    // shows up as a mismatch in the caller's comparison.
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        // Copied into the string here because SQLite frees the column text when the statement is
        // finalized.
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// Gives each test its own folder and path. Tests that need another location assign path_ before
// their first openStore call.
class PreferenceStoreFile : public ::testing::Test {
protected:
    void SetUp() override { path_ = dir_ / "prefs.sqlite3"; }

    // Opens the store at the current path_. Reported lines are appended to problems_ and not
    // cleared between calls, so a test that opens twice checks the total: a count still at 1 means
    // the second open was silent.
    std::unique_ptr<PreferenceStore> openStore() {
        return PreferenceStore::open(path_.string(), [this](std::string_view line) { problems_.emplace_back(line); });
    }

    // Every file in the folder named "prefs.sqlite3.corrupt-YYYYmmddTHHMMSS", maybe with "-N" after it.
    std::vector<fs::path> keptFiles() const {
        const std::string prefix = "prefs.sqlite3.corrupt-";
        const auto isKept = [&prefix](const std::string& name) {
            // The stamp is 15 characters long: 8 digits, a T and 6 digits. Shorter names leave
            // here, so the substr calls and stamp[8] below stay in range.
            if (!name.starts_with(prefix) || name.size() < prefix.size() + 15) {
                return false;
            }
            const std::string stamp = name.substr(prefix.size(), 15);
            const std::string rest = name.substr(prefix.size() + 15);
            const auto digits = [](const std::string& text) {
                return !text.empty() &&
                       std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            };
            // A log kept beside the database does not count as a second kept file: for a name
            // ending in "-wal" the rest is "-wal", and "wal" is not digits. A rest of "-1" passes.
            return digits(stamp.substr(0, 8)) && stamp[8] == 'T' && digits(stamp.substr(9)) &&
                   (rest.empty() || (rest[0] == '-' && digits(rest.substr(1))));
        };
        std::vector<fs::path> found;
        for (const auto& item : fs::directory_iterator(dir_)) {
            if (isKept(item.path().filename().string())) {
                found.push_back(item.path());
            }
        }
        return found;
    }

    // Must stay declared before dir_, which is initialised from it. Members are built in
    // declaration order.
    engine::testing::TempDir temp_;
    const fs::path dir_ = temp_.path();
    fs::path path_;
    std::vector<std::string> problems_;
};

TEST_F(PreferenceStoreFile, ValuesSurviveClosingAndReopening) {
    {
        // The inner scope destroys this store, which closes the file before the second one opens
        // it.
        auto store = openStore();
        EXPECT_FALSE(store->inMemory());
        store->setInt("TotalCoins", 100);
        store->setFloat("Volume", 0.25f);
        store->setString("unlockModeCHeck0", "true");
    }
    const auto store = openStore();
    EXPECT_EQ(store->getInt("TotalCoins"), 100);
    EXPECT_EQ(store->getFloat("Volume"), 0.25f);
    EXPECT_EQ(store->getString("unlockModeCHeck0", "false"), "true");
    // Entries carry their values as text whatever the type, so the float 0.25 is expected as
    // "0.25".
    const std::vector<PreferenceStore::Entry> expected{{"TotalCoins", PreferenceStore::Type::Int, "100"},
                                                       {"Volume", PreferenceStore::Type::Float, "0.25"},
                                                       {"unlockModeCHeck0", PreferenceStore::Type::String, "true"}};
    EXPECT_EQ(store->entries(), expected);
    EXPECT_TRUE(problems_.empty());
    // WAL mode is recorded in the database file itself, which is why a separate connection can
    // report it.
    EXPECT_EQ(querySingle(path_, "PRAGMA journal_mode"), "wal");
}

TEST_F(PreferenceStoreFile, EachSetIsCommittedWhenItReturns) {
    const auto store = openStore();
    store->setInt("TotalLevelUnlock", 3);
    // A second connection sees the value while the store is still open: nothing waits for a flush.
    EXPECT_EQ(querySingle(path_, "SELECT value FROM preferences WHERE key = 'TotalLevelUnlock'"), "3");
}

TEST_F(PreferenceStoreFile, CreatesMissingParentFolders) {
    path_ = dir_ / "a" / "b" / "prefs.sqlite3";
    // The temporary store is destroyed at the end of this statement, so the next line reads what
    // reached the disk.
    openStore()->setInt("Star", 4);
    EXPECT_EQ(openStore()->getInt("Star"), 4);
    EXPECT_TRUE(problems_.empty());
}

TEST(PreferenceStore, MissingKeyReadsTheCallersDefault) {
    // SQLite's name for a database without a file; here inMemory() is expected to be true by
    // request, not as a fallback.
    const auto store = PreferenceStore::open(":memory:");
    EXPECT_TRUE(store->inMemory());
    EXPECT_EQ(store->getInt("TotalCoins"), 0);
    EXPECT_EQ(store->getInt("TotalCoins", 42), 42);
    EXPECT_EQ(store->getFloat("Volume", 1.5f), 1.5f);
    EXPECT_EQ(store->getString("unlockModeCHeck1", "false"), "false");
    EXPECT_FALSE(store->hasKey("TotalCoins"));
    EXPECT_TRUE(store->entries().empty());
}

TEST(PreferenceStore, KeyReadAsAnotherTypeReadsTheDefault) {
    const auto store = PreferenceStore::open(":memory:");
    store->setInt("i", 7);
    store->setFloat("f", 2.5f);
    // Digits on purpose: the string "12" must not be parsed into an int or a float, just as the
    // int 7 must not be widened to 7.0.
    store->setString("s", "12");
    EXPECT_EQ(store->getFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->getString("i", "d"), "d");
    EXPECT_EQ(store->getInt("f", -1), -1);
    EXPECT_EQ(store->getString("f", "d"), "d");
    EXPECT_EQ(store->getInt("s", -1), -1);
    EXPECT_EQ(store->getFloat("s", -1.0f), -1.0f);
    // Reads with the wrong type leave the entries in place, and hasKey does not depend on the
    // type.
    EXPECT_TRUE(store->hasKey("i") && store->hasKey("f") && store->hasKey("s"));
}

TEST(PreferenceStore, WritingAnotherTypeReplacesTheEntry) {
    const auto store = PreferenceStore::open(":memory:");
    store->setInt("k", 1);
    store->setString("k", "v");
    // The old int must be gone, not hidden: one key holds one entry of one type, as the single
    // element in entries() confirms.
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getString("k"), "v");
    EXPECT_EQ(store->entries(), (std::vector<PreferenceStore::Entry>{{"k", PreferenceStore::Type::String, "v"}}));
}

TEST_F(PreferenceStoreFile, IntExtremesSurviveReopening) {
    const std::vector<int> values{std::numeric_limits<int>::min(), -1, 0, 1, std::numeric_limits<int>::max()};
    {
        auto store = openStore();
        for (std::size_t i = 0; i < values.size(); ++i) {
            store->setInt("k" + std::to_string(i), values[i]);
        }
    }
    const auto store = openStore();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // 12345 is not among the stored values, so a lost key cannot pass as a match.
        EXPECT_EQ(store->getInt("k" + std::to_string(i), 12345), values[i]) << values[i];
    }
    EXPECT_EQ(store->entries().front().value, "-2147483648");
}

TEST_F(PreferenceStoreFile, FloatEdgeValuesSurviveReopening) {
    const std::vector<float> values{0.1f,
                                    -0.0f,
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
    {
        auto store = openStore();
        for (std::size_t i = 0; i < values.size(); ++i) {
            store->setFloat("f" + std::to_string(i), values[i]);
        }
        // Kept out of the list because NaN compares unequal to itself; it is checked with isnan
        // below.
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }
    const auto store = openStore();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float read = store->getFloat("f" + std::to_string(i), 99.0f);
        EXPECT_EQ(read, values[i]) << values[i];
        // -0.0f == 0.0f is true, so the comparison above would miss a lost minus sign.
        EXPECT_EQ(std::signbit(read), std::signbit(values[i])) << values[i];
    }
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 1.0f)));
    // The text is the short form that reads back as the same float, not the digits of 0.1f widened
    // to a double (0.10000000149...).
    EXPECT_EQ(store->entries().front().value, "0.1");
    EXPECT_TRUE(problems_.empty());
}

TEST_F(PreferenceStoreFile, KeysAndStringsAreStoredByteForByte) {
    // As a key this would end the quoted text and start a new statement if it were pasted into the
    // SQL, so it must be passed as data.
    const std::string tricky = "'); DROP TABLE preferences; --";
    // The explicit length keeps all three bytes; without it the string would stop at the NUL and
    // hold just "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = openStore();
        store->setString(tricky, "ok");
        store->setString("nul", withNul);
        store->setString("utf8", "Straße \xE2\x9C\x93");
        store->setString("empty", "");
    }
    const auto store = openStore();
    EXPECT_EQ(store->getString(tricky), "ok");
    EXPECT_EQ(store->getString("nul"), withNul);
    EXPECT_EQ(store->getString("utf8"), "Straße \xE2\x9C\x93");
    // An empty string is a value, not an absent key.
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_EQ(store->entries().size(), 4u);
}

TEST_F(PreferenceStoreFile, ClearRemovesEveryEntryForGood) {
    {
        auto store = openStore();
        store->setInt("a", 1);
        store->setString("b", "x");
        store->clear();
        EXPECT_FALSE(store->hasKey("a"));
        // Written after the clear, so the reopened store shows both that the old entries stayed
        // away and that the cleared store still accepts values.
        store->setInt("c", 3);
    }
    EXPECT_EQ(openStore()->entries(), (std::vector<PreferenceStore::Entry>{{"c", PreferenceStore::Type::Int, "3"}}));
}

// Ways a file at the store's path can fail to be a usable store.
struct BrokenFile {
    const char* name;
    void (*breakIt)(const fs::path& file);
    // Lets the test framework print a failing parameter by its name instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const BrokenFile& c) { return out << c.name; }
};

// Long enough to hold a page, but without the header that an SQLite file starts with.
void garbageBytes(const fs::path& file) { writeFile(file, std::string(4096, '\x5a') + "not a database"); }

// Builds a real store and then overwrites its middle. The first 4096 bytes, with the file header,
// stay intact, so the damage lies behind a start that still looks like a database.
void damagedPage(const fs::path& file) {
    {
        // The store must be closed before the bytes are read: closing the last connection moves
        // the write-ahead log into the main file.
        const auto store = PreferenceStore::open(file.string());
        for (int i = 0; i < 200; ++i) {
            store->setString("key" + std::to_string(i), std::string(200, 'v'));
        }
    }
    std::string bytes = readFile(file);
    // 200 values of 200 bytes make at least 40,000 bytes, well above the 12,288 needed for the
    // overwrite below to stay inside the file.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    for (std::size_t i = 4096; i < 3 * 4096; ++i) {
        bytes[i] = static_cast<char>(i * 7);
    }
    writeFile(file, bytes);
}

// Every page reads, but two keys stand in the wrong order, as after a bit flip inside a key: a
// look-up then misses a key the store holds, and a set beside it adds the key a second time.
void keysOutOfOrder(const fs::path& file) {
    {
        const auto store = PreferenceStore::open(file.string());
        store->setInt("TotalCoinA", 1);
        store->setInt("TotalCoinB", 2);
    }
    std::string bytes = readFile(file);
    const std::size_t at = bytes.find("TotalCoinA");
    ASSERT_NE(at, std::string::npos);
    // "TotalCoin" has 9 letters, so offset 9 is the final 'A'. Replacing one byte keeps the
    // lengths, and with them the page layout, valid; just the order C, B is wrong.
    bytes[at + 9] = 'C';  // now "TotalCoinC" stands before "TotalCoinB"
    writeFile(file, bytes);
}

// Creates the file if it is absent and runs all statements in sql, which may be several separated
// by semicolons. The connection is closed at the end, so callers can compare the file's bytes.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class PreferenceStoreBrokenFile : public PreferenceStoreFile, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(PreferenceStoreBrokenFile, IsKeptAsideReportedOnceAndAnEmptyStoreStarts) {
    GetParam().breakIt(path_);
    // Placed after breakIt, because the helpers that open a real store would use or remove a log
    // of this name themselves.
    writeFile(path_.string() + "-wal", "stale log");
    // Taken before the store sees the file, to prove later that the kept copy is the same byte for
    // byte.
    const std::string original = readFile(path_);
    {
        auto store = openStore();
        ASSERT_EQ(problems_.size(), 1u);
        EXPECT_NE(problems_[0].find(path_.string()), std::string::npos) << problems_[0];
        EXPECT_NE(problems_[0].find("could not be read ("), std::string::npos) << problems_[0];
        EXPECT_FALSE(store->inMemory());
        EXPECT_TRUE(store->entries().empty());
        store->setInt("TotalCoins", 100);
    }
    const auto kept = keptFiles();
    ASSERT_EQ(kept.size(), 1u);
    // The report must name the kept file, so that a user can find the old data.
    EXPECT_NE(problems_[0].find(kept[0].string()), std::string::npos) << problems_[0];
    EXPECT_EQ(readFile(kept[0]), original);
    // The log moves along under the kept file's name. Left at the old path, it would sit beside
    // the new database, where SQLite looks for that database's own log.
    EXPECT_EQ(readFile(kept[0].string() + "-wal"), "stale log");

    EXPECT_EQ(openStore()->getInt("TotalCoins"), 100);
    // Still the one line from the first open: the replacement is a normal store and gives no new
    // report.
    EXPECT_EQ(problems_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreferenceStoreBrokenFile,
                         ::testing::Values(BrokenFile{"GarbageBytes", garbageBytes},
                                           BrokenFile{"DamagedPage", damagedPage},
                                           BrokenFile{"KeysOutOfOrder", keysOutOfOrder}),
                         [](const auto& info) { return std::string(info.param.name); });

// A database of another program is the user's: it is neither adopted nor set aside.
struct ForeignFile {
    const char* name;
    // SQL that builds the foreign database; reason is the start of the explanation expected for
    // it.
    const char* schema;
    const char* reason;
};

class PreferenceStoreForeignFile : public PreferenceStoreFile, public ::testing::WithParamInterface<ForeignFile> {};

TEST_P(PreferenceStoreForeignFile, IsRefusedLeftUntouchedAndTheStoreRunsInMemory) {
    runSql(path_, GetParam().schema);
    const std::string original = readFile(path_);
    {
        auto store = openStore();
        ASSERT_EQ(problems_.size(), 1u);
        // The searched text leaves the bracket open, so the message may say more after the reason.
        EXPECT_NE(
            problems_[0].find(path_.string() + " could not be opened (not a preference store: " + GetParam().reason),
            std::string::npos)
            << problems_[0];
        EXPECT_NE(problems_[0].find("left it untouched"), std::string::npos) << problems_[0];
        EXPECT_TRUE(store->inMemory());
        EXPECT_FALSE(store->fallbackReason().empty());
        // This write goes to memory; the byte comparison below shows that it did not reach the
        // foreign file.
        store->setInt("TotalCoins", 100);
    }
    EXPECT_EQ(readFile(path_), original);
    EXPECT_TRUE(keptFiles().empty());
    // Even a log file beside the database would be a trace of having opened it for writing.
    EXPECT_FALSE(fs::exists(path_.string() + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceStoreForeignFile,
    ::testing::Values(ForeignFile{"OurTableInAnotherShape", "CREATE TABLE preferences (name TEXT, data BLOB)",
                                  "its preferences table has another shape"},
                      ForeignFile{"OtherTablesOnly", "CREATE TABLE scores (player TEXT, points INTEGER)",
                                  "it holds tables of another program (scores)"},
                      ForeignFile{"OurTableBesideOthers",
                                  "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                                  "value) WITHOUT ROWID; CREATE TABLE notes (text TEXT)",
                                  "it holds tables of another program (notes)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreFile, AnEmptyFileIsReportedAndBecomesTheStore) {
    writeFile(path_, "");
    // SQLite takes a file of zero bytes as a new, empty database, so the store can use it in
    // place. It is still reported, since preferences may have been lost, but nothing is set aside.
    openStore()->setInt("TotalCoins", 7);
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find(path_.string() + " held no preferences"), std::string::npos) << problems_[0];
    EXPECT_EQ(openStore()->getInt("TotalCoins"), 7);
    EXPECT_EQ(problems_.size(), 1u);
    EXPECT_TRUE(keptFiles().empty());
}

TEST_F(PreferenceStoreFile, AFileWeMayNotReadIsLeftUntouched) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads a file of mode 000; the app's bad-input test runs this case as another user";
    // Leaves a valid store holding 7 on disk, so the last check can tell that the unreadable file
    // was neither replaced nor emptied.
    openStore()->setInt("TotalCoins", 7);
    fs::permissions(path_, fs::perms::none);
    const auto store = openStore();
    // Restored before the assertions, as the final open needs to read the file and a failed ASSERT
    // would leave the test at once.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("Permission denied"), std::string::npos) << problems_[0];
    EXPECT_TRUE(store->inMemory());
    EXPECT_TRUE(keptFiles().empty());
    EXPECT_EQ(openStore()->getInt("TotalCoins"), 7);
}

TEST_F(PreferenceStoreFile, ASecondBrokenFileNeverReplacesTheFirstKeptOne) {
    writeFile(path_, std::string(2048, 'a'));
    openStore();
    writeFile(path_, std::string(2048, 'b'));
    // Both opens can fall within the same second and so share a time stamp; the two kept names
    // must differ all the same.
    openStore();
    EXPECT_EQ(problems_.size(), 2u);
    std::vector<std::string> contents;
    for (const auto& file : keptFiles()) {
        contents.push_back(readFile(file));
    }
    // A directory is listed in no particular order, so the contents are sorted before the
    // comparison.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(2048, 'a'), std::string(2048, 'b')}));
}

TEST_F(PreferenceStoreFile, PathThatIsAFolderIsLeftAloneAndTheStoreRunsInMemory) {
    fs::create_directory(path_);
    const auto store = openStore();
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("left it untouched"), std::string::npos) << problems_[0];
    EXPECT_TRUE(store->inMemory());
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_TRUE(keptFiles().empty());
    store->setInt("a", 5);
    EXPECT_EQ(store->getInt("a"), 5);
}

TEST_F(PreferenceStoreFile, ParentThatCannotBeCreatedFallsBackToMemory) {
    writeFile(dir_ / "blocker", "user file");
    // A regular file stands where a parent folder is needed, so creating the folders must fail,
    // and that file must come through unchanged.
    path_ = dir_ / "blocker" / "prefs.sqlite3";
    const auto store = openStore();
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("in-memory"), std::string::npos) << problems_[0];
    EXPECT_TRUE(store->inMemory());
    EXPECT_EQ(readFile(dir_ / "blocker"), "user file");
    store->setString("s", "still works");
    EXPECT_EQ(store->getString("s"), "still works");
}

TEST(PreferenceStorePath, FollowsTheUserDataFolderRules) {
    struct Case {
        // The two inputs stand for the data folder setting and the home folder. An absolute xdg
        // wins, even with an empty home; an empty or relative one is passed over for home plus
        // .local/share.
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data", "/home/ana", "/data/citydrive/prefs.sqlite3"},
        {"", "/home/ana", "/home/ana/.local/share/citydrive/prefs.sqlite3"},
        {"relative/data", "/home/ana", "/home/ana/.local/share/citydrive/prefs.sqlite3"},
        {"/data", "", "/data/citydrive/prefs.sqlite3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::preferenceStorePathFor(c.xdg, c.home), fs::path(c.expected)) << c.xdg << " | " << c.home;
    }
    // The folder depends on the environment the test runs in, so just the file name is checked.
    EXPECT_EQ(engine::defaultPreferenceStorePath().filename(), "prefs.sqlite3");
}

}  // namespace
