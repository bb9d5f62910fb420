// Broken input fed to the real citydrive program: each case builds its files in a fresh folder, runs
// the program and checks that it ends with its documented exit code and a message naming the file
// and the place, never with a signal or a hang (the child has an alarm set; a hang ends as SIGALRM).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/preference_store.hpp"
#include "tests/engine/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::testing::readFile;
using engine::testing::writeFile;

// Wall-clock limit for one child, since alarm counts real time. A case that needs longer is
// reported as ended by a signal, so keep this well above the slowest case.
constexpr unsigned kTimeoutSeconds = 60;
// Serves as both user and group id of the unprivileged child. It matters only under root, which
// file permission bits do not stop: without the switch UnreadableStore would open its file after
// all.
constexpr uid_t kNobody = 65534;

// Builds deep inputs and also the long paths expected in messages, such as 100 times
// ".children[0]". Zero or fewer times gives an empty string.
std::string repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// The search goes on behind the inserted folder name, so a folder whose own name held the
// placeholder could not make this loop forever. The 5 is the length of "{dir}".
std::string replaced(std::string text, const std::string& dir) {
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + dir.size()))
        text.replace(at, 5, dir);
    return text;
}

// A content folder: scenes/scenes.json names the scene "Probe" (scenes/probe.json, build index 0).
void writeScene(const fs::path& dir, const std::string& objects) {
    // An existing folder is no error here, so a set-up may call this first for a valid base and
    // then write one of the two files again with its broken text.
    fs::create_directories(dir / "scenes");
    writeFile(dir / "scenes" / "scenes.json",
              R"({"scenes": [{"name": "Probe", "file": "probe.json", "buildIndex": 0}]})");
    // The objects text is spliced in as it stands, neither quoted nor checked, which is what lets
    // a case pass JSON that is malformed or far too deep.
    writeFile(dir / "scenes" / "probe.json", R"({"objects": )" + objects + "}");
}

// One object with one component of `type` whose field `field` is `value`.
void writeField(const fs::path& dir, const std::string& type, const std::string& field, const std::string& value) {
    // The value is raw JSON, so a string needs its own quotes. Type Text, field color and value
    // [1.5, 0, 0] give {"type": "Text", "fields": {"color": [1.5, 0, 0]}}, which messages place at
    // $.objects[0].components[0].fields.color.
    writeScene(dir, R"([{"name": "A", "components": [{"type": ")" + type + R"(", "fields": {")" + field + R"(": )" +
                        value + "}}]}]");
}

// The probe scene with material looks beside its list.
void writeLooks(const fs::path& dir, const std::string& looks) {
    // The scene has no objects, so an error can only be about the looks written next.
    writeScene(dir, "[]");
    writeFile(dir / "scenes" / "materials.json", looks);
}

void writeTitleScene(const fs::path& dir) {
    // Gives the object path Canvas/Title with a Text component, so the expect line in
    // IndexWithoutAField names an object and a component that exist and only its field name is at
    // fault.
    writeScene(dir, R"([{"name": "Canvas", "children": [{"name": "Title", "components": [{"type": "Text"}]}]}])");
}

void writeStoreWithLongInt(const fs::path& file) {
    // The store itself creates the table and the row, so the layout is the real one. The pointer
    // from open is a temporary, gone at the semicolon, before sqlite opens the same file below.
    engine::PreferenceStore::open(file.string())->setInt("Big", 1);
    sqlite3* db = nullptr;
    // ASSERT_EQ leaves the enclosing function with a plain return, so a helper that uses it has to
    // return void.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite integers take up to 64 bits, so 9999999999 is stored exactly although it lies past
    // 2147483647, the largest 32-bit int.
    ASSERT_EQ(
        sqlite3_exec(db, "UPDATE preferences SET value = 9999999999 WHERE key = 'Big'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

void writeForeignStore(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The file is a sound SQLite database, so it can be refused only for the tables it holds. The
    // table name comes back in the message expected by ForeignStore.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores (player TEXT, points INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// One row of the table below, filled by position: a case that sets a late member must spell out
// those before it, as in false, "", true for keepsStore. Add new members at the end with a
// default, or existing rows shift.
struct Case {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest demands.
    const char* name;
    // Runs in the fresh folder before the test records anything. It must not be empty, as calling
    // an empty std::function throws; a case without files passes nothing.
    std::function<void(const fs::path& dir)> setUp;
    std::vector<std::string> args;  // "{dir}" stands for the case's folder
    // In this table check-scenes reports broken content with 1, while play, scenario and bad
    // command lines end with 2. The two cases with 0 are those where the program reports the store
    // and carries on.
    int exitCode;
    std::string message;         // a part of the output, "{dir}" as above
    bool asOtherUser = false;    // run as an unprivileged user when the test runs as root
    // Relative to the case's folder; empty means no check. Setting it also demands that the folder
    // holds as many entries after the run as before.
    std::string untouched = {};  // a file that must keep its bytes
    // If setUp leaves no store, the test writes one itself. The comparison is by entries, not by
    // bytes.
    bool keepsStore = false;     // the player's store {dir}/prefs.sqlite3 (writeStoredEntries) must read as before
    std::string keptAside = {};  // a file that must reappear, byte for byte, as FILE.corrupt-<time>
};

void nothing(const fs::path&) {}

// What the player had stored before the broken input came; the run must not lose any of it.
inline void writeStoredEntries(const fs::path& dir) {
    // The scenario cases that must keep the store try to set TotalCoins to 5 before or at their
    // broken line, so a run that carried out part of the file would show up as 5 instead of 777.
    const auto store = engine::PreferenceStore::open((dir / "prefs.sqlite3").string());
    store->setInt("TotalCoins", 777);
    store->setInt("TotalLevelUnlock", 4);
    store->setString("unlockModeCHeck1", "true");
}

// A store whose second page is overwritten: the file is a database, but a damaged one.
void writeDamagedStore(const fs::path& dir) {
    writeStoredEntries(dir);
    // The extra keys make the file grow, so that the bytes overwritten below lie inside it and not
    // behind its end.
    for (int i = 0; i < 200; ++i)
        engine::PreferenceStore::open((dir / "prefs.sqlite3").string())->setString("Key" + std::to_string(i), "x");
    // Both in and out are needed: opened with out alone, the file would be cut to zero length and
    // be an empty store, not a damaged one.
    std::fstream file(dir / "prefs.sqlite3", std::ios::binary | std::ios::in | std::ios::out);
    // SQLite's default page is 4096 bytes, so the first page with the file header stays whole. The
    // 2000 bytes cover offsets 4112 to 6111, all within the second page.
    file.seekp(4096 + 16);
    file << std::string(2000, '\x5a');
}

// These shared values must stay above kCases: globals in one source file are built from top to
// bottom, and the table copies them while it is being built.
const std::vector<std::string> kCheck = {"check-scenes", "{dir}/scenes"};
// The short play time keeps a case quick when the game does start, as it does in DamagedStore.
const std::vector<std::string> kPlay = {"play",    "--headless",          "--content", "{dir}",
                                        "--prefs", "{dir}/prefs.sqlite3", "--seconds", "0.1"};
const std::string kProbe = "{dir}/scenes/probe.json: ";

// Options go between the content folder and the script, whose path stays last. With --prefs and a
// file this gives: scenario --content {dir} --prefs FILE {dir}/s.scenario.
std::vector<std::string> scenario(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"scenario", "--content", "{dir}"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("{dir}/s.scenario");
    return args;
}

// A scenario run on the game's store {dir}/prefs.sqlite3.
std::vector<std::string> storeScenario() { return scenario({"--prefs", "{dir}/prefs.sqlite3"}); }

// A scenario over the probe scene.
std::function<void(const fs::path&)> script(std::string text, std::function<void(const fs::path&)> content = {}) {
    // The lambda owns its text and content function, because it is stored in the table and called
    // long after script has returned. Set-ups that need more files call the result at once, as in
    // script(...)(d).
    return [text = std::move(text), content = std::move(content)](const fs::path& dir) {
        // Without a content function the scene is valid and empty, so the script is the only input
        // that can be wrong.
        content ? content(dir) : writeScene(dir, "[]");
        writeFile(dir / "s.scenario", text);
    };
}

Case numberCase(const char* name, const std::string& line, const std::string& problem) {
    // The script has a single line, hence the fixed ":1: ". Most of these numbers fit a double but
    // not a float: 1e-50 lies below the smallest positive float, about 1.4e-45, and would turn
    // into 0 if simply narrowed.
    return {name, script(line + "\n"), scenario(), 2, "{dir}/s.scenario:1: " + problem};
}

// Building the table writes no files, as each set-up is a function called only by its own test.
// Messages are matched as substrings, so a case may give just the telling part.
const std::vector<Case> kCases = {
    // Crashes.
    {"DeepJsonValue", [](const fs::path& d) { writeScene(d, repeat("[", 100000) + repeat("]", 100000)); }, kCheck, 1,
     kProbe + "$.objects" + repeat("[0]", 255) + ": expected values nested at most 256 deep, found a deeper array"},
    {"DeepChildren",
     [](const fs::path& d) {
         // Each level of children costs two JSON levels, an object and an array. The outermost
         // object is at depth 3, so the one 127 levels further down is at 257, past the limit of
         // 256 and long before the 20000 are used up.
         writeScene(
             d, "[" + repeat(R"({"name": "x", "children": [)", 20000) + R"({"name": "y"})" + repeat("]}", 20000) + "]");
     },
     kCheck, 1, "expected values nested at most 256 deep"},
    {"ChildrenPastTheObjectLimit",
     [](const fs::path& d) {
         // 120 levels put the innermost object at JSON depth 3 + 2 * 120 = 243, under the limit of
         // 256, so the object limit must be the one to speak. The path with 100 times
         // ".children[0]" is the 101st nested object, the first one too deep.
         writeScene(d,
                    "[" + repeat(R"({"name": "x", "children": [)", 120) + R"({"name": "y"})" + repeat("]}", 120) + "]");
     },
     kCheck, 1, kProbe + "$.objects[0]" + repeat(".children[0]", 100) + ": expected objects nested at most 100 deep"},
    {"LongParentChain",
     [](const fs::path& d) {
         // Flat as JSON but a chain as a tree: o1 has parent o0, o2 has parent o1, and so on.
         // Depth limits on the text cannot catch it; o100 is the 101st in the chain, which gives
         // $.objects[100].
         std::string objects = R"([{"name": "o", "id": "o0"})";
         for (int i = 1; i < 2000; ++i)
             objects += R"(, {"name": "o", "id": "o)" + std::to_string(i) + R"(", "parent": "o)" +
                        std::to_string(i - 1) + R"("})";
         writeScene(d, objects + "]");
     },
     kCheck, 1, kProbe + "$.objects[100]: expected objects nested at most 100 deep"},
    {"LongTemplateChain",
     [](const fs::path& d) {
         // t299 uses t298 and so on down to t0, which makes 300 templates inside each other behind
         // a single object.
         std::string templates = R"("t0": {"name": "leaf"})";
         for (int i = 1; i < 300; ++i)
             templates += R"(, "t)" + std::to_string(i) + R"(": {"template": "t)" + std::to_string(i - 1) + R"("})";
         // Written by hand because writeScene produces a scene file with an objects key only, and
         // this one needs templates beside it.
         fs::create_directories(d / "scenes");
         writeFile(d / "scenes" / "scenes.json",
                   R"({"scenes": [{"name": "Probe", "file": "probe.json", "buildIndex": 0}]})");
         writeFile(d / "scenes" / "probe.json",
                   R"({"templates": {)" + templates + R"(}, "objects": [{"template": "t299", "id": "top"}]})");
     },
     kCheck, 1, "expected templates used inside each other at most 100 deep"},
    numberCase("TimeScaleUnderflow", "timescale 1e-50",
               "the time scale must be a non-negative number that a float holds"),
    numberCase("AdvanceUnderflow", "advance 1e-310 s", "the seconds must be a non-negative number that a float holds"),
    numberCase("PrefsFloatUnderflow", "prefs set K float 1e-50", "the value must be a number that a float holds"),
    numberCase("TouchUnderflow", "touch down 1 1e-40 5", "x must be a number that a float holds"),
    numberCase("PlaceYawUnderflow", "place P [0,0,0] 1e-40", "the yaw in degrees must be a number that a float holds"),
    numberCase("SlideUnderflow", "slide P 1e-45", "the slider value must be a number that a float holds"),
    {"IndexWithoutAField", script("load Probe\nexpect Canvas/Title Text.[0] == 1\n", writeTitleScene), scenario(), 2,
     "{dir}/s.scenario:2: \"Text.[0]\" names no field before its [index]"},
    {"StoredIntPastThirtyTwoBitsPrinted",
     [](const fs::path& d) {
         // Leaves a valid empty scene and the script; the store is added next, so the printed
         // entry is what ends the run.
         script("print prefs\n")(d);
         writeStoreWithLongInt(d / "prefs.sqlite3");
     },
     scenario({"--prefs", "{dir}/prefs.sqlite3"}), 2,
     "{dir}/s.scenario:1: pref Big holds 9999999999, which is not a 32-bit int"},
    {"StoredIntPastThirtyTwoBitsExpected",
     [](const fs::path& d) {
         script("expect pref Big == 1\n")(d);
         writeStoreWithLongInt(d / "prefs.sqlite3");
     },
     scenario({"--prefs", "{dir}/prefs.sqlite3"}), 2,
     "{dir}/s.scenario:1: pref Big holds 9999999999, which is not a 32-bit int"},
    // Hangs.
    {"IncludeOfADevice",
     [](const fs::path& d) {
         // Supplies the folder and the scene list; the scene file is then replaced by one that
         // includes a device. Reading /dev/zero never reaches an end, so the path has to be
         // refused rather than read.
         writeScene(d, "[]");
         writeFile(d / "scenes" / "probe.json", R"({"include": ["/dev/zero"], "objects": []})");
     },
     kCheck, 1, kProbe + "$.include[0]: expected a template file inside the scene file's folder, found \"/dev/zero\""},
    {"IncludeThroughASymlinkOut",
     [](const fs::path& d) {
         writeScene(d, "[]");
         // A well-formed template file, so only its place outside the scenes folder can be the
         // reason for refusing it.
         writeFile(d / "outside.json", R"({"templates": {}})");
         // The link's own name lies inside the folder, so comparing path text alone would let it
         // through; the link has to be followed to see where it leads.
         fs::create_symlink(d / "outside.json", d / "scenes" / "inside.json");
         writeFile(d / "scenes" / "probe.json", R"({"include": ["inside.json"], "objects": []})");
     },
     kCheck, 1,
     kProbe + "$.include[0]: expected a template file inside the scene file's folder, found \"inside.json\""},
    {"SceneListEntryOutsideItsFolder",
     [](const fs::path& d) {
         writeScene(d, "[]");
         // The path climbs out of the scenes folder. The message must point at the entry in the
         // list, where the mistake is, and not at the file it leads to.
         writeFile(d / "scenes" / "scenes.json",
                   R"({"scenes": [{"name": "P", "file": "../../../../etc/passwd", "buildIndex": 0}]})");
     },
     kCheck, 1,
     "{dir}/scenes/scenes.json: $.scenes[0].file: expected a scene file inside the scene list's folder, found "
     "\"../../../../etc/passwd\""},
    {"SceneFileTooLarge",
     [](const fs::path& d) {
         // resize_file needs a file that exists, so the scene is written first and then stretched.
         writeScene(d, "[]");
         // 64 << 20 is 67108864, the limit itself, so this is the smallest size that must be
         // refused: 67108865 bytes.
         fs::resize_file(d / "scenes" / "probe.json", (64u << 20) + 1);  // sparse: costs no disk
     },
     kCheck, 1, kProbe + "$: expected a readable scene file, found 67108865 bytes, more than the 67108864"},
    {"PlayForAgesOfSeconds",
     [](const fs::path& d) { writeScene(d, "[]"); },
     {"play", "--content", "{dir}", "--prefs", "{dir}/prefs.sqlite3", "--seconds", "1e300"},
     2,
     "citydrive: --seconds 1e+300 would run more than 2147483647 frames at the frame step"},
    // Failures reported as success.
    {"ScenarioPathIsAFolder",
     [](const fs::path& d) { fs::create_directory(d / "folder"); },
     {"scenario", "{dir}/folder"},
     2,
     "{dir}/folder: not a scenario file (not a regular file)"},
    {"SceneListWithoutBuildIndexZero",
     [](const fs::path& d) {
         writeScene(d, "[]");
         // The entry is valid in itself; what is wrong is the list as a whole, so the path ends at
         // $.scenes without an index.
         writeFile(d / "scenes" / "scenes.json",
                   R"({"scenes": [{"name": "Probe", "file": "probe.json", "buildIndex": 3}]})");
     },
     kCheck, 1, "{dir}/scenes/scenes.json: $.scenes: expected a scene with build index 0"},
    {"DuplicateKey", [](const fs::path& d) { writeScene(d, R"([{"name": "A", "layer": 99, "layer": 5}])"); }, kCheck, 1,
     kProbe + "$.objects[0].layer: expected each key once in an object, found \"layer\" a second time"},
    // The store.
    {"ForeignStore",
     [](const fs::path& d) {
         script("print prefs\n")(d);
         writeForeignStore(d / "prefs.sqlite3");
     },
     scenario({"--prefs", "{dir}/prefs.sqlite3"}), 2,
     "preference store {dir}/prefs.sqlite3 could not be opened (not a preference store: it holds tables of another "
     "program (scores)); left it untouched",
     false, "prefs.sqlite3"},
    {"ForeignStorePlayed",
     [](const fs::path& d) {
         // The scene is valid, so the refusal can only come from the store. This is the same store
         // as in ForeignStore, met by play instead of scenario.
         writeScene(d, "[]");
         writeForeignStore(d / "prefs.sqlite3");
     },
     {"play", "--headless", "--content", "{dir}", "--prefs", "{dir}/prefs.sqlite3", "--seconds", "0.1"},
     2,
     "citydrive: not playing without the preference store {dir}/prefs.sqlite3",
     false,
     "prefs.sqlite3"},
    {"UnreadableStore",
     [](const fs::path& d) {
         script("print prefs\n")(d);
         // A proper store is made first, so that the missing permission is the only thing wrong
         // with it.
         engine::PreferenceStore::open((d / "prefs.sqlite3").string())->setInt("TotalCoins", 5);
         fs::permissions(d / "prefs.sqlite3", fs::perms::none);
     },
     scenario({"--prefs", "{dir}/prefs.sqlite3"}), 2,
     "preference store {dir}/prefs.sqlite3 could not be opened (Permission denied); left it untouched", true,
     "prefs.sqlite3"},
    {"EmptyStoreIsReportedAndUsed",
     [](const fs::path& d) {
         // The script checks the log itself, and the expected output is the PASS line it prints,
         // so exit code 0 and the message together show that the notice was given and the store
         // was used.
         script("expect log contains \"held no preferences\"\n")(d);
         writeFile(d / "prefs.sqlite3", "");
     },
     scenario({"--prefs", "{dir}/prefs.sqlite3"}), 0, "PASS {dir}/s.scenario:1: log contains"},
    {"StoreThatIsADevice", script("print prefs\n"), scenario({"--prefs", "/dev/null"}), 2,
     "preference store /dev/null is not a regular file; left it untouched"},
    // Values no scene means.
    {"ColourPartAboveOne", [](const fs::path& d) { writeField(d, "Text", "color", "[1.5, 0, 0]"); }, kCheck, 1,
     kProbe + "$.objects[0].components[0].fields.color: expected a colour with parts from 0 to 1, found [1.5,0,0]"},
    {"NegativeFill", [](const fs::path& d) { writeField(d, "Image", "fillAmount", "-0.5"); }, kCheck, 1,
     kProbe + "$.objects[0].components[0].fields.fillAmount: expected a float from 0 to 1, found -0.5"},
    {"ZeroScale", [](const fs::path& d) { writeScene(d, R"([{"name": "A", "scale": 0}])"); }, kCheck, 1,
     kProbe + "$.objects[0].scale: expected a scale without a 0 part, found 0"},
    {"ZeroScaleAxis", [](const fs::path& d) { writeScene(d, R"([{"name": "A", "scale": [1, 0, 1]}])"); }, kCheck, 1,
     kProbe + "$.objects[0].scale: expected a scale without a 0 part, found [1,0,1]"},
    {"FarPosition", [](const fs::path& d) { writeScene(d, R"([{"name": "A", "position": [0, 3e38, 0]}])"); }, kCheck, 1,
     kProbe + "$.objects[0].position: expected a vector3 [x, y, z] with parts from -1e6 to 1e6, found [0,3e+38,0]"},
    {"HugeString", [](const fs::path& d) { writeField(d, "Text", "text", "\"" + std::string(10'000'000, 'a') + "\""); },
     kCheck, 1,
     kProbe + "$.objects[0].components[0].fields.text: expected a string of at most 1048576 bytes, found one of "
              "10000000 bytes"},
    {"NulInAString", [](const fs::path& d) { writeField(d, "Text", "text", R"("a\u0000b")"); }, kCheck, 1,
     kProbe + "$.objects[0].components[0].fields.text: expected a string without NUL characters, found one with a "
              "NUL at byte 1"},
    // Material looks beside the scene list.
    {"MaterialColourTypo", [](const fs::path& d) { writeLooks(d, R"({"materials": {"Road": {"_Color": "#12345"}}})"); },
     kCheck, 1, "{dir}/scenes/materials.json: $.materials.Road._Color: expected a colour"},
    {"MaterialsNotAnObject", [](const fs::path& d) { writeLooks(d, R"({"materials": 3})"); }, kCheck, 1,
     "{dir}/scenes/materials.json: $: expected an object with one key, materials, of material names, found an object"},
    {"MaterialTypoStopsPlay",
     [](const fs::path& d) { writeLooks(d, R"({"materials": {"Road": [1, 2]}})"); },
     {"play", "--headless", "--content", "{dir}", "--prefs", "{dir}/p.sqlite3"},
     2,
     "{dir}/scenes/materials.json: $.materials.Road: expected an object of material properties, found an array"},
    // The tour: each input the game reads, broken, with the player's store beside it kept as it was.
    // The scene list.
    {"SceneListSyntaxError",
     [](const fs::path& d) {
         writeScene(d, "[]");
         // The text stops after 51 characters, right behind a comma, so the parser wants a key and
         // meets the end at column 52.
         writeFile(d / "scenes" / "scenes.json", R"({"scenes": [{"name": "Probe", "file": "probe.json",)");
     },
     kPlay, 2,
     "{dir}/scenes/scenes.json: $: expected valid JSON, found parse error at line 1, column 52: syntax error while "
     "parsing object key - unexpected end of input",
     false, "", true},
    {"SceneListMissing", [](const fs::path& d) { fs::create_directories(d / "scenes"); }, kPlay, 2,
     "{dir}/scenes/scenes.json: $: expected a readable scene list, found No such file or directory", false, "", true},
    {"SceneListNamesAMissingFile",
     [](const fs::path& d) {
         writeScene(d, "[]");
         writeFile(d / "scenes" / "scenes.json",
                   R"({"scenes": [{"name": "Probe", "file": "nowhere.json", "buildIndex": 0}]})");
     },
     kCheck, 1, "{dir}/scenes/nowhere.json: $: expected a readable scene file, found No such file or directory"},
    {"SceneListNameTwice",
     [](const fs::path& d) {
         writeScene(d, "[]");
         // The second entry has a build index of its own, so the repeated name is what must be
         // reported, at the second entry, $.scenes[1].
         writeFile(d / "scenes" / "scenes.json",
                   R"({"scenes": [{"name": "Probe", "file": "probe.json", "buildIndex": 0},)"
                   R"( {"name": "Probe", "file": "probe.json", "buildIndex": 1}]})");
     },
     kPlay, 2, "{dir}/scenes/scenes.json: $.scenes[1].name: expected a scene name not used before", false, "", true},
    // Scene files, played: the first scene does not load and the game says which file and where.
    {"FirstSceneSyntaxErrorPlayed",
     [](const fs::path& d) {
         writeScene(d, "[]");
         // The comma after "A" is character 26, so the closing brace at column 27 stands where a
         // key should be.
         writeFile(d / "scenes" / "probe.json", R"({"objects": [{"name": "A",}]})");
     },
     kPlay, 2,
     "error: scene \"Probe\" was not loaded: " + kProbe +
         "$: expected valid JSON, found parse error at line 1, column 27: syntax error while parsing object key - "
         "unexpected '}'",
     false, "", true},
    {"FirstSceneUnknownTypePlayed",
     [](const fs::path& d) { writeScene(d, R"([{"name": "A", "components": [{"type": "Nothing"}]}])"); }, kPlay, 2,
     "error: scene \"Probe\" was not loaded: " + kProbe +
         "$.objects[0].components[0].type: expected a registered component type, found \"Nothing\"",
     false, "", true},
    // Scenario files: a line that does not parse stops the file before its first command, so the
    // store keeps what it held even though the file writes to it before the broken line.
    {"ScenarioUnknownCommand", script("prefs set TotalCoins int 5\njump Canvas\n"), storeScenario(), 2,
     "{dir}/s.scenario:2: unknown command \"jump\"", false, "", true},
    {"ScenarioUnclosedQuote", script("prefs set TotalCoins int 5\npress \"Canvas/Play\n"), storeScenario(), 2,
     "{dir}/s.scenario:2: a quoted text is not closed", false, "", true},
    {"ScenarioIntPastThirtyTwoBits", script("prefs set TotalCoins int 2147483648\n"), storeScenario(), 2,
     "{dir}/s.scenario:1: the value must be a 32-bit int, not \"2147483648\"", false, "", true},
    {"ScenarioFileMissing", [](const fs::path& d) { writeScene(d, "[]"); }, storeScenario(), 2,
     "{dir}/s.scenario: cannot read the scenario file", false, "", true},
    // The store itself: a damaged file is set aside whole (its bytes kept under the new name) and a
    // fresh store starts; a folder that cannot be made leaves the game in memory, refused by play.
    {"DamagedStore",
     [](const fs::path& d) {
         // The scene must load, because this run is expected to go on with a fresh store and end
         // with 0. For the same reason keepsStore is off and the old bytes are looked for under
         // the new name.
         writeScene(d, "[]");
         writeDamagedStore(d);
     },
     kPlay, 0, "error: preference store {dir}/prefs.sqlite3 could not be read (damaged: ", false, "", false,
     "prefs.sqlite3"},
    {"StoreFolderIsAFile",
     [](const fs::path& d) {
         writeScene(d, "[]");
         // A regular file stands where the store's folder would have to be. It is also the
         // untouched file, so it may be neither replaced nor altered.
         writeFile(d / "file", "not a folder");
     },
     {"play", "--headless", "--content", "{dir}", "--prefs", "{dir}/file/prefs.sqlite3", "--seconds", "0.1"},
     2,
     "error: preference store folder {dir}/file could not be created (Not a directory)",
     false,
     "file"},
    // Command-line options.
    {"UnknownOption",
     nothing,
     {"play", "--headless", "--prefs", "{dir}/prefs.sqlite3", "--fast"},
     2,
     "citydrive: unknown option --fast",
     false,
     "",
     true},
    {"OptionWithoutItsValue",
     nothing,
     {"play", "--headless", "--prefs", "{dir}/prefs.sqlite3", "--step"},
     2,
     "citydrive: --step needs a value",
     false,
     "",
     true},
    {"StepNotANumber",
     nothing,
     {"play", "--headless", "--prefs", "{dir}/prefs.sqlite3", "--step", "fast"},
     2,
     "citydrive: --step needs a positive number, not \"fast\"",
     false,
     "",
     true},
    {"NegativeSeed",
     nothing,
     {"play", "--headless", "--prefs", "{dir}/prefs.sqlite3", "--seed", "-1"},
     2,
     "citydrive: --seed needs a whole number >= 0, not \"-1\"",
     false,
     "",
     true},
    {"UnknownCommand",
     nothing,
     {"drive", "--prefs", "{dir}/prefs.sqlite3"},
     2,
     "citydrive: unknown command \"drive\"",
     false,
     "",
     true},
    // Device facts, as a scenario sets them: the line, the fact and what is wrong with it.
    {"DeviceDateOutOfRange", script("device date=2024-13-45\n"), storeScenario(), 2,
     "{dir}/s.scenario:1: device date=2024-13-45: date \"2024-13-45\" is not a valid date (expected YYYY-MM-DD or "
     "YYYY-MM-DDTHH:MM:SS)",
     false, "", true},
    {"DeviceMemoryNotANumber", script("device memory=lots\n"), storeScenario(), 2,
     "{dir}/s.scenario:1: device memory=lots: memory \"lots\" is not a whole number of megabytes", false, "", true},
    {"DeviceUnknownReachability", script("device online=maybe\n"), storeScenario(), 2,
     "{dir}/s.scenario:1: device online=maybe: online \"maybe\" is not one of none, carrier, wifi", false, "", true},
    {"DeviceUnknownFact", script("device colour=red\n"), storeScenario(), 2,
     "{dir}/s.scenario:1: device colour=red: unknown device fact \"colour\" (expected date, timezone, memory, online "
     "or appid)",
     false, "", true},
    {"DeviceWithoutAValue", script("device date\n"), storeScenario(), 2,
     "{dir}/s.scenario:1: expected KEY=VALUE, not \"date\"", false, "", true},
};

struct Outcome {
    // The raw value from waitpid, not an exit code: take it apart with WIFSIGNALED, WIFEXITED and
    // WEXITSTATUS.
    int status = 0;
    std::string output;  // stdout and stderr as they came
};

// Runs citydrive with `args`, as the unprivileged user when asked and the test runs as root.
Outcome runCitydrive(const std::vector<std::string>& args, bool asOtherUser) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        // Both streams share one pipe, so a message is found whichever of the two it was written
        // to.
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. A failed switch ends with 127, which no case expects, so it cannot pass for a
        // result.
        if (asOtherUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(127);
        alarm(kTimeoutSeconds);  // kept across exec: a hang ends as SIGALRM
        // execv takes pointers to non-const char but does not write through them. The strings
        // belong to args, which outlives the call.
        std::vector<char*> argv = {const_cast<char*>(CITYDRIVE_EXECUTABLE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and stream buffers copied
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    // The parent must drop its write end, or the read below would never see the end of the output
    // and would wait forever after the child is gone.
    close(pipeEnds[1]);
    Outcome run;
    char buffer[4096];
    // Reads until every write end is closed, and before waitpid: a child with more output than the
    // pipe holds would block on writing while the parent waited for it to finish.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
    close(pipeEnds[0]);
    waitpid(child, &run.status, 0);
    return run;
}

class BadInputTest : public ::testing::TestWithParam<Case> {};

TEST_P(BadInputTest, EndsWithItsExitCodeAndAMessageNamingTheFileAndPlace) {
    const Case& c = GetParam();
    const engine::testing::TempDir temp;
    const fs::path& dir = temp.path();
    // Lets other users enter and read the folder but not write to it, so the unprivileged child in
    // UnreadableStore gets as far as the file and fails there, not at the folder.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    c.setUp(dir);
    // Must follow setUp, so that a store the case made itself is left as it is.
    if (c.keepsStore && !fs::exists(dir / "prefs.sqlite3")) writeStoredEntries(dir);
    // Opens the store anew at each call, so the second call reads what the run left on disk.
    const auto stored = [&dir] { return engine::PreferenceStore::open((dir / "prefs.sqlite3").string())->entries(); };
    const auto storedBefore = c.keepsStore ? stored() : std::vector<engine::PreferenceStore::Entry>{};
    // Read before the run, since afterwards the file is expected under another name with a fresh
    // store in its place.
    const std::string aside = c.keptAside.empty() ? "" : readFile(dir / c.keptAside);
    const std::string before = c.untouched.empty() ? "" : readFile(dir / c.untouched);
    // Counts the top level only. It is taken after setUp and after the store is written, so that
    // just the entries the run adds or removes make a difference.
    const auto entriesBefore = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    // SQLite names its journal after the database with "-journal" added, so opening /dev/null as a
    // store could leave this file behind. It is compared with the state before, as the machine may
    // already have one.
    const bool devNullJournal = fs::exists("/dev/null-journal");

    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(replaced(a, dir.string()));
    const Outcome run = runCitydrive(args, c.asOtherUser);

    // Comes first and stops the test, because a process ended by a signal has no exit code to
    // compare. A hang shows up here too, as SIGALRM.
    ASSERT_FALSE(WIFSIGNALED(run.status)) << "ended by " << strsignal(WTERMSIG(run.status)) << "\n" << run.output;
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), c.exitCode) << run.output;
    EXPECT_NE(run.output.find(replaced(c.message, dir.string())), std::string::npos) << run.output;
    if (!c.untouched.empty()) {
        // UnreadableStore took away all permissions, so the owner gets read and write back before
        // the bytes are compared.
        fs::permissions(dir / c.untouched, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readFile(dir / c.untouched), before);
        // Catches side files and copies set aside, which comparing the file's own bytes would
        // miss.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), entriesBefore)
            << "nothing may be set aside or added beside the store";
    }
    if (c.keepsStore) {
        EXPECT_EQ(stored(), storedBefore) << "the player's store lost or changed entries";
    }
    if (!c.keptAside.empty()) {
        std::vector<std::string> kept;
        // The new name ends in a time that is not known here, so the file is found by its prefix.
        // Names ending in -wal and -shm are SQLite's companion files and do not count as the kept
        // database.
        for (const auto& entry : fs::directory_iterator(dir))
            if (const std::string name = entry.path().filename().string();
                name.starts_with(c.keptAside + ".corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                kept.push_back(readFile(entry.path()));
        // Has to be an ASSERT: with nothing kept, front() on the empty vector below would be
        // undefined.
        ASSERT_EQ(kept.size(), 1u) << "the damaged file is kept once";
        EXPECT_EQ(kept.front(), aside) << "the damaged file is kept byte for byte";
    }
    EXPECT_EQ(fs::exists("/dev/null-journal"), devNullJournal);
}

// Names each test after its case instead of a running number, so one case can be picked with a
// filter and keeps its name when rows are added above it.
INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
