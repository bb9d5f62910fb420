// A scenario sees the addresses the game opened: the rating panel's store page, the privacy link and
// the promotion buttons of tests/fixtures/menu/links.json, in the game's own world.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_world.hpp"
#include "app/scenario/runner.hpp"
#include "tests/app/test_world.hpp"

namespace {

// Runs one script in a game world built on the menu fixtures and compares the whole printed
// result. The calls open addresses, the checks and prints then read them, and each reading starts
// after what an earlier one used up, so the order of the script lines matters.
TEST(LinksScenarioTest, TheUrlsSubjectListsTheAddressesOpenedSinceTheLastCheck) {
    std::ostringstream out;
    app::ScenarioRunner runner(
        [](std::shared_ptr<engine::LogSink> log) {
            return app::makeGameWorld({.scenesDir = apptest::fixtures() / "menu", .log = std::move(log)});
        },
        out);
    runner.run("links.scenario", R"(device appid=com.citydrive.qa
load Links
activate #ratePanel on
call #ratePanel Rate_US.Star_Give 2
call #ratePanel Rate_US.OnClickRateusBtn
call #privacy PP_URL_ALL.Link_PP_With_Acc
expect urls contains "market://details?id=com.citydrive.qa"
expect urls contains third.example
call #strip CrossPermotion.MoreGameButtons truckgame
expect urls not contains truck
device online=none
call #strip CrossPermotion.MoreGameButtons TruckGame
print urls
device online=carrier
call #strip CrossPermotion.MoreGameButtons TruckGame
print urls
)");
    runner.printSummary();
    // The promotion button opens its address only for the exact spelling TruckGame and only while
    // the device is online, so the first print shows none and the second shows the address.
    EXPECT_EQ(out.str(),
              "PASS links.scenario:7: urls contains \"market://details?id=com.citydrive.qa\"\n"
              "PASS links.scenario:8: urls contains third.example\n"
              "PASS links.scenario:10: urls not contains truck\n"
              "urls: none\n"
              "urls: market://details?id=com.example.truck\n"
              "3 passed, 0 failed\n");
}

}  // namespace
