/*
 * Checks that the analytics log keeps its events in memory and, once a file is open, also appends
 * them there as one JSON object per line.
 */
#include "engine/services/analytics.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/engine/temp_dir.hpp"

namespace {

// The first event is logged before the file opens, so it stays in memory but still takes number 1.
// The file therefore starts at seq 2.
TEST(Analytics, EventsAreKeptInMemoryAndAppendedToTheFileAsJsonLines) {
    const engine::testing::TempDir dir;
    const auto path = dir.path() / "data" / "analytics.jsonl";
    engine::Analytics analytics;
    analytics.logEvent("before the file");
    ASSERT_TRUE(analytics.openFile(path));
    analytics.logEvent("GamePlay_LevelStart_0");
    analytics.logEvent("odd \"name\"\\\n");
    EXPECT_EQ(analytics.events(),
              (std::vector<std::string>{"before the file", "GamePlay_LevelStart_0", "odd \"name\"\\\n"}));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "{\"event\": \"GamePlay_LevelStart_0\", \"seq\": 2}\n{\"event\": \"odd \\\"name\\\"\\\\\\u000a\", "
              "\"seq\": 3}\n");
}

TEST(Analytics, AFileThatCannotBeOpenedLeavesTheEventsInMemory) {
    const engine::testing::TempDir dir;
    engine::Analytics analytics;
    EXPECT_FALSE(analytics.openFile(dir.path()));  // a folder
    EXPECT_FALSE(analytics.fileOpen());
    analytics.logEvent("Game_MainMenu");
    EXPECT_EQ(analytics.events().size(), 1u);
}

}  // namespace
