// Walking and driving: getting in and out, the stop-walking sequence, holding and releasing the car,
// and the dashboard buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/gameplay/fixture.hpp"

namespace {

using gameplaytest::LevelWorld;

// Positions count as equal within a ten-thousandth of a unit, which absorbs float rounding.
bool near(engine::Vec3 a, engine::Vec3 b) { return engine::distance(a, b) < 1e-4f; }

int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// A level started with its objective dismissed: the player is on foot next to the car's door.
struct OnFoot : LevelWorld {
    // The index picks the level; the fuel tests rely on it. The entry point is set here because a
    // request to get in does nothing without one.
    explicit OnFoot(int index = 0) {
        startLevel(0, index);
        dismissObjective();
        controller().CarEnterpoint = door;
    }
};

// The same, after getting into the player car.
struct InCar : OnFoot {
    // Does not wait after getting in, so delayed steps, such as the driver figure at 3 s, are
    // still pending when a test body starts.
    explicit InCar(int index = 0) : OnFoot(index) { controller().playerEnter(); }
};

TEST(GetIn, SecondRequestWhileGettingInDoesNothing) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    c.playerEnter();  // the marker
    c.playerEnter();  // the button
    EXPECT_TRUE(c.EnterCarCheck);
    EXPECT_TRUE(c.PlayerEntered);
    EXPECT_EQ(w.character->state(), engine::CharacterState::GettingIn);
    // Getting in moves on to the next target once; a second pass through the same code would leave
    // 3 here.
    EXPECT_EQ(w.record().NextDetinationIndex, 2);  // one more target, not two
    // Gives the door cues time to play, so a doubled one would be counted.
    w.seconds(2);
    const auto cues = hudtest::oneShotNames(*w.ui->SoundSource);
    EXPECT_EQ(count(cues, "CarDoorOpenSound"), 1);
    EXPECT_EQ(count(cues, "CarDoorCloseSound"), 1);
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST(GetIn, WithoutAnEntryPointNothingHappens) {
    OnFoot w;
    // An empty handle, undoing what OnFoot set up.
    w.controller().CarEnterpoint = {};
    w.controller().Btn_Player_Enter();
    EXPECT_FALSE(w.controller().EnterCarCheck);
    EXPECT_EQ(w.character->state(), engine::CharacterState::OnFoot);
}

TEST(GetIn, HandsThePlayerTheCar) {
    InCar w;
    GamePlayHandler& c = w.controller();
    EXPECT_EQ(c.CurrentPlayerCar.get(), w.playerCar);
    EXPECT_EQ(c.CarManager.get(), w.rig);
    EXPECT_EQ(c.SetPath.get(), w.path);
    EXPECT_EQ(w.driveCamera->playerCar.get(), w.playerCar);
    EXPECT_TRUE(w.driveCamera->object().activeSelf());
    EXPECT_FALSE(w.footCamera->object().activeSelf());
    EXPECT_TRUE(w.ui->isCurrentCarControls);
    EXPECT_EQ(engine::CarController::activePlayerVehicle().get(), w.playerCar);
    EXPECT_EQ(c.TrafficSystem->player.get(), &w.playerCar->object());
    EXPECT_EQ(w.route->startPoint.get(), &w.playerCar->object());
    // The destination marker has moved on to the second target, which is now the active one.
    EXPECT_TRUE(near(c.CarDestinationPartical->transform().position(), {100, 0, 0}));
    EXPECT_TRUE(w.targets[1]->activeSelf());
    EXPECT_FALSE(w.targets[0]->activeSelf());
    EXPECT_TRUE(w.path->StartPathDraw);
    EXPECT_TRUE(w.log->contains("UIP_Veh"));
    // The driver figure takes the wheel 3 s later.
    w.seconds(2.95);
    // Checked at 2.95 s and 3.05 s, so the delay is pinned to within 0.05 s of 3 s.
    EXPECT_FALSE(w.rig->Driver->activeSelf());
    w.seconds(0.1);
    EXPECT_TRUE(w.rig->Driver->activeSelf());
}

TEST(GetIn, OutAgainGivesTheOnFootViewBack) {
    InCar w;
    GamePlayHandler& c = w.controller();
    // Short of the 3 s at which the driver figure appears, so the player gets out with that step
    // still pending.
    w.seconds(2);
    c.delayOfExitCar();
    EXPECT_FALSE(c.EnterCarCheck);
    EXPECT_TRUE(w.player->activeSelf());
    EXPECT_EQ(w.character->state(), engine::CharacterState::GettingOut);
    EXPECT_TRUE(w.footCamera->object().activeSelf());
    EXPECT_FALSE(w.driveCamera->object().activeSelf());
    EXPECT_TRUE(w.ui->isCurrentCarControls);  // the HUD controls stay as they were
}

TEST(StopWalking, HoldsTheCharacterThenReleasesIt) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    // Switched on first, so that finding it off later shows the sequence hid it.
    w.ui->EnterCarBtn->setActive(true);
    c.Btn_Player_Stop();
    EXPECT_TRUE(w.log->contains("OTE__Ani Stop"));
    // Character and input are cut off at once, but the body becomes kinematic only later, when the
    // stuck animation begins.
    EXPECT_FALSE(w.character->enabled());
    EXPECT_FALSE(w.characterInput->enabled());
    EXPECT_TRUE(w.characterAnimator->getBool("Stop"));
    // A frame is 0.01 s. The body is held from frame 169 and released on frame 400, since 168 + 1
    // + 230 + 1 = 400, or 4 s after the button. Changing the step length would shift these counts.
    w.frames(168);  // 1.68 s
    EXPECT_FALSE(w.characterBody->isKinematic);
    w.frames(1);
    EXPECT_TRUE(w.characterBody->isKinematic);
    EXPECT_TRUE(w.log->contains("OTE_Ani Stuck"));
    EXPECT_FALSE(w.ui->EnterCarBtn->activeSelf());
    w.frames(230);  // 3.99 s
    EXPECT_TRUE(w.characterBody->isKinematic);
    w.frames(1);
    EXPECT_FALSE(w.characterBody->isKinematic);
    EXPECT_TRUE(w.log->contains("OTE_Ani Exit"));
}

TEST(CarStops, StopHoldsTheCarAndResumeGivesItBack) {
    InCar w;
    GamePlayHandler& c = w.controller();
    // A moving car, so that the zero speed below is the work of StopCar.
    w.playerCar->setSpeed(40);
    c.StopCar();
    EXPECT_FALSE(w.playerCar->canControl);
    EXPECT_TRUE(w.playerCar->rigidBody().isKinematic);
    EXPECT_EQ(w.playerCar->speed, 0);
    EXPECT_FALSE(w.carSound->activeSelf());
    EXPECT_FALSE(w.path->StartPathDraw);
    EXPECT_TRUE(w.ui->HandBreak->held);
    // Has to undo each part of the stop: control, physics, sound, path drawing and the hand brake.
    c.ResumeCarControler();
    EXPECT_TRUE(w.playerCar->canControl);
    EXPECT_FALSE(w.playerCar->rigidBody().isKinematic);
    EXPECT_TRUE(w.carSound->activeSelf());
    EXPECT_TRUE(w.path->StartPathDraw);
    EXPECT_FALSE(w.ui->HandBreak->held);
}

TEST(CarStops, SteeringResetPlacementAndBusReset) {
    InCar w;
    GamePlayHandler& c = w.controller();
    // Non-zero values, so that the reset is visible in both the wheel angle and the input.
    w.playerCar->steerAngle = 20;
    w.playerCar->steerInput = -1;
    c.CarSteeringReset(true);
    EXPECT_TRUE(w.playerCar->rigidBody().isKinematic);
    EXPECT_EQ(w.playerCar->steerAngle, 0);
    EXPECT_EQ(w.playerCar->steerInput, 0);
    // Takes over the heading of the point as well as its position.
    c.SetCarPos(w.point("Bay", {3, 0, 4}, 45).ref());
    EXPECT_TRUE(near(w.playerCar->transform().position(), {3, 0, 4}));
    EXPECT_NEAR(w.playerCar->transform().eulerAngles().y, 45, 1e-3);
    // Control is taken away by hand, so that ResetBus has something to give back.
    w.playerCar->canControl = false;
    c.ResetBus();
    EXPECT_TRUE(w.playerCar->canControl);
    EXPECT_FALSE(w.playerCar->rigidBody().isKinematic);
}

TEST(CarStops, DoorAnimationsGoThroughTheRig) {
    InCar w;
    engine::Animator& doorAnimator = w.world.createObject("PassengerDoor").addComponent<engine::Animator>();
    w.rig->CarDoor = &doorAnimator;
    w.controller().BusDoorCloseAnim();
    w.controller().EnterPassenggerOpenCarDoor();
    // Go by the triggers, not the method names: BusDoorCloseAnim, called first, sets DoorOpen, and
    // EnterPassenggerOpenCarDoor sets DoorClose.
    EXPECT_EQ(doorAnimator.triggersSet(), (std::vector<std::string>{"DoorOpen", "DoorClose"}));
}

TEST(CarActivation, ReplacesTheCarAndHandsItToThePlayerWithoutTouchingViewOrControls) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    // Moved away from its start, so that its return to (10, 0, 0) can be seen.
    w.playerCar->transform().setPosition({50, 0, 50});
    c.CarActivation();
    EXPECT_TRUE(near(w.playerCar->transform().position(), {10, 0, 0}));
    EXPECT_EQ(c.CurrentPlayerCar.get(), w.playerCar);
    EXPECT_EQ(engine::CarController::activePlayerVehicle().get(), w.playerCar);
    EXPECT_EQ(c.TrafficSystem->player.get(), &w.playerCar->object());
    // The car is the player's now, but the view stays on foot, unlike after playerEnter.
    EXPECT_TRUE(w.footCamera->object().activeSelf());
    EXPECT_FALSE(w.driveCamera->object().activeSelf());
    EXPECT_FALSE(w.ui->isCurrentCarControls);
}

TEST(Dashboard, HeadLightsCycleLowThenBothThenOff) {
    InCar w;
    // One pair per press, low beam first. The fourth press repeats the first, which proves that
    // the cycle wraps.
    const std::pair<bool, bool> expected[] = {{true, false}, {true, true}, {false, false}, {true, false}};
    for (const auto& [low, high] : expected) {
        w.controller().OnClickHeadLightON();
        EXPECT_EQ(w.playerCar->lowBeamHeadlightsOn, low);
        EXPECT_EQ(w.playerCar->highBeamHeadlightsOn, high);
    }
}

TEST(Dashboard, IndicatorAndHazardButtons) {
    struct Case {
        int before;
        const char* button;  // "left", "right", "hazard"
        int after;
    };
    // Pressing the lit side switches it off, and pressing the other side moves the light over. A
    // side button pressed during hazard leaves only that side on, while hazard replaces a single
    // side with both.
    const Case cases[] = {
        {engine::kIndicatorsOff, "right", engine::kIndicatorsRight},
        {engine::kIndicatorsRight, "right", engine::kIndicatorsOff},
        {engine::kIndicatorsOff, "left", engine::kIndicatorsLeft},
        {engine::kIndicatorsLeft, "left", engine::kIndicatorsOff},
        {engine::kIndicatorsLeft, "right", engine::kIndicatorsRight},
        {engine::kIndicatorsRight, "left", engine::kIndicatorsLeft},
        {engine::kIndicatorsAll, "left", engine::kIndicatorsLeft},
        {engine::kIndicatorsOff, "hazard", engine::kIndicatorsAll},
        {engine::kIndicatorsRight, "hazard", engine::kIndicatorsAll},
        {engine::kIndicatorsAll, "hazard", engine::kIndicatorsOff},
    };
    // One car serves all the cases, because indicatorsOn is set before each press.
    InCar w;
    for (const Case& k : cases) {
        w.playerCar->indicatorsOn = k.before;
        const std::string button = k.button;
        // The indicator button takes 1 for left and 0 for right.
        if (button == "hazard")
            w.controller().OnClickHazardLights();
        else
            w.controller().OnClickIndicatorON(button == "left" ? 1 : 0);
        EXPECT_EQ(w.playerCar->indicatorsOn, k.after) << k.before << " " << button;
    }
}

TEST(Dashboard, GearButtons) {
    struct Case {
        int value;
        bool reverseAfter;  // the car starts in reverse: only drive leaves it
        bool neutral;
        float topSpeed;
    };
    // Value 0 leaves reverse and takes its top speed from tempMaxSpeed, 90. Value 1 goes to
    // neutral and keeps 120, while 2 stays in reverse with 150. The unlisted 7 changes neither
    // gear nor speed, yet still turns on the semi-automatic mode.
    for (const Case& k :
         {Case{0, false, false, 90}, Case{1, true, true, 120}, Case{2, true, false, 150}, Case{7, true, false, 120}}) {
        InCar w;
        w.controller().tempMaxSpeed = 90;
        w.playerCar->maxSpeed = 120;
        w.playerCar->currentGear = -1;
        w.playerCar->neutralGear = false;
        w.controller().ChangeGear(k.value);
        w.seconds(0.5);  // past the gear change
        EXPECT_TRUE(w.playerCar->semiAutomaticGear) << k.value;
        EXPECT_EQ(w.playerCar->neutralGear, k.neutral) << k.value;
        EXPECT_EQ(w.playerCar->maxSpeed, k.topSpeed) << k.value;
        EXPECT_EQ(w.playerCar->currentGear < 0, k.reverseAfter) << k.value;
    }
}

TEST(Dashboard, ButtonsActOnThePlayerCarWhileTheOtherVehicleIsDriven) {
    OnFoot w;
    GamePlayHandler& c = w.controller();
    // CurrentPlayerCar now points at the other vehicle, so a dashboard that used it would change
    // the wrong car. The checks below look at both cars for that reason.
    c.ActivePlayerActivationHiraricy(ControlMode::OtherVehicle);
    engine::CarController& other = *w.otherVehicles[0];
    ASSERT_EQ(c.CurrentPlayerCar.get(), &other);
    c.OnClickHeadLightON();
    c.OnClickIndicatorON(1);
    c.ChangeGear(1);
    EXPECT_TRUE(w.playerCar->lowBeamHeadlightsOn);
    EXPECT_EQ(w.playerCar->indicatorsOn, engine::kIndicatorsLeft);
    EXPECT_TRUE(w.playerCar->neutralGear);
    EXPECT_FALSE(other.lowBeamHeadlightsOn);
    EXPECT_EQ(other.indicatorsOn, engine::kIndicatorsOff);
    EXPECT_FALSE(other.neutralGear);
    // The other vehicle has no rig: no driver step, no path of its own.
    EXPECT_EQ(c.SetPath.get(), nullptr);
}

TEST(EngineStart, FuelUseBeginsInLevelFiveWhenThePanelHasShrunk) {
    InCar w(5);
    engine::CarController& car = *w.playerCar;
    // Killed first, so that engineRunning below proves the start.
    car.killEngine();
    engine::SceneObject& part = *w.vehPanel->children().at(1);
    w.controller().OnStartCarEngin();
    EXPECT_TRUE(car.engineRunning);
    // The shrink takes 0.3 s; 0.29 s and then 0.31 s fall on either side of its end, where fuel
    // use begins.
    w.seconds(0.29);
    EXPECT_FALSE(car.useFuelConsumption);
    EXPECT_FALSE(w.ui->FuleImage->activeSelf());
    w.seconds(0.02);
    EXPECT_TRUE(car.useFuelConsumption);
    EXPECT_FLOAT_EQ(car.fuelConsumptionRate, 0.06f);
    // The tank is filled to at most 0.5, and the lower bound leaves room for what the first frames
    // may burn.
    EXPECT_LE(car.fuelTank, 0.5f);
    EXPECT_GT(car.fuelTank, 0.49f);
    EXPECT_TRUE(w.ui->FuleImage->activeSelf());
    EXPECT_LT(w.scaleOf(&part), 0.05f);
    w.seconds(1.0);  // the regrow runs on
    EXPECT_NEAR(w.scaleOf(&part), 1, 1e-4);
}

TEST(EngineStart, NoFuelUseInOtherLevels) {
    InCar w(4);
    w.controller().OnStartCarEngin();
    // Far beyond the 0.3 s after which level 5 would have started using fuel.
    w.seconds(1.5);
    EXPECT_FALSE(w.playerCar->useFuelConsumption);
    EXPECT_FALSE(w.ui->FuleImage->activeSelf());
}

}  // namespace
