/*
 * Checks how a Device takes overrides given as key and text, how memory and time zone text is
 * parsed, and how addresses are handed to an opener program. The override test first sets known
 * facts, applies one more override and reads that fact back as text, so both acceptance and an
 * unchanged state show up. A Device that was never given an opener is expected just to record
 * addresses. The fixture near the end points a Device at a small shell script in a temporary
 * folder, and its tests wait for the script to finish before they look at what it wrote.
 */
#include "engine/services/device.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/services/time_zone_name.hpp"
#include "tests/engine/temp_dir.hpp"

using engine::Device;
using engine::LocalDateTime;
using engine::Reachability;

namespace {

// Gives back the same words the "online" override accepts, so a value can be compared with its
// input after a round trip.
std::string reachabilityText(Reachability value) {
    switch (value) {
    case Reachability::NotReachable: return "none";
    case Reachability::ViaCarrier: return "carrier";
    case Reachability::ViaLocalArea: return "wifi";
    }
    // Reached only by a value outside the three cases; "?" matches no expected text in the table,
    // so the comparison fails visibly.
    return "?";
}

// The fact an override key sets, as text, read back through the typed getters.
std::string factText(const Device& device, const std::string& key) {
    if (key == "date") {
        const LocalDateTime t = device.localDateTime();
        // A normal stamp such as 2024-02-29T00:00:00 takes 19 characters and a terminator;
        // snprintf would cut a longer one short rather than write past the end.
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
        return text;
    }
    if (key == "timezone") {
        return device.timeZoneStandardName();
    }
    if (key == "memory") {
        return std::to_string(device.systemMemoryMB());
    }
    if (key == "online") {
        return reachabilityText(device.reachability());
    }
    // Every key not handled above ends here; in the table that is just "appid".
    return device.appIdentifier();
}

TEST(Device, OverridesParseGoodValuesAndRejectBadOnes) {
    struct Case {
        const char* key;
        const char* value;
        const char* expected;  // the fact afterwards; nullptr = rejected
    };
    // A date alone reads back as midnight, and a time must follow a "T" with hours, minutes and
    // seconds. 2024 is a leap year, so 02-29 passes there and fails for 2023. Memory takes plain
    // digits only: a sign, a unit or a leading space is refused, and so is 99999999999, which is
    // above the 2147483647 a 32-bit int holds. The words for "online" must match in case.
    const Case cases[] = {
        {"date", "2024-02-29", "2024-02-29T00:00:00"},
        {"date", "2024-03-05T13:07:09", "2024-03-05T13:07:09"},
        {"date", "2024-12-31T23:59:59", "2024-12-31T23:59:59"},
        {"date", "2023-02-29", nullptr},
        {"date", "2024-13-01", nullptr},
        {"date", "2024-04-31", nullptr},
        {"date", "0000-01-01", nullptr},
        {"date", "2024-1-01", nullptr},
        {"date", "+024-01-01", nullptr},
        {"date", "2024-01-01T24:00:00", nullptr},
        {"date", "2024-01-01T10:60:00", nullptr},
        {"date", "2024-01-01 10:00:00", nullptr},
        {"date", "2024-01-01T10:00", nullptr},
        {"date", "", nullptr},
        {"timezone", "Pakistan Standard Time", "Pakistan Standard Time"},
        {"timezone", "PKT", "PKT"},
        {"timezone", "", nullptr},
        {"memory", "1201", "1201"},
        {"memory", "0", "0"},
        {"memory", "-5", nullptr},
        {"memory", "12MB", nullptr},
        {"memory", " 12", nullptr},
        {"memory", "99999999999", nullptr},
        {"memory", "", nullptr},
        {"online", "none", "none"},
        {"online", "carrier", "carrier"},
        {"online", "wifi", "wifi"},
        {"online", "WIFI", nullptr},
        {"online", "yes", nullptr},
        {"appid", "com.example.other_game2", "com.example.other_game2"},
        {"appid", "com..game", nullptr},
        {"appid", ".com.game", nullptr},
        {"appid", "com.game.", nullptr},
        {"appid", "com.my game", nullptr},
        {"appid", "", nullptr},
    };
    for (const Case& c : cases) {
        // A fresh device for each row keeps one row's override from leaking into the next.
        Device device;
        std::string error;
        // Known starting values, so a rejected override can be seen to change nothing.
        ASSERT_TRUE(device.setOverride("date", "2000-01-01T01:02:03", error)) << error;
        ASSERT_TRUE(device.setOverride("timezone", "Coordinated Universal Time", error)) << error;
        ASSERT_TRUE(device.setOverride("memory", "2048", error)) << error;
        ASSERT_TRUE(device.setOverride("online", "carrier", error)) << error;
        // "appid" gets no starting override, so for that key this holds the built-in identifier.
        const std::string before = factText(device, c.key);

        const bool accepted = device.setOverride(c.key, c.value, error);
        const std::string label = std::string(c.key) + " \"" + c.value + "\"";
        if (c.expected != nullptr) {
            EXPECT_TRUE(accepted) << label << ": " << error;
            EXPECT_EQ(factText(device, c.key), c.expected) << label;
        } else {
            EXPECT_FALSE(accepted) << label;
            EXPECT_EQ(factText(device, c.key), before) << label;
            // The message has to contain the key, so a user who passes several overrides can tell
            // which one was refused.
            EXPECT_NE(error.find(c.key), std::string::npos) << label << ": " << error;
        }
    }
}

TEST(Device, UnknownOverrideKeyIsRejectedByName) {
    Device device;
    std::string error;
    // Keys are matched by case: the value has a form that "date" accepts, so the refusal can come
    // only from the capital D.
    EXPECT_FALSE(device.setOverride("Date", "2024-01-01", error));
    EXPECT_NE(error.find("unknown device fact \"Date\""), std::string::npos) << error;
}

TEST(Device, DefaultsAndRequests) {
    Device device;
    EXPECT_EQ(device.appIdentifier(), "com.citydrive.game");
    EXPECT_EQ(device.reachability(), Reachability::ViaLocalArea);
    EXPECT_FALSE(device.screenAlwaysOn());
    EXPECT_FALSE(device.quitRequested());
    // Both flags were seen false above, so the true readings below prove that these two calls set
    // them.
    device.setSleepTimeoutNever();
    device.requestQuit();
    EXPECT_TRUE(device.screenAlwaysOn());
    EXPECT_TRUE(device.quitRequested());
}

// Nothing is overridden here, so the exact values depend on the machine and most checks only test
// a plausible range. The zone name can be checked exactly, because the same lookup is repeated
// next to it.
TEST(Device, RealFactsComeFromTheMachine) {
    const Device device;
    const LocalDateTime now = device.localDateTime();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23 && now.minute >= 0 && now.minute <= 59);
    EXPECT_GT(device.systemMemoryMB(), 0);
    EXPECT_EQ(device.timeZoneStandardName(), engine::timeZoneStandardName(engine::localZoneId()));
}

// Kilobytes are divided by 1024 and rounded down: 16318652 gives 15936 with 188 left over, and
// 1023 gives 0. That 0 is a real reading, distinct from nullopt, which stands for a missing line,
// a value that is no number or a unit other than kB. The line may stand anywhere in the text and
// needs no newline after it.
TEST(Device, MemTotalIsReadInWholeMegabytes) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"MemTotal:       16318652 kB\nMemFree:         1000 kB\n", 15936},
        {"MemFree:         1000 kB\nMemTotal:        2048 kB", 2},
        {"MemTotal:        1023 kB\n", 0},
        {"MemFree:         1000 kB\n", std::nullopt},
        {"MemTotal:        lots kB\n", std::nullopt},
        {"MemTotal:        2048 MB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::memTotalMB(c.text), c.expected) << c.text;
    }
}

// Two ids for one zone, Asia/Kolkata and Asia/Calcutta, share a name, and an id with no known
// name, such as Antarctica/Troll, comes back as it was.
TEST(TimeZoneName, ZoneIdsMapToStandardNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Asia/Karachi", "Pakistan Standard Time"},
        {"Asia/Kolkata", "India Standard Time"},
        {"Asia/Calcutta", "India Standard Time"},
        {"Europe/Berlin", "Central European Standard Time"},
        {"America/New_York", "Eastern Standard Time"},
        {"Etc/UTC", "Coordinated Universal Time"},
        {"", "Coordinated Universal Time"},
        {"Antarctica/Troll", "Antarctica/Troll"},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(engine::timeZoneStandardName(id), name) << id;
    }
}

// A leading colon, a path up to and including "zoneinfo/" and a trailing newline are stripped. A
// setting with none of these, such as PKT-5, passes through unchanged.
TEST(TimeZoneName, SettingsNameTheirZone) {
    const std::pair<const char*, const char*> cases[] = {
        {"Asia/Karachi", "Asia/Karachi"},
        {":Asia/Karachi", "Asia/Karachi"},
        {"/usr/share/zoneinfo/Asia/Karachi", "Asia/Karachi"},
        {"../usr/share/zoneinfo/Etc/UTC", "Etc/UTC"},
        {"Asia/Karachi\n", "Asia/Karachi"},
        {"PKT-5", "PKT-5"},
    };
    for (const auto& [setting, id] : cases) {
        EXPECT_EQ(engine::zoneIdFromSetting(setting), id) << setting;
    }
}

TEST(Device, OpeningAnAddressRecordsItWithoutLaunchingByDefault) {
    Device device;
    device.openUrl("https://example.com/privacy");
    device.openUrl("market://details?id=com.citydrive.game");
    EXPECT_EQ(device.openedUrls(),
              (std::vector<std::string>{"https://example.com/privacy", "market://details?id=com.citydrive.game"}));
}

class DeviceRealOpen : public ::testing::Test {
protected:
    // An opener that appends its argument count and first argument to a file beside it.
    std::string writeOpener(const std::string& body) {
        const auto path = temp_.path() / "opener.sh";
        engine::testing::writeFile(path, "#!/bin/sh\n" + body + "\n");
        // The script is started as a program, so it needs the execute bit; writing the file does
        // not set it here.
        chmod(path.c_str(), 0700);
        return path.string();
    }
    // If no opener ran, opened.txt was never created, and the scheme test relies on this giving
    // empty text in that case.
    std::string recorded() const { return engine::testing::readFile(temp_.path() / "opened.txt"); }

    // The order of these members matters: they are destroyed in reverse, so device_ goes first,
    // while the list its callback appends to and the folder holding the script still exist.
    engine::testing::TempDir temp_;
    std::vector<std::string> problems_;
    // The callback gets a view, so the line is copied into a string that outlives the call.
    Device device_{[this](std::string_view line) { problems_.emplace_back(line); }};
};

TEST_F(DeviceRealOpen, AddressReachesTheOpenerAsOneArgument) {
    // The script writes its argument count and then its first argument, each on its own line, into
    // the folder it was started from.
    device_.enableRealOpen(writeOpener(R"(printf '%s\n' "$#" "$1" >> "$(dirname "$0")/opened.txt")"));
    // Spaces, semicolons, ampersands, substitutions and pipes all mean something to a shell. They
    // arrive unchanged, with a count of 1, only if the address is passed on as a single argument
    // and not as a command line.
    const std::string hostile = "https://example.com/?q=a b;touch pwned&x=$(id)`id`|cat";
    device_.openUrl(hostile);
    // The opener is a separate process, so its output can be read reliably only once it has ended.
    device_.waitForOpeners();
    EXPECT_EQ(recorded(), "1\n" + hostile + "\n");
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "pwned"));
    EXPECT_TRUE(problems_.empty());
}

TEST_F(DeviceRealOpen, TextWithoutASchemeIsRecordedButNotOpened) {
    device_.enableRealOpen(writeOpener(R"(printf '%s\n' "$1" >> "$(dirname "$0")/opened.txt")"));
    // Each text fails in its own way: "--help" would look like an option, ":empty" has nothing
    // before the colon, "https:" has nothing after it, and the last one holds a newline.
    for (const char* text : {"--help", "no scheme here", ":empty", "https:", "https://x/\nsecond"}) {
        device_.openUrl(text);
    }
    device_.waitForOpeners();
    EXPECT_EQ(recorded(), "");
    EXPECT_EQ(device_.openedUrls().size(), 5u);
    // Stops the test here on a wrong count, because the next check indexes the list.
    ASSERT_EQ(problems_.size(), 5u);
    EXPECT_NE(problems_[0].find("not opening \"--help\""), std::string::npos) << problems_[0];
}

TEST_F(DeviceRealOpen, FailingOrMissingOpenersAreReported) {
    device_.enableRealOpen(writeOpener("exit 3"));
    device_.openUrl("https://example.com/a");
    device_.waitForOpeners();
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("exited with status 3"), std::string::npos) << problems_[0];

    // Replaces the first opener, so the second address meets a path where no program exists.
    device_.enableRealOpen((temp_.path() / "no-such-opener").string());
    device_.openUrl("https://example.com/b");
    // There is no wait before this check: a failed start is expected to be reported before openUrl
    // returns, unlike an exit status, which is known only after the opener has ended.
    ASSERT_EQ(problems_.size(), 2u);
    EXPECT_NE(problems_[1].find("could not start"), std::string::npos) << problems_[1];
    EXPECT_EQ(device_.openedUrls().size(), 2u);
}

}  // namespace
