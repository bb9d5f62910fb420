// The level controller during play: the first control mode after the objective panel, the chain of
// targets with minimap, marker, path and traffic, the get-in button choice, the wheel renderers and
// the level-complete switch-off.
#include <gtest/gtest.h>

#include "tests/gameplay/fixture.hpp"

namespace {

using gameplaytest::LevelWorld;

// Checks the level controller by calling its requests directly and reading what they leave in the
// scene, mostly without running frames, since the effects are there when the call returns. OnFoot
// starts a level and dismisses the objective, which already makes the first target request, so the
// chain tests begin with index 1 and target 0 shown. From there each request moves the map route,
// the shown target and the distance together, while the fuel timer tells whether the chain had a
// target to give. The button and wheel tests use a bare LevelWorld instead.
bool near(engine::Vec3 a, engine::Vec3 b) { return engine::distance(a, b) < 1e-4f; }

// A mode-0 level started and its objective panel dismissed: the player is on foot.
struct OnFoot : LevelWorld {
    // The timer is started before the objective is dismissed, so that the tests can tell a timer
    // paused by the chain from one still running.
    OnFoot() {
        startLevel();
        ui->StartTimer();
        dismissObjective();
    }
};

// Dismissal sets up the on-foot camera, route, map and traffic in one go and uses up the first
// target, which is why the index reads 1 although target 0 is the one shown.
TEST(TargetChain, DismissingTheObjectiveStartsTheOnFootMode) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    EXPECT_TRUE(w.footCamera->object().activeSelf());
    EXPECT_FALSE(w.driveCamera->object().activeSelf());
    EXPECT_FALSE(w.ui->isCurrentCarControls);
    // The level has a start cut-scene: it begins instead of the on-foot controls.
    EXPECT_TRUE(c.ActiveControlsTPS);
    EXPECT_TRUE(c.OneTimePlayStartCutCam);

    EXPECT_EQ(w.route->startPoint.get(), w.player);
    EXPECT_TRUE(near(c.PersonDestinationPartical->transform().position(), {8, 0, 0}));
    EXPECT_TRUE(w.targets[0]->activeSelf());
    EXPECT_EQ(w.route->destinationPoint.get(), w.targets[0]);
    EXPECT_EQ(w.map->target().get(), w.firstTargetItem);
    EXPECT_TRUE(w.map->object().activeSelf());
    EXPECT_EQ(c.TrafficSystem->player.get(), w.player);
    EXPECT_TRUE(c.TrafficSystem->object().activeSelf());  // the HUD's closing step
    EXPECT_EQ(w.record().NextDetinationIndex, 1);
    // The first target is measured against itself.
    EXPECT_EQ(c.DistanceCalculate, 0);
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Only one target is visible at a time: the previous one goes off as the next comes on. The
// distance reads 0 after the start, then 20, then 60, and the timer keeps running as long as a
// target is found.
TEST(TargetChain, EachRequestHidesTheReachedTargetAndShowsTheNext) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    c.SetDestinationNextTargetOnMap();
    EXPECT_FALSE(w.targets[0]->activeSelf());
    EXPECT_TRUE(w.targets[1]->activeSelf());
    EXPECT_FLOAT_EQ(c.DistanceCalculate, 20);
    c.SetDestinationNextTargetOnMap();
    EXPECT_FALSE(w.targets[1]->activeSelf());
    EXPECT_TRUE(w.targets[2]->activeSelf());
    EXPECT_FLOAT_EQ(c.DistanceCalculate, 60);
    EXPECT_EQ(w.route->destinationPoint.get(), w.targets[2]);
    EXPECT_FALSE(w.timer->StopTimer);
}

TEST(TargetChain, RunningPastTheEndPausesTheFuelTimerAndLeavesTheLastTargetShown) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    c.SetDestinationNextTargetOnMap();
    c.SetDestinationNextTargetOnMap();
    // Makes sure the pause seen below comes from the fourth request and not from one of the
    // earlier ones.
    ASSERT_FALSE(w.timer->StopTimer);
    c.SetDestinationNextTargetOnMap();  // the fourth request of three targets
    EXPECT_TRUE(w.timer->StopTimer);
    EXPECT_TRUE(w.targets[2]->activeSelf());
    EXPECT_EQ(w.record().NextDetinationIndex, 4);  // counted even when nothing was shown
    EXPECT_FLOAT_EQ(c.DistanceCalculate, 60);
}

// Slot 1 is the next one due. Since it is empty, target 0 stays visible: the old target is not
// hidden unless there is a new one to show.
TEST(TargetChain, AnEmptySlotInTheChainAlsoPausesTheTimer) {
    OnFoot w;
    w.record().NextDetinationTarget[1] = {};
    w.controller().SetDestinationNextTargetOnMap();
    EXPECT_TRUE(w.timer->StopTimer);
    EXPECT_TRUE(w.targets[0]->activeSelf());
}

// Unlike an index past the end, which quietly pauses the timer, a negative one raises an error.
// guard() runs the call in the name of the controller and the error ends up in the log, where the
// message must name the list at fault.
TEST(TargetChain, NegativeTargetIndexIsASceneDataError) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    w.world.guard(&c, "test", [&] { c.SetDestinationOnMap(-1); });
    EXPECT_FALSE(w.timer->StopTimer);
    // Stops the test here if the list is empty, because the next line reads its first entry.
    ASSERT_EQ(w.errors().size(), 1u);
    EXPECT_NE(w.errors()[0].find("NextDetinationTarget"), std::string::npos);
}

// SetPath is assigned after the fixture's own request, so the line is checked against the second
// target, at (0, 0, 30). CurrentObjectDisable() must stop the drawing again.
TEST(TargetChain, PathLineIsPointedAtTheNewTarget) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    c.SetPath = w.path;
    c.SetDestinationNextTargetOnMap();
    EXPECT_TRUE(near(w.path->target->transform().position(), {0, 0, 30}));
    EXPECT_TRUE(w.path->target->activeSelf());
    EXPECT_TRUE(w.path->StartPathDraw);
    c.CurrentObjectDisable();
    EXPECT_FALSE(w.path->StartPathDraw);
}

// Two frames let the path component take its first-frame step, which sets NotUseInterval. Finding
// the flag cleared afterwards shows that the path was switched off and on again rather than just
// given a new target.
TEST(TargetChain, PathStartingPosRestartsTheLineTowardsTheStart) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    c.SetPath = w.path;
    c.StartPos = w.point("LevelStart", {1, 0, 1}).ref();
    w.path->StartPathDraw = true;
    w.frames(2);
    ASSERT_TRUE(w.path->NotUseInterval);
    c.SetPathStartingPos();
    EXPECT_EQ(w.path->target, c.StartPos);
    EXPECT_TRUE(w.path->object().activeSelf());
    EXPECT_FALSE(w.path->NotUseInterval);  // re-enabled: its first-frame step runs again
    // An empty first argument is accepted, and the second one becomes the target.
    c.SetPathTarget({}, w.targets[2]->ref());
    EXPECT_EQ(w.path->target.get(), w.targets[2]);
}

// Each mode moves its own marker to the point stored in the level record. An unset point or an
// unknown mode number leaves the markers where they are.
TEST(TargetChain, MarkerFollowsTheLevelsPointForEachControlMode) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    c.SetDestination(ControlMode::PlayerCar);
    EXPECT_TRUE(near(c.CarDestinationPartical->transform().position(), {100, 0, 0}));
    c.SetDestination(ControlMode::OtherVehicle);
    EXPECT_TRUE(near(c.othervehiclePartical->transform().position(), {-100, 0, 0}));
    w.record().TPSDestinationPoint = {};
    // A position that no level point uses, so any unwanted move would be noticed.
    c.PersonDestinationPartical->transform().setPosition({7, 7, 7});
    c.SetDestination(ControlMode::OnFoot);  // no point: the marker stays
    c.SetDestination(3);                    // not a control mode: nothing
    EXPECT_TRUE(near(c.PersonDestinationPartical->transform().position(), {7, 7, 7}));
}

// Given the car as the start, the controller takes both the route's start and the minimap camera
// from it.
TEST(TargetChain, MapStartOnACarShowsTheCarsMinimapCamera) {
    OnFoot w;
    w.controller().SetMapStaringPosition(w.playerCar->object().ref());
    EXPECT_EQ(w.map->camera.get(), w.carMapCamera);
    EXPECT_EQ(w.route->startPoint.get(), &w.playerCar->object());
}

// The button depends on how many targets have been requested: index 1 gives the plain one, index 2
// the one with the fade, and 0 or 3 neither. These results match SetSttingBtn() in the HUD with a
// value one lower, 0 for plain and 1 for fade.
TEST(GetInButton, ChosenByThePositionInTheTargetChain) {
    struct Case {
        int nextIndex;
        bool plain;
        bool withFade;
    };
    for (const Case& k : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, false, false}}) {
        // A new world for each case, so a button switched on by one case can't be seen by the
        // next.
        LevelWorld w;
        w.startLevel();
        w.record().NextDetinationIndex = k.nextIndex;
        w.controller().SetSittingButton(true);
        EXPECT_EQ(w.ui->EnterCarBtn->activeSelf(), k.plain) << k.nextIndex;
        EXPECT_EQ(w.ui->EnterCarBtnwithFadeSystem->activeSelf(), k.withFade) << k.nextIndex;
    }
}

// Four slots are offered five wheels and one object without a renderer. indexwheels counts the
// filled slots, so it stays at 0 after the hub and stops at 4, with the fifth wheel dropped and no
// error raised.
TEST(Wheels, StoredUpToTheSlotsOnlyFromObjectsWithARenderer) {
    LevelWorld w;
    GamePlayHandler& c = w.controller();
    c.meshRenderers.resize(4);
    std::vector<engine::MeshRenderer*> wheels;
    for (int i = 0; i < 5; ++i)
        wheels.push_back(&w.world.createObject("Wheel" + std::to_string(i)).addComponent<engine::MeshRenderer>());
    c.GetCarWheels(w.world.createObject("Hub").ref());  // no renderer: nothing stored
    EXPECT_EQ(c.indexwheels, 0);
    for (engine::MeshRenderer* wheel : wheels) c.GetCarWheels(wheel->object().ref());
    EXPECT_EQ(c.indexwheels, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.SetCarWheels()[static_cast<std::size_t>(i)].get(), wheels[static_cast<std::size_t>(i)]);
    int logged = 0;
    for (const engine::LogLine& line : w.log->lines()) logged += line.text == "GetCarWheels";
    // Six calls were made, yet just one of them logs this line.
    EXPECT_EQ(logged, 1);
    EXPECT_TRUE(w.errors().empty());
}

TEST(LevelComplete, SwitchesOffTrafficSceneryCarAndLevel) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    // OnFoot does not put the player in the car, so the car to be switched off is assigned by
    // hand.
    c.CurrentPlayerCar = w.playerCar;
    c.LevelCompleteDisableAllItems();
    EXPECT_FALSE(c.TrafficHolder->activeSelf());
    EXPECT_FALSE(c.Environment->activeSelf());
    EXPECT_FALSE(w.playerCar->object().activeSelf());
    EXPECT_FALSE(w.record().CurrentLevel->activeSelf());
}

}  // namespace
