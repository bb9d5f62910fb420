// The scenario lines that set the SDK stand-ins: checked whole when the script is read, applied to
// the world's networks when they run.
#include "app/scenario/sdk_settings.hpp"

#include <gtest/gtest.h>

#include "app/scenario/script.hpp"
#include "engine/runtime/world.hpp"
#include "engine/sdk/consent.hpp"
#include "engine/sdk/mediation_ads.hpp"
#include "engine/sdk/primary_ads.hpp"
#include "engine/sdk/third_ads.hpp"

namespace {

// The result of tokenize is dereferenced unchecked, so every line passed in here has to be one
// that tokenizes.
std::vector<app::Token> words(const std::string& line) { return *app::tokenize(line); }

// All the bad lines go into one script and are parsed once, which also shows that parsing carries
// on past a bad line and reports the later ones.
TEST(SdkSettingsTest, EveryBadLineIsAProblemOfItsLine) {
    struct Case {
        const char* line;
        const char* problem;
    };
    const Case cases[] = {
        {"ads primary", "expected ads NETWORK FORMAT [unit=ID] SETTING... (see docs/scenarios.md)"},
        {"ads fourth rewarded fill=no", "unknown ad network \"fourth\" (expected primary, mediation or third)"},
        {"ads mediation appopen fill=no",
         "the mediation network has no \"appopen\" (expected interstitial, rewarded or start)"},
        {"ads primary rewarded fill", "expected KEY=VALUE, not \"fill\""},
        {"ads primary rewarded unit= fill=no", "unit=: expected the unit's id"},
        {"ads primary rewarded latency=soon", "latency=soon: expected seconds such as 2s or 0.5s"},
        {"ads primary start adapters=MobileAds",
         "adapters=MobileAds: expected NAME:Ready or NAME:NotReady, separated by commas"},
        {"ads mediation start fail=yes",
         "unknown start-up setting \"fail\" of the mediation network (expected latency)"},
        {"consent dismiss=later", "dismiss=later: expected seconds such as 2s or never"},
        {"consent", "expected consent SETTING... (see docs/scenarios.md)"},
    };
    std::string text;
    for (const Case& c : cases) text += std::string(c.line) + "\n";
    const app::Script script = app::parseScript("s", text);
    // Asserted, not just expected, because the loop below indexes errors by case number and would
    // read past the end of a shorter list.
    ASSERT_EQ(script.errors.size(), std::size(cases));
    // Errors come in line order and lines count from 1, so the case at index 0 has to read "s:1:
    // expected ads NETWORK ...", with the script's name in front.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(script.errors[i], "s:" + std::to_string(i + 1) + ": " + cases[i].problem);
    // A line with a problem yields no command.
    EXPECT_TRUE(script.commands.empty());
}

TEST(SdkSettingsTest, LinesSetTheNetworksTheyName) {
    engine::World world;
    // Takes a line through the check and then the apply step, as an empty answer from checkSdkLine
    // means no problem. A failed ASSERT leaves only this lambda, so that line goes unapplied while
    // the test runs on.
    const auto apply = [&](const std::string& line) {
        auto all = words(line);
        // Copied before the erase, which moves the other tokens down and would leave a reference
        // to the front naming the wrong word.
        const std::string verb = all.front().text;
        all.erase(all.begin());
        ASSERT_EQ(app::checkSdkLine(verb, all), "") << line;
        app::applySdkLine(world, verb, all);
    };
    apply("ads primary rewarded unit=unit/a fill=no latency=2s");
    apply("ads primary interstitial user=close close=0.5s");
    apply("ads primary start latency=1s adapters=MobileAds:Ready,Other:NotReady");
    apply("ads mediation rewarded length=3s");
    apply("ads third ads unit=Rewarded_Android show=fail");
    apply("ads third start fail=yes");
    apply("consent status=Required,Obtained form=yes dismiss=never");

    using namespace engine::sdk;
    const PrimaryAds& primary = world.system<PrimaryAds>();
    EXPECT_EQ(primary.behaviourFor(AdFormat::Rewarded, "unit/a").fill, Fill::NoFill);
    EXPECT_EQ(primary.behaviourFor(AdFormat::Rewarded, "unit/a").latency, 2);
    // The line named unit/a, so the setting for rewarded ads as a whole keeps its default, an ad
    // to show.
    EXPECT_EQ(primary.behaviour(AdFormat::Rewarded).fill, Fill::Ad) << "one unit only";
    EXPECT_EQ(primary.behaviour(AdFormat::Interstitial).user, UserAction::Close);
    EXPECT_EQ(primary.behaviour(AdFormat::Interstitial).closeAfter, 0.5);
    // That line gave no unit, so an id no line mentions still gets the 3 seconds.
    EXPECT_EQ(world.system<MediationAds>().behaviourFor(MediationFormat::Rewarded, "any").length, 3);
    EXPECT_TRUE(world.system<ThirdAds>().behaviourFor("Rewarded_Android").showFails);
    const ConsentBehaviour consent = world.system<UserConsent>().behaviour();
    EXPECT_EQ(consent.statuses, (std::vector<ConsentStatus>{ConsentStatus::Required, ConsentStatus::Obtained}));
    // The word never is held as -1, a value no real delay can have.
    EXPECT_EQ(consent.dismissAfter, -1);

    // The mode is set before initialize is called, so the start-up answer below is already
    // delivered under it.
    world.system<Delivery>().setMode(DeliveryMode::Deterministic);
    AdapterStatusMap adapters;
    world.system<PrimaryAds>().initialize([&](AdapterStatusMap map) { adapters = std::move(map); });
    // Just as long as the latency=1s given to the primary network's start, so the callback has
    // filled adapters by now.
    world.advanceSeconds(1);
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters[1].className, "Other");
    EXPECT_EQ(adapters[1].state, AdapterState::NotReady);
}

}  // namespace
