// The scene-placed cut-scene components: the held-car cut-scene, the timeline after the petrol
// filling and the intro cut-scene with its own skip.
#include <gtest/gtest.h>

#include "gameplay/after_midle_timeline.hpp"
#include "gameplay/on_disable_delay_playable_director.hpp"
#include "gameplay/skip_cut_scene.hpp"
#include "tests/gameplay/fixture.hpp"

namespace {

using gameplaytest::LevelWorld;

// Runs cut-scene components inside a complete level world, where a frame lasts 0.01 s. A step due
// at a given time is checked one frame early and again one frame later, so a delay that drifts by
// a frame fails. A host that has something to play is created inactive, has its fields filled in,
// and is then switched on, because enabling it starts the routine. Driving supplies a player
// already seated in the car, and Intro a freshly started level with the intro running. Both share
// the log and error list of LevelWorld, which show a routine that started twice or broke.
bool near(engine::Vec3 a, engine::Vec3 b) { return engine::distance(a, b) < 1e-4f; }

// Adds 0 or 1 per log line, comparing the whole text, so a longer line that includes the text is
// not counted. The intro tests need the number because a second start of play would log the same
// line again.
int lines(const engine::CaptureSink& log, const std::string& text) {
    int n = 0;
    for (const engine::LogLine& line : log.lines()) n += line.text == text;
    return n;
}

// Driving the player car, the start cut-scene long over.
struct Driving : LevelWorld {
    // The order matters: the start cut-scene flag is cleared in the level records before
    // startLevel() reads them, and the enter point is set before playerEnter(). The three seconds
    // at the end let the entry finish, so a test begins with a car that can be driven.
    Driving() {
        for (Level& l : controller().GameModes[0].GameLevels) l.IsAvailStartCutCam = false;
        startLevel();
        dismissObjective();
        controller().CarEnterpoint = door;
        controller().playerEnter();
        seconds(3);
    }

    // The active state is set before the component is added, so a timeline made with the default
    // stays off until the code under test switches its object on. The world owns the object; the
    // reference is valid only as long as it exists there.
    engine::TimelinePlayer& timeline(const std::string& name, float seconds, bool on = false) {
        engine::SceneObject& o = world.createObject(name);
        o.setActive(on);
        auto& t = o.addComponent<engine::TimelinePlayer>();
        t.duration = seconds;
        return t;
    }
};

// Both variants release the car at different times. Without a reset, control returns at 5 s and
// the timeline goes off at 6 s; with one, the car moves at 5 s, is released at 7 s, and the
// timeline goes off at 8 s, its full length.
TEST(HeldCarCutScene, HoldsTheCarForTheTimelineAndGivesItBack) {
    for (bool reset : {false, true}) {
        Driving w;
        GamePlayHandler& c = w.controller();
        engine::SceneObject& host = w.world.createObject("SceneCut");
        host.setActive(false);
        auto& cut = host.addComponent<OnDisableDelayPlayableDirector>();
        cut.CutCam = &w.timeline("SceneCutTimeline", 8);
        cut.IsCarPosReset = reset;
        cut.PlayerPos = w.point("ParkingBay", {30, 0, 30}).ref();
        host.setActive(true);

        // Checked before any frame has run: the timeline, the controller's flags and the loss of
        // car control are all set while the host is being enabled.
        EXPECT_TRUE(cut.CutCam->object().activeSelf());
        EXPECT_FLOAT_EQ(cut.CutCamLength, 8);
        EXPECT_EQ(c.CutCamObject.get(), cut.CutCam.get());
        EXPECT_TRUE(c.ActiveControlsVeh);
        EXPECT_TRUE(c.CheckSkipBtn);
        EXPECT_TRUE(c.CurrentCutCamFuntion.has_value());
        EXPECT_FALSE(w.playerCar->canControl);
        // The skip button and the hidden controls are looked at after 1 s, the first part of the 5
        // s hold.
        w.frames(100);
        EXPECT_TRUE(w.ui->SkipBtn->activeSelf());
        EXPECT_TRUE(w.log->contains("UIP_Hide"));
        w.frames(399);
        EXPECT_FALSE(w.playerCar->canControl);
        w.frames(1);  // 5 s: 1 s + (8 - 4) s
        // One comparison serves both variants: the car must be at the parking bay with a reset and
        // must not be there without one.
        EXPECT_EQ(near(w.playerCar->transform().position(), {30, 0, 30}), reset) << reset;
        if (reset) {  // the car stays held 2 s more at its new place
            w.frames(199);
            EXPECT_FALSE(w.playerCar->canControl);
            w.frames(1);
        }
        EXPECT_TRUE(w.playerCar->canControl) << reset;
        EXPECT_TRUE(w.log->contains("UIP_Show"));
        w.frames(99);
        EXPECT_TRUE(cut.CutCam->object().activeSelf());
        w.frames(1);
        EXPECT_FALSE(cut.CutCam->object().activeSelf());
        EXPECT_FALSE(w.ui->SkipBtn->activeSelf());
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(w.errors().empty()) << w.errors().front();
    }
}

// The host is active from the start, so the component is enabled as soon as it is added, with
// CutCam still unset. It must leave the car drivable and log no error.
TEST(HeldCarCutScene, WithoutATimelineNothingStarts) {
    Driving w;
    engine::SceneObject& host = w.world.createObject("EmptyCut");
    host.addComponent<OnDisableDelayPlayableDirector>();
    w.frames(10);
    EXPECT_TRUE(w.playerCar->canControl);
    EXPECT_TRUE(w.errors().empty());
}

// With a 4 s timeline, the fade ends and playback starts at 2 s, and the car is put back at 6 s.
// ActiveEndOftheTimeline decides the camera's end: off at 6 s when false, or kept for delayFtime,
// here 1 s, and switched off together with the panel reset at 7 s.
TEST(AfterPetrolTimeline, FadesPlaysAndHandsTheCarBack) {
    for (bool resetAtEnd : {false, true}) {
        Driving w;
        GamePlayHandler& c = w.controller();
        engine::SceneObject& host = w.world.createObject("AfterFilling");
        host.setActive(false);
        auto& after = host.addComponent<AfterMidleTimeline>();
        // This timeline starts switched on, so finding it off right after the host is enabled
        // proves that the component turned it off for the fade.
        after.StartcurrentTimeline = &w.timeline("FillingTimeline", 4, true);
        after.DisableinStart = w.world.createObject("PumpHandle").ref();
        after.cutcame = w.world.createObject("FillingCamera").ref();
        after.cutcame->setActive(false);
        after.ChangeTask = true;
        after.ActiveEndOftheTimeline = resetAtEnd;
        after.delayFtime = 1;
        // Parks the car far from the level's car start, so that its return to (10, 0, 0) can't be
        // mistaken for a car that did not move.
        w.playerCar->transform().setPosition({70, 0, 70});
        host.setActive(true);

        EXPECT_FALSE(after.StartcurrentTimeline->object().activeSelf());
        EXPECT_FALSE(w.playerCar->canControl);
        w.frames(199);
        EXPECT_FALSE(after.StartcurrentTimeline->object().activeSelf());
        w.frames(1);  // 2 s
        EXPECT_TRUE(after.StartcurrentTimeline->object().activeSelf());
        EXPECT_FALSE(after.DisableinStart->activeSelf());
        EXPECT_TRUE(after.cutcame->activeSelf());
        EXPECT_TRUE(c.PetralFilling);
        EXPECT_TRUE(c.ActiveControlsVeh);
        EXPECT_EQ(c.CutCamObject.get(), after.StartcurrentTimeline.get());
        w.frames(399);
        EXPECT_NEAR(w.playerCar->transform().position().x, 70, 1e-4);
        w.frames(1);  // 6 s: the car is placed at the level's car start again
        EXPECT_TRUE(near(w.playerCar->transform().position(), {10, 0, 0}));
        EXPECT_EQ(after.cutcame->activeSelf(), resetAtEnd);
        if (resetAtEnd) {
            w.frames(99);
            EXPECT_FALSE(w.log->contains("UIP_Reset"));
            w.frames(1);
            EXPECT_TRUE(w.log->contains("UIP_Reset"));
            EXPECT_FALSE(after.cutcame->activeSelf());
        }
        EXPECT_TRUE(w.errors().empty()) << w.errors().front();
    }
}

// The intro cut-scene with its own skip.
struct Intro : LevelWorld {
    // CutScenLength is given the same 5 s as the timeline's duration, so the scheduled start of
    // play falls at 5 s. Enabling the host comes last, once everything the routine uses is in
    // place.
    Intro() {
        startLevel();
        host = &world.createObject("Intro");
        host->setActive(false);
        intro = &host->addComponent<SkipCutScene>();
        engine::SceneObject& line = world.createObject("IntroTimeline");
        intro->CutSceneLine = &line.addComponent<engine::TimelinePlayer>();
        intro->CutSceneLine->duration = 5;
        intro->CutScenLength = 5;
        intro->OffBgSound = true;
        intro->ThanksPanel = world.createObject("Thanks").ref();
        intro->ThanksPanel->setActive(false);
        host->setActive(true);
    }
    // Borrowed pointers into the world, filled in by the constructor body; they are valid only
    // while this fixture lives.
    engine::SceneObject* host = nullptr;
    SkipCutScene* intro = nullptr;
};

// Traffic goes off at 1 s and comes back at 5 s, when play starts. The music is already silent
// after the first frame because OffBgSound is set.
TEST(IntroCutScene, TakesTheTrafficAwayWhileItPlays) {
    Intro w;
    engine::SceneObject& traffic = *w.controller().TrafficHolder;
    EXPECT_TRUE(w.log->contains("Duration 5"));
    w.frames(1);
    EXPECT_EQ(w.ui->MusicSource->volume(), 0);
    w.frames(98);
    EXPECT_TRUE(traffic.activeSelf());
    w.frames(1);  // 1 s
    EXPECT_FALSE(traffic.activeSelf());
    w.frames(399);
    EXPECT_FALSE(traffic.activeSelf());
    w.frames(1);  // 5 s
    EXPECT_TRUE(traffic.activeSelf());
    EXPECT_EQ(lines(*w.log, "play Now"), 1);
}

// The host is toggled at 2 s and the run goes on to 10 s. That is past 5 s and also past 7 s, when
// a second run begun at the toggle would have ended, so a duplicate would show in the counts.
TEST(IntroCutScene, SwitchedOnAgainBeforeItsEndStartsPlayOnlyOnce) {
    Intro w;
    w.frames(200);
    w.host->setActive(false);
    w.host->setActive(true);
    w.frames(800);
    EXPECT_EQ(lines(*w.log, "play Now"), 1);
    EXPECT_EQ(lines(*w.log, "Duration 5"), 1);
}

TEST(IntroCutScene, SkipThanksThePlayerAndStartsPlayTwoSecondsLater) {
    Intro w;
    int raised = 0;
    engine::SceneObject& counter = w.world.createObject("Counter");
    struct Counter : engine::Component {
        // Must be set before Count() runs, since Count() dereferences it unchecked.
        int* n = nullptr;
        void Count() { ++*n; }
    };
    // Registration has to come before the binding below, which looks up the type and its operation
    // by name and uses the result at once.
    engine::registerComponent<Counter>("IntroSkipCounter").op("Count", &Counter::Count);
    Counter& c = counter.addComponent<Counter>();
    c.n = &raised;
    w.intro->OnSkipCutScene.bindings.push_back(
        {&c, engine::TypeRegistry::global().find("IntroSkipCounter")->findOperation("Count"), {}, "Counter.Count"});

    // Skipping at 1.5 s falls after the traffic went off and before the scheduled start at 5 s.
    // Play therefore begins at 3.5 s, and the final 500 frames run to 8.5 s, well past the old
    // start time.
    w.frames(150);
    // Slows the game first, to show that Watch_Now() puts the time scale back to 1.
    w.world.setTimeScale(0.5f);
    w.intro->Watch_Now();
    EXPECT_EQ(w.world.time().timeScale, 1);
    EXPECT_TRUE(w.intro->ThanksPanel->activeSelf());
    w.frames(199);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(w.controller().TrafficHolder->activeSelf());  // off since 1 s
    w.frames(1);                                               // 2 s after the skip
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(w.controller().TrafficHolder->activeSelf());
    EXPECT_EQ(w.ui->MusicSource->volume(), 1);
    w.frames(500);
    EXPECT_EQ(lines(*w.log, "play Now"), 1);  // the scheduled start was cancelled
}

// The reward is earned after 6 s, when the scheduled start has already logged its one line. A
// reward that acted like a skip would show the thanks panel.
TEST(IntroCutScene, ItsRewardedVideoGrantsNothing) {
    Intro w;
    hudtest::FakeAdManager& ads = w.withAdManager();
    w.intro->OnClickWatchVideoDoubleReward();
    EXPECT_EQ(ads.loads, 1);
    w.frames(600);
    ASSERT_TRUE(ads.earn());
    EXPECT_FALSE(w.intro->ThanksPanel->activeSelf());
    EXPECT_EQ(lines(*w.log, "play Now"), 1);  // only the scheduled one, at 5 s
}

}  // namespace
