// The level controller's start-up: level choice, other-vehicle choice, placement per mode, the
// objective hand-off, the level label, the analytics event and the car-sound reading.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/preference_keys.hpp"
#include "tests/gameplay/fixture.hpp"

namespace {

using gameplaytest::LevelWorld;

// Positions count as equal when they lie less than 1e-4 apart, so float rounding in a transform
// does not fail a placement check.
bool near(engine::Vec3 a, engine::Vec3 b) { return engine::distance(a, b) < 1e-4f; }

// The rim is set on the store before the start. `startLevel` then fetches the same store and
// overwrites only its mode and level, so rim 3 survives while level 12 is reset to 0 in both the
// store and the controller.
TEST(LevelStart, LevelAboveNineFromTheStorePlaysLevelZeroInBoth) {
    LevelWorld w;
    w.withProgressStore().CurrentRimIndex = 3;
    w.startLevel(0, 12);
    EXPECT_EQ(w.controller().CurrentLevel, 0);
    EXPECT_EQ(w.progress->CurrentLevel, 0);
    EXPECT_EQ(w.controller().WheelIndex, 3);
    EXPECT_TRUE(w.log->contains("Cnt L:_0"));
    EXPECT_TRUE(w.log->contains("Cnt M:_0"));
    EXPECT_TRUE(w.log->contains("Cnt R:_3"));
    // The label counts from one: level 0 reads "1".
    EXPECT_EQ(w.ui->CurrentLevel->text, "1");
}

// The override fields must be set before `startLevel`, because switching on the "Level" object
// runs the start-up that reads them. The store asks for level 7, so a controller level of 4 and a
// label of "5" can only come from the override.
TEST(LevelStart, TestOverrideReplacesTheStoresChoice) {
    LevelWorld w;
    GamePlayHandler& c = w.controller();
    c.IsTesting = true;
    c.IsTest_Level = 4;
    c.IsTest_Mode = 0;
    c.IsTest_Rim = 2;
    w.startLevel(0, 7);
    EXPECT_EQ(c.CurrentLevel, 4);
    EXPECT_EQ(c.WheelIndex, 2);
    EXPECT_EQ(w.progress->CurrentLevel, 7);  // the store keeps its own choice
    EXPECT_EQ(w.ui->CurrentLevel->text, "5");
}

TEST(LevelStart, OtherVehicleIsChosenByTheLevelNumber) {
    struct Case {
        int level;
        int expectedLevel;
        int expectedVehicle;
    };
    // Level 10 only arrives through the test override (the store's levels above 9 are reset first).
    for (const Case& k : {Case{0, 0, 0}, Case{7, 7, 2}, Case{8, 8, 1}, Case{9, 9, 0}, Case{10, 0, 0}}) {
        LevelWorld w;
        // The layout has three other vehicles, indices 0 to 2. Starting from 5, which no case
        // expects, shows that the start-up really wrote the index, even where the answer is 0.
        w.controller().CurrentOtherVehicleIndex = 5;
        w.controller().IsTesting = true;
        w.controller().IsTest_Level = k.level;
        w.startLevel();
        EXPECT_EQ(w.controller().CurrentLevel, k.expectedLevel) << "level " << k.level;
        EXPECT_EQ(w.controller().CurrentOtherVehicleIndex, k.expectedVehicle) << "level " << k.level;
    }
}

TEST(LevelStart, ModeZeroPlacesCharacterAndCarAndShowsTheObjective) {
    LevelWorld w;
    w.startLevel();
    GamePlayHandler& c = w.controller();
    EXPECT_TRUE(w.record().CurrentLevel->activeSelf());
    EXPECT_EQ(c.vTP_C.get(), w.character);
    EXPECT_EQ(c.vTP_Ip.get(), w.characterInput);
    EXPECT_EQ(c.vTP_A.get(), w.characterAnimator);
    EXPECT_EQ(c.vTP_R.get(), w.characterBody);

    EXPECT_TRUE(w.player->activeSelf());
    EXPECT_TRUE(near(w.player->transform().position(), {5, 0, 0}));
    EXPECT_NEAR(w.player->transform().eulerAngles().y, 90, 1e-3);

    // Fatal on failure, as the placement and set-up checks below mean nothing for a car that is
    // still switched off.
    ASSERT_TRUE(w.playerCar->object().activeSelf());
    EXPECT_TRUE(near(w.playerCar->transform().position(), {10, 0, 0}));
    EXPECT_EQ(w.playerCar->maxSpeed, 150);
    EXPECT_EQ(w.playerCar->driveType, engine::DriveType::AllWheels);
    EXPECT_FALSE(w.playerCar->semiAutomaticGear);
    EXPECT_EQ(engine::CarController::handlingPreset(), engine::HandlingPreset::Arcade);
    // The level does not use the other vehicle.
    for (engine::CarController* other : w.otherVehicles) EXPECT_FALSE(other->object().activeSelf());

    EXPECT_TRUE(w.ui->ObjectivePanel->activeSelf());
    EXPECT_TRUE(w.ui->ObjectivePanelShowAlready);
    EXPECT_EQ(c.GetObjective(), "Walk to your car");
    // The controls wait for the panel's second call.
    EXPECT_EQ(w.record().NextDetinationIndex, 0);
    // Three seconds are 300 steps of 0.01 s. Errors raised in component callbacks end up as log
    // lines and do not stop the test, so the log has to be checked once these routines have run.
    w.seconds(3);  // the rig's wheel set-up and the objective typing run
    // `front()` is evaluated only when the check fails, so an empty list is never read.
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST(LevelStart, OtherVehicleIsPlacedWithTheSimulatorPresetForBoth) {
    LevelWorld w;
    // The loop takes each record by reference, since a copy would leave the table unchanged.
    // Flagging the whole mode keeps the set-up independent of the level index started below.
    for (Level& l : w.controller().GameModes[0].GameLevels) l.isOtherVehicaleActive = true;
    w.startLevel(0, 7);
    // Level 7 selects other vehicle 2, as in the choice table above.
    engine::CarController& other = *w.otherVehicles[2];
    ASSERT_TRUE(other.object().activeSelf());
    EXPECT_TRUE(near(other.transform().position(), {-20, 0, 0}));
    EXPECT_EQ(other.driveType, engine::DriveType::AllWheels);
    EXPECT_TRUE(w.playerCar->object().activeSelf());
    // The preset is class-wide, so both cars share one value. The fixture resets it to Arcade,
    // which means Simulator here was set by this start-up.
    EXPECT_EQ(engine::CarController::handlingPreset(), engine::HandlingPreset::Simulator);
}

// Tries an index on each side of the valid range: 1 is just past the single player car, and -1 is
// below zero.
TEST(LevelStart, CarIndexOutsideThePlayerCarsPlacesNoCar) {
    for (int index : {1, -1}) {
        LevelWorld w;
        w.withAdManager().Check_Firebase = true;
        for (Level& l : w.controller().GameModes[0].GameLevels) l.isOtherVehicaleActive = true;
        w.controller().CurrentCarIndex = index;
        w.startLevel(0, 4);
        EXPECT_FALSE(w.playerCar->object().activeSelf()) << index;
        // The rest of the start-up goes on: character, objective, other vehicle, analytics, label.
        EXPECT_TRUE(w.player->activeSelf()) << index;
        EXPECT_TRUE(w.ui->ObjectivePanelShowAlready) << index;
        EXPECT_TRUE(w.otherVehicles[0]->object().activeSelf()) << index;
        const auto& events = w.world.analytics().events();
        // The event name carries the zero-based level, 4, while the label below shows 5. Counting
        // exactly one match also catches an event sent twice.
        EXPECT_EQ(std::count(events.begin(), events.end(), "GamePlay_LevelStart_4"), 1) << index;
        EXPECT_EQ(w.ui->CurrentLevel->text, "5") << index;
        EXPECT_TRUE(w.errors().empty()) << index << ": " << w.errors().front();
    }
}

// Both levels get identical flags, so a different `CarIsDirtyOrNot` can only come from the level
// index.
TEST(LevelStart, RigGetsTheLevelsDirtFlagsAndOnlyLevelFiveMakesTheCarGetDirty) {
    for (int index : {4, 5}) {
        LevelWorld w;
        Level& l = w.record(0, index);
        l.isCarDirtyEffect = true;
        l.isAlreadyCarDirty = false;
        w.startLevel(0, index);
        EXPECT_FALSE(w.rig->IsDirtAlready);
        EXPECT_EQ(w.rig->CarIsDirtyOrNot, index == 5) << "level " << index;
    }
}

TEST(LevelStart, ModeOneOnlySwitchesOnItsRoot) {
    LevelWorld w;
    w.startLevel(1, 0);
    EXPECT_TRUE(w.record(1, 0).CurrentLevel->activeSelf());
    EXPECT_FALSE(w.record(0, 0).CurrentLevel->activeSelf());
    EXPECT_FALSE(w.player->activeSelf());
    EXPECT_FALSE(w.playerCar->object().activeSelf());
    EXPECT_FALSE(w.ui->ObjectivePanel->activeSelf());
    EXPECT_FALSE(w.ui->ObjectivePanelShowAlready);
}

TEST(LevelStart, ModeZeroWithoutARootPlacesNothing) {
    LevelWorld w;
    // An empty handle stands for a level with no root object. It has to be cleared before the
    // start-up reads the record.
    w.record().CurrentLevel = {};
    w.startLevel();
    EXPECT_FALSE(w.player->activeSelf());
    EXPECT_FALSE(w.ui->ObjectivePanelShowAlready);
}

TEST(LevelStart, WithoutTheHudTheObjectiveStepDoesNothingAndTheLabelIsNotCreated) {
    LevelWorld w;
    // `startLevel` is avoided because it would switch the HUD on. The store is put in its slot by
    // hand and the controller is switched on directly.
    GameManager::instance = w.progress;
    w.object("Level").setActive(true);  // the HUD object was never switched on
    EXPECT_TRUE(w.log->contains("NotCreate"));
    EXPECT_TRUE(w.player->activeSelf());
    EXPECT_FALSE(w.ui->ObjectivePanel->activeSelf());
}

TEST(LevelStart, WithoutStoreOrOverrideTheSceneValuesStay) {
    LevelWorld w;
    // Passing false empties the store slot and writes level 3 straight into the controller.
    w.startLevel(0, 3, false);
    EXPECT_EQ(w.controller().CurrentLevel, 3);
    EXPECT_TRUE(w.log->contains("Cnt L:_3"));
}

TEST(LevelStart, AnalyticsEventOnlyWithTheAnalyticsSwitch) {
    for (bool on : {false, true}) {
        LevelWorld w;
        w.withAdManager().Check_Firebase = on;
        w.startLevel(0, 6);
        const auto& events = w.world.analytics().events();
        EXPECT_EQ(std::count(events.begin(), events.end(), "GamePlay_LevelStart_6"), on ? 1 : 0);
    }
}

// A missing key must act like a stored 0, so the -1 case leaves the preferences untouched.
TEST(LevelStart, CarSoundIsWantedWhenTheStoredValueIsZero) {
    struct Case {
        int stored;  // -1: never stored
        bool wanted;
    };
    for (const Case& k : {Case{-1, true}, Case{0, true}, Case{1, false}}) {
        LevelWorld w;
        if (k.stored >= 0) w.world.prefs().setInt(PrefKeys::carsound, k.stored);
        // Starts from the opposite of the expected value, so a start-up that never wrote the field
        // would fail.
        w.controller().CarSoundCheck = !k.wanted;
        w.startLevel();
        EXPECT_EQ(w.controller().CarSoundCheck, k.wanted) << "stored " << k.stored;
    }
}

TEST(LevelStart, CarSoundButtonChoiceHoldsForTheNextStart) {
    for (bool choice : {false, true}) {
        LevelWorld first;
        first.startLevel();
        first.controller().onClickCarSoundOn(choice);
        EXPECT_EQ(first.controller().CarSoundCheck, choice);
        EXPECT_EQ(first.carSound->activeSelf(), choice);  // off at once; "on" leaves it as it was

        // Building the second world points the class-wide controller slot at its own controller,
        // so the first world is used below only for its stored preference.
        LevelWorld next;  // the same stored value, as a restart reads it
        next.world.prefs().setInt(PrefKeys::carsound, first.world.prefs().getInt(PrefKeys::carsound, -1));
        next.startLevel();
        EXPECT_EQ(next.controller().CarSoundCheck, choice);
    }
}

// The inner scope destroys the level world before the bare one is made, and clearing the slot then
// forces `Instance` to create a controller. The second call must find that one: both handles match
// and the world still has a single root.
TEST(Instance, ReturnsTheLiveControllerOrMakesOneBareControllerOnce) {
    {
        LevelWorld w;
        w.startLevel();
        EXPECT_EQ(GamePlayHandler::Instance(w.world).get(), &w.controller());
    }
    engine::World world;
    GamePlayHandler::instance = {};
    const engine::Handle<GamePlayHandler> a = GamePlayHandler::Instance(world);
    const engine::Handle<GamePlayHandler> b = GamePlayHandler::Instance(world);
    // Fatal on failure, because the handle is dereferenced below.
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(GamePlayHandler::instance.get(), a.get());
    EXPECT_FALSE(a->object().activeSelf());  // a bare controller starts no level
    EXPECT_EQ(a->object().name(), "GamePlayHandler");
    EXPECT_EQ(world.roots().size(), 1u);
}

}  // namespace
