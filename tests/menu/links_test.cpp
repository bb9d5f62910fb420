// The rating panel, the privacy-policy link and the promotion strip, opening addresses on a device
// that only records them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/kits/ui_animation/ui_animator.hpp"
#include "engine/media/animation.hpp"
#include "menu/cross_permotion.hpp"
#include "menu/pp_url_all.hpp"
#include "menu/rate_us.hpp"
#include "tests/menu/garage_fixture.hpp"

namespace {

using Urls = std::vector<std::string>;

// Loads the links scene into a world stepping 0.1 s a frame, so frame counts in the tests read as
// tenths of a second: 20 frames are 2 s.
class LinksTest : public ::testing::Test {
protected:
    LinksTest() : world(engine::WorldOptions{0.1f}) {
        menutest::registerMenuTestTypes();
        // Added before the scene loads, so messages logged during loading are captured too. Both
        // members are already initialised when this body runs.
        world.log().addSink(log);
        world.device().overrideAppIdentifier("com.citydrive.test");
        engine::testing::loadFixtureScene(world, {"menu/links.json"});
    }

    template <class T>
    T& component(const std::string& id) {
        return engine::testing::componentById<T>(world, id);
    }
    engine::SceneObject& object(const std::string& id) { return engine::testing::objectById(world, id); }
    // The stars lit, left to right.
    std::vector<bool> litStars() {
        std::vector<bool> lit;
        for (int i = 0; i < 5; ++i) {
            const engine::Color c = component<engine::Image>("star" + std::to_string(i)).color;
            // A star is either plain white (lit) or plain black (dark). Any other colour fails
            // here, which is why looking at the red channel alone is enough below.
            EXPECT_TRUE(c == (engine::Color{1, 1, 1, 1}) || c == (engine::Color{0, 0, 0, 1})) << i;
            lit.push_back(c.r == 1);
        }
        return lit;
    }

    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

TEST_F(LinksTest, AFreshDeviceShowsOneLitStarAndAChosenStarIsKept) {
    object("ratePanel").setActive(true);
    EXPECT_EQ(litStars(), (std::vector<bool>{true, false, false, false, false}));
    // The argument is a zero-based index and every star up to it is lit, so 2 lights three stars.
    // Choosing a lower one afterwards darkens the rest again.
    component<Rate_US>("ratePanel").Star_Give(2);
    EXPECT_EQ(world.prefs().getInt("Star", -1), 2);
    EXPECT_EQ(litStars(), (std::vector<bool>{true, true, true, false, false}));
    component<Rate_US>("ratePanel").Star_Give(0);
    EXPECT_EQ(litStars(), (std::vector<bool>{true, false, false, false, false}));
    component<Rate_US>("ratePanel").Star_Give(4);
    // Switching the panel off and on makes it read the stored choice again, so index 4 must come
    // back as five lit stars.
    object("ratePanel").setActive(false);
    object("ratePanel").setActive(true);
    EXPECT_EQ(component<Rate_US>("ratePanel").val, 4);
    EXPECT_EQ(litStars(), (std::vector<bool>(5, true)));
}

TEST_F(LinksTest, AStarIndexOutsideTheRowIsASceneDataErrorThatChangesNothing) {
    object("ratePanel").setActive(true);
    Rate_US& rate = component<Rate_US>("ratePanel");
    // Gives the row a known state, two lit stars and a stored 1, so the refused calls can be shown
    // to have changed neither.
    rate.Star_Give(1);
    EXPECT_THROW(rate.Star_Give(5), engine::SceneDataError);
    EXPECT_THROW(rate.Star_Give(-1), engine::SceneDataError);
    EXPECT_EQ(world.prefs().getInt("Star", -1), 1);

    // A stored choice the row does not have (a row made shorter): the panel opens with one error
    // line naming it, and the row as it was.
    world.prefs().setInt("Star", 7);
    object("ratePanel").setActive(false);
    object("ratePanel").setActive(true);
    EXPECT_TRUE(log->contains("index 7 is outside Star"));
    EXPECT_TRUE(log->contains("RateUsPanel"));
    // Still the two stars from Star_Give(1): the bad stored index is refused before any star is
    // recoloured.
    EXPECT_EQ(litStars(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(LinksTest, RatingOpensThisAppsStorePageAndClosesThePanelWhateverTheStar) {
    object("ratePanel").setActive(true);
    Rate_US& rate = component<Rate_US>("ratePanel");
    rate.Star_Give(3);
    rate.OnClickRateusBtn();
    // The id is the app identifier set in the fixture's constructor, so the page follows the
    // running app and not a fixed address. The chosen star plays no part.
    EXPECT_EQ(world.device().openedUrls(), (Urls{"market://details?id=com.citydrive.test"}));
    EXPECT_FALSE(object("ratePanel").activeSelf());

    rate.RateUsPanel = {};  // a panel without one to close still opens the page
    rate.OnClickRateusBtn();
    EXPECT_EQ(world.device().openedUrls().size(), 2u);
}

TEST_F(LinksTest, ThePrivacyLinkOpensTheFirstAccountInUse) {
    PP_URL_ALL& link = component<PP_URL_ALL>("privacy");
    link.Link_PP_With_Acc();
    EXPECT_EQ(world.device().openedUrls(), (Urls{"https://third.example/privacy"}));
    for (PublisherAccount& account : link.Accounts) account.Use = false;
    link.Link_PP_With_Acc();
    EXPECT_EQ(world.device().openedUrls().size(), 1u);  // none in use: nothing
    link.Accounts[1].Use = true;
    // An account in use with an empty address is a scene data error, unlike having no account in
    // use, which does nothing. In neither case is an address opened.
    link.Accounts[1].PrivacyPolicyURL.clear();
    EXPECT_THROW(link.Link_PP_With_Acc(), engine::SceneDataError);
    EXPECT_EQ(world.device().openedUrls().size(), 1u);
}

// The key must match to the letter: other capitals or a trailing space open nothing, and neither
// does a right key without a network. Wi-Fi and mobile data both count as connected.
TEST_F(LinksTest, APromotionButtonOpensTheGameOfExactlyItsKey) {
    struct Case {
        const char* key;
        engine::Reachability network;
        const char* opened;  // nullptr: nothing
    };
    const Case cases[] = {
        {"TruckGame", engine::Reachability::ViaLocalArea, "market://details?id=com.example.truck"},
        {"BusGame", engine::Reachability::ViaCarrier, "https://store.example/bus"},
        {"truckgame", engine::Reachability::ViaLocalArea, nullptr},
        {"TruckGame ", engine::Reachability::ViaLocalArea, nullptr},
        {"RaceGame", engine::Reachability::ViaLocalArea, nullptr},
        {"TruckGame", engine::Reachability::NotReachable, nullptr},
    };
    CrossPermotion& strip = component<CrossPermotion>("strip");
    for (const Case& c : cases) {
        // All cases share one world, so the list of opened addresses keeps growing; each case is
        // judged by how much it adds.
        const std::size_t before = world.device().openedUrls().size();
        world.device().overrideReachability(c.network);
        strip.MoreGameButtons(c.key);
        const Urls& opened = world.device().openedUrls();
        if (c.opened) {
            ASSERT_EQ(opened.size(), before + 1) << c.key;
            EXPECT_EQ(opened.back(), c.opened) << c.key;
        } else {
            EXPECT_EQ(opened.size(), before) << c.key;
        }
    }
}

TEST_F(LinksTest, TheAttentionAnimationRunsInBurstsOfRealTimeWhileTheStripIsOn) {
    auto& attention = component<engine::UIAnimator>("attention");
    world.setTimeScale(0);  // the bursts run on in a paused game
    object("strip").setActive(true);
    EXPECT_TRUE(attention.enabled());
    // 19 frames are 1.9 s and the next one completes the 2 s burst. Five more frames make up the
    // 0.5 s pause before the animation starts again.
    world.advanceFrames(19);
    EXPECT_TRUE(attention.enabled());
    world.advanceFrames(1);
    EXPECT_FALSE(attention.enabled());  // after its 2 s
    world.advanceFrames(5);
    EXPECT_TRUE(attention.enabled());  // 0.5 s later, the next burst
    object("strip").setActive(false);
    // The strip went off in the middle of a burst, so the animator is switched off by hand. The 30
    // frames that follow last 3 s, longer than a full 2.5 s cycle, so a loop still running would
    // have switched it on again.
    attention.setEnabled(false);
    world.advanceFrames(30);
    EXPECT_FALSE(attention.enabled());  // the loop ended with the strip
}

TEST_F(LinksTest, AStripNotInUseHidesItselfEachTimeItIsSwitchedOn) {
    CrossPermotion& strip = component<CrossPermotion>("strip");
    // Set before the strip is switched on, since that is when it hides itself. The second
    // switch-on shows that this happens again and not just the first time.
    strip.Active = false;
    object("strip").setActive(true);
    EXPECT_FALSE(object("strip").activeSelf());
    EXPECT_FALSE(component<engine::UIAnimator>("attention").enabled());
    object("strip").setActive(true);
    EXPECT_FALSE(object("strip").activeSelf());
}

TEST_F(LinksTest, PausingTheSlideHoldsItForTwoSecondsOfGameTime) {
    object("strip").setActive(true);
    auto& slide = component<engine::Animator>("strip");
    // Pausing sets the animator's speed to 0 and leaves the strip on; the speed returns to 1 on
    // the 20th frame, 2 s later.
    component<CrossPermotion>("strip").AnimPause();
    EXPECT_FLOAT_EQ(slide.speed, 0);
    world.advanceFrames(19);
    EXPECT_FLOAT_EQ(slide.speed, 0);
    world.advanceFrames(1);
    EXPECT_FLOAT_EQ(slide.speed, 1);
}

}  // namespace
