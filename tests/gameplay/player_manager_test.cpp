// The vehicle rig: the dress-up per dirt flags, the trailer and the door entry at switch-on, the
// pedestrian hit window, the dirt and clean-up zones, the dirty material sets and the small
// operations bound to scene and animation events.
#include <gtest/gtest.h>

#include "engine/media/animation.hpp"
#include "gameplay/ui_manager.hpp"
#include "tests/gameplay/rig_fixture.hpp"

namespace {

using rigtest::RigWorld;

// Tests the vehicle rig from the moment its object is switched on. Two dirt flags, read at
// switch-on, choose between full dirt at once, a slow build-up after 20 s, and a clean car whose
// wheels are set up after 1 s. The fixture hands over the rig switched off, so a test sets flags
// and materials first and then calls switchOn; zones touched later change only the flags, which
// take effect at the next switch-on. Most delayed effects are checked just before and just after
// they fall due.
float rust(const std::shared_ptr<engine::Material>& m) { return m->getFloat("_RustIntensity"); }
// Dirt runs from 0.1 for clean to 0.9 for full, while rust runs from 0 to 1, so the two need
// separate expectations.
float dirt(const std::shared_ptr<engine::Material>& m) { return m->getFloat("_DirtIntensity"); }

// ---- Dress-up per dirt flags -------------------------------------------------------------------------

TEST(PlayerManagerDressUp, AlreadyDirtyShowsFullDirtAtOnceAndNeverSetsUpTheWheels) {
    RigWorld h;
    h.rig->IsDirtAlready = true;
    // With both flags set, the already-dirty one wins.
    h.rig->CarIsDirtyOrNot = true;
    PlayerManager& rig = h.switchOn();

    EXPECT_EQ(h.body[0]->materials, rig.DirtyBodyMatrials);
    EXPECT_EQ(h.body[1]->materials, rig.DirtyDoorMatrials);
    EXPECT_EQ(h.body[2]->materials, rig.DirtyDoorMatrials);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rust(rig.DirtyBodyMatrials[i]), 1) << i;
        EXPECT_FLOAT_EQ(dirt(rig.DirtyBodyMatrials[i]), 0.9f) << i;
    }
    EXPECT_FLOAT_EQ(rust(h.tyre), 1);

    // Long enough to pass both the 1 s wheel set-up and the 20 s start of the build-up, so neither
    // can still be pending.
    h.seconds(30);
    EXPECT_TRUE(rig.Wheels.empty());
    EXPECT_FALSE(h.logged("Not Null Value"));
    EXPECT_FALSE(h.logged("Null Value"));
    EXPECT_FLOAT_EQ(rust(rig.DirtyBodyMatrials[0]), 1);  // no slow build-up started over it
    EXPECT_FALSE(h.anyError());
}

// The dirty materials are put on at once, but with clean values of 0 rust and 0.1 dirt; only the
// values change later, which is what makes the car look clean at first.
TEST(PlayerManagerDressUp, GettingDirtyLooksCleanFor20SecondsThenDirtiesSlowly) {
    RigWorld h;
    h.rig->CarIsDirtyOrNot = true;
    PlayerManager& rig = h.switchOn();
    const auto outer = rig.DirtyBodyMatrials[0];

    EXPECT_EQ(h.body[0]->materials, rig.DirtyBodyMatrials);
    EXPECT_FLOAT_EQ(rust(outer), 0);
    EXPECT_FLOAT_EQ(dirt(outer), 0.1f);

    h.seconds(19.9);
    EXPECT_FLOAT_EQ(rust(outer), 0);
    h.seconds(0.15);  // the 20 s call and its first step
    EXPECT_GT(rust(outer), 0);
    EXPECT_LT(rust(outer), 1);
    h.seconds(2);  // 0.1 a frame: done after about a dozen frames
    // Rust ends a little above 1, because the stepping stops only after the limit is passed,
    // whereas dirt ends exactly at 0.9.
    EXPECT_GT(rust(outer), 1);
    EXPECT_FLOAT_EQ(dirt(outer), 0.9f);
    EXPECT_GT(rust(rig.DirtyBodyMatrials[2]), 1);
    EXPECT_GT(rust(h.tyre), 1);
    // The wheel set-up belongs to the clean car only, so the list stays empty here while the tyre
    // material still gets dirty.
    EXPECT_TRUE(rig.Wheels.empty());
    EXPECT_FALSE(h.anyError());
}

TEST(PlayerManagerDressUp, CleanCarSetsUpItsWheelsAfterOneSecond) {
    RigWorld h;
    PlayerManager& rig = h.switchOn();
    // Nothing is dressed at switch-on; body, doors and wheels all wait for the 1 s call.
    EXPECT_TRUE(h.body[0]->materials.empty());

    h.seconds(0.9);
    EXPECT_TRUE(rig.Wheels.empty());
    h.seconds(0.15);
    EXPECT_TRUE(h.logged("Not Null Value"));
    ASSERT_EQ(rig.Wheels.size(), 2u);
    for (engine::MeshRenderer* wheel : h.wheels) EXPECT_EQ(wheel->material(), rig.OrignalWheel_M);
    // Slot 0 of the body parts is the body and takes the body set; the slots after it are doors
    // and take the door set.
    EXPECT_EQ(h.body[0]->materials, rig.OrignalCarBodyM);
    EXPECT_EQ(h.body[1]->materials, rig.OrignalDoorM);
    EXPECT_EQ(h.body[2]->materials, rig.OrignalDoorM);
}

TEST(PlayerManagerDressUp, WithoutControllerWheelsTheWheelSetUpOnlyLogs) {
    RigWorld h;
    // Emptied before the switch-on; the delayed call then finds no wheels, logs, and leaves the
    // body undressed as well.
    h.controller->meshRenderers.clear();
    PlayerManager& rig = h.switchOn();
    h.seconds(1.1);
    EXPECT_TRUE(h.logged("Null Value"));
    EXPECT_FALSE(h.logged("Not Null Value"));
    EXPECT_TRUE(rig.Wheels.empty());
    EXPECT_TRUE(h.body[0]->materials.empty());
}

// The dirty set still goes onto the body, but the step that writes rust and dirt values is left
// out, so the property does not even exist on the material.
TEST(PlayerManagerDressUp, DirtyWithoutControllerWheelsKeepsTheMaterialsValues) {
    RigWorld h;
    h.controller->meshRenderers.clear();
    h.rig->IsDirtAlready = true;
    PlayerManager& rig = h.switchOn();
    EXPECT_EQ(h.body[0]->materials, rig.DirtyBodyMatrials);
    EXPECT_FALSE(rig.DirtyBodyMatrials[0]->hasProperty("_RustIntensity"));
}

TEST(PlayerManagerDressUp, EverySwitchOnDressesAgain) {
    RigWorld h;
    PlayerManager& rig = h.switchOn();
    h.seconds(1.1);
    EXPECT_EQ(h.body[0]->materials, rig.OrignalCarBodyM);
    // The flags are read when the object becomes active, so marking the car takes effect only
    // after it has been off and on again.
    h.carObject->setActive(false);
    rig.IsDirtAlready = true;  // a "dirt" zone marked it while it was driven
    h.carObject->setActive(true);
    EXPECT_EQ(h.body[0]->materials, rig.DirtyBodyMatrials);
}

// ---- Dirty material sets keep the paint -------------------------------------------------------------

TEST(PlayerManagerMaterials, DirtySetsTakeThePaintColourOfTheCleanOnes) {
    RigWorld h;
    const engine::Color blue{0.1f, 0.2f, 0.9f, 1};
    // The paint sits at index 0 in the body set but at index 2 in the door set, and each is copied
    // to the same index of the dirty set.
    h.rig->OrignalCarBodyM[0]->setColor("_Color", blue);
    h.rig->OrignalDoorM[2]->setColor("_Color", blue);
    h.rig->IsDirtAlready = true;
    PlayerManager& rig = h.switchOn();
    EXPECT_EQ(rig.DirtyBodyMatrials[0]->getColor("_Color"), blue);
    EXPECT_EQ(rig.DirtyDoorMatrials[2]->getColor("_Color"), blue);
}

TEST(PlayerManagerMaterials, DoorsGoDirtyUpToTheThirdDoorOnlyWhenTheBodyHasOne) {
    struct Case {
        bool thirdDoor;
        std::size_t dirtySlots;
    };
    // Without a third door the slots are 0 to 2, with one they are 0 to 3. The replacement has to
    // stop at the real end of the list.
    for (const Case c : {Case{false, 3}, Case{true, 4}}) {
        RigWorld h;
        if (c.thirdDoor) h.addThirdDoor();
        h.rig->CarIsDirtyOrNot = true;
        PlayerManager& rig = h.switchOn();
        ASSERT_EQ(h.body.size(), c.dirtySlots);
        // Starts at 1 because slot 0 is the body, which gets its own set.
        for (std::size_t slot = 1; slot < h.body.size(); ++slot)
            EXPECT_EQ(h.body[slot]->materials, rig.DirtyDoorMatrials) << "slot " << slot;
        EXPECT_FALSE(h.anyError()) << "third door " << c.thirdDoor;
    }
}

TEST(PlayerManagerMaterials, EmptyPaintMaterialIsASceneDataErrorNotACrash) {
    RigWorld h;
    // The paint colour is read before the dirty set is assigned, so the failure leaves the body
    // with no materials at all.
    h.rig->OrignalCarBodyM[0] = nullptr;
    h.rig->IsDirtAlready = true;
    h.switchOn();
    EXPECT_TRUE(h.anyError());
    EXPECT_TRUE(h.body[0]->materials.empty());
}

TEST(PlayerManagerMaterials, ReplacementsSkipMissingSlotsAndWheels) {
    RigWorld h;
    PlayerManager& rig = h.switchOn();
    // The gap stands between two real wheels, so a loop that stopped at it would miss the second
    // one.
    rig.Wheels = {h.wheels[0], nullptr, h.wheels[1]};
    rig.CarBodyParts[1] = nullptr;

    rig.DirtyCarMaterialsReplace();
    EXPECT_EQ(h.body[0]->materials, rig.DirtyBodyMatrials);
    for (engine::MeshRenderer* wheel : h.wheels) EXPECT_EQ(wheel->material(), rig.Wheel_M);

    // An index past the end and a negative one are both ignored, without an exception.
    rig.BodyCarChangeMaterial(7, rig.OrignalDoorM);
    rig.BodyCarChangeMaterial(-1, rig.OrignalDoorM);
    rig.OrignalCarMaterialsReplace();
    // This renderer was taken out of the parts list above, so neither replacement may reach it.
    EXPECT_TRUE(h.body[1]->materials.empty());
    EXPECT_EQ(h.body[2]->materials, rig.OrignalDoorM);
    for (engine::MeshRenderer* wheel : h.wheels) EXPECT_EQ(wheel->material(), rig.OrignalWheel_M);
}

TEST(PlayerManagerMaterials, WheelChangeReplacesOnlyTheFirstMaterial) {
    RigWorld h;
    const auto rim = rigtest::material("Rim");
    h.wheels[0]->materials = {rigtest::material("Tyre0"), rim};
    // Set by hand because the rig is not switched on here, and the wheel list is otherwise filled
    // only by the delayed set-up.
    h.rig->Wheels = {h.wheels[0]};
    h.rig->CarWheelsChangeMaterial(h.rig->Wheel_M);
    ASSERT_EQ(h.wheels[0]->materials.size(), 2u);
    EXPECT_EQ(h.wheels[0]->materials[0], h.rig->Wheel_M);
    EXPECT_EQ(h.wheels[0]->materials[1], rim);
}

// ---- Trailer and door entry at switch-on ------------------------------------------------------------

TEST(PlayerManagerSwitchOn, TrailerComesInAfterASecondFractionUnlessAlreadyThere) {
    struct Case {
        bool levelTrailer, alreadyThere, shown;
    };
    // The trailer is shown only when the level asks for one and it is not attached already; the
    // second case shows that the attached flag alone suppresses it.
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        RigWorld h;
        h.level().isTrailerAttached = c.levelTrailer;
        h.rig->IstrailerAttachecd = c.alreadyThere;
        engine::SceneObject& trailer = h.world.createObject("Trailer");
        engine::SceneObject& open = h.world.createObject("TrailerOpen");
        engine::SceneObject& closed = h.world.createObject("TrailerClosed");
        // Trailer and closed door start hidden and the open door starts visible, so all three have
        // to change in the case that shows the trailer.
        trailer.setActive(false);
        closed.setActive(false);
        h.rig->Trailer = trailer.ref();
        h.rig->TrailerDoorOpen = open.ref();
        h.rig->TrailerDoorClose = closed.ref();

        PlayerManager& rig = h.switchOn();
        // This flag copies the level setting at once, even when the trailer was already there and
        // nothing will be shown.
        EXPECT_EQ(rig.istrailerused, c.levelTrailer);
        // Brackets the delay: nothing at 0.5 s, finished by 0.65 s.
        h.seconds(0.5);
        EXPECT_FALSE(trailer.activeSelf());
        h.seconds(0.15);
        EXPECT_EQ(trailer.activeSelf(), c.shown);
        EXPECT_EQ(closed.activeSelf(), c.shown);
        EXPECT_EQ(open.activeSelf(), !c.shown);
    }
}

TEST(PlayerManagerSwitchOn, DoorEntrySystemOnlyForAnOnFootStart) {
    for (const bool onFoot : {true, false}) {
        RigWorld h;
        h.level().isTPSActive = onFoot;
        engine::SceneObject& entry = h.world.createObject("DoorEntry");
        engine::SceneObject& leftDoor = h.world.createObject("TempLeftDoor");
        // Both objects start in the state opposite to the expected one, so each must really be
        // switched, in either mode.
        entry.setActive(!onFoot);
        leftDoor.setActive(onFoot);
        h.rig->CarDoorEntrySystem = entry.ref();
        h.rig->TempLeftDoor = leftDoor.ref();
        h.switchOn();
        EXPECT_EQ(entry.activeSelf(), onFoot);
        EXPECT_EQ(leftDoor.activeSelf(), !onFoot);
    }
}

TEST(PlayerManagerSwitchOn, MissingDoorPartsAreSkipped) {
    RigWorld h;
    h.level().isTPSActive = true;
    h.switchOn();
    EXPECT_FALSE(h.anyError());
}

TEST(PlayerManagerSwitchOn, FindsTheCarControllerOnItsObject) {
    RigWorld h;
    // Empty beforehand, which shows that the switch-on looks the controller up and that the scene
    // need not set it.
    EXPECT_FALSE(h.rig->CurrentCar);
    EXPECT_EQ(h.switchOn().CurrentCar.get(), h.car);
}

// ---- Pedestrians -----------------------------------------------------------------------------------

TEST(PlayerManagerPedestrians, SecondHitWithinThreeSecondsIsNotRegistered) {
    RigWorld h;
    PlayerManager& rig = h.switchOn();
    // Above the speed limit of 5, so that only the time window can reject the second hit.
    h.car->speed = 30;
    engine::SceneObject& first = h.thing("Walker1", "people");
    engine::SceneObject& second = h.thing("Walker2", "people");
    auto& walker1 = first.addComponent<rigtest::Walker>();
    auto& walker2 = second.addComponent<rigtest::Walker>();

    h.touchCar(first);
    EXPECT_EQ(walker1.hits, std::vector<int>{0});
    EXPECT_TRUE(rig.OnHitTrigger);

    h.seconds(1);
    h.touchCar(second);
    // A hit inside the window is dropped, not kept for later: the list stays empty until a new
    // contact is made.
    EXPECT_TRUE(walker2.hits.empty());

    h.seconds(1.8);  // 2.9 s after the first hit
    EXPECT_TRUE(rig.OnHitTrigger);
    h.seconds(0.1);
    EXPECT_FALSE(rig.OnHitTrigger);

    // The second walker is still touching the car, so it has to leave before another touch counts
    // as a new contact.
    h.leaveCar(second);
    h.touchCar(second);
    EXPECT_EQ(walker2.hits, std::vector<int>{0});
}

TEST(PlayerManagerPedestrians, OnlyAboveSpeedFiveInEitherDirection) {
    struct Case {
        float speed;
        bool hit;
    };
    // The limit is exclusive and applies to the absolute speed: 5 and -5 do not count, 5.1 and -12
    // do.
    for (const Case c : {Case{5, false}, Case{0, false}, Case{-5, false}, Case{5.1f, true}, Case{-12, true}}) {
        RigWorld h;
        PlayerManager& rig = h.switchOn();
        h.car->speed = c.speed;
        engine::SceneObject& person = h.thing("Walker", "people");
        auto& walker = person.addComponent<rigtest::Walker>();
        h.touchCar(person);
        EXPECT_EQ(walker.hits.size(), c.hit ? 1u : 0u) << "speed " << c.speed;
        EXPECT_EQ(rig.OnHitTrigger, c.hit) << "speed " << c.speed;
    }
}

TEST(PlayerManagerPedestrians, HitWithoutAPedestrianComponentStillOpensTheWindow) {
    RigWorld h;
    PlayerManager& rig = h.switchOn();
    h.car->speed = 20;
    engine::SceneObject& figure = h.thing("Figure", "people");
    h.touchCar(figure);
    EXPECT_TRUE(rig.OnHitTrigger);
    // The pending call is what closes the window again after 3 s, so it must be scheduled even
    // when nobody received the hit.
    EXPECT_TRUE(rig.isInvoking("ActiveAgainHit"));
    h.seconds(3.05);
    EXPECT_FALSE(rig.OnHitTrigger);
}

TEST(PlayerManagerPedestrians, OtherTagsAreNoPedestrians) {
    RigWorld h;
    PlayerManager& rig = h.switchOn();
    h.car->speed = 20;
    engine::SceneObject& sign = h.thing("Sign", "Waypoint");
    // The object could receive a hit, so it is the tag that decides and not the component.
    auto& walker = sign.addComponent<rigtest::Walker>();
    h.touchCar(sign);
    EXPECT_TRUE(walker.hits.empty());
    EXPECT_FALSE(rig.OnHitTrigger);
}

// ---- Dirt and clean-up zones -----------------------------------------------------------------------

TEST(PlayerManagerZones, DirtMarksOnlyACleanCarAndRespawnCleansOnlyAFullyDirtyOne) {
    struct Case {
        const char* tag;
        bool already, gets;
        bool expectAlready, expectGets;
    };
    // A dirt zone sets both flags only when both are clear, and a respawn zone clears both only
    // when both are set. With just one flag set, either zone leaves the pair as it is.
    const Case cases[] = {
        {"dirt", false, false, true, true},    {"dirt", true, false, true, false},
        {"dirt", false, true, false, true},    {"dirt", true, true, true, true},
        {"Respawn", true, true, false, false}, {"Respawn", true, false, true, false},
        {"Respawn", false, true, false, true}, {"Respawn", false, false, false, false},
    };
    for (const Case& c : cases) {
        RigWorld h;
        PlayerManager& rig = h.switchOn();
        // Set after the switch-on, so the dress-up does not act on them and only the zone can
        // change them.
        rig.IsDirtAlready = c.already;
        rig.CarIsDirtyOrNot = c.gets;
        const auto before = h.body[0]->materials;
        h.touchCar(h.thing("Zone", c.tag));
        EXPECT_EQ(rig.IsDirtAlready, c.expectAlready) << c.tag << " " << c.already << c.gets;
        EXPECT_EQ(rig.CarIsDirtyOrNot, c.expectGets) << c.tag << " " << c.already << c.gets;
        EXPECT_EQ(h.body[0]->materials, before) << "zones change only the flags";
    }
}

// ---- Scene and animation events ---------------------------------------------------------------------

TEST(PlayerManagerEvents, DoorAndFuelCoverAnimations) {
    RigWorld h;
    PlayerManager& rig = h.switchOn();
    auto& door = h.world.createObject("Door").addComponent<engine::Animator>();
    auto& cover = h.world.createObject("Cover").addComponent<engine::Animator>();
    rig.CarDoor = &door;
    rig.CarFuleCaover = &cover;
    rig.BusDoorAnim();
    rig.CarDoorAnimPassenger();
    rig.CarFulerCoverOpen();
    rig.CarFulerCoverClose();
    // The door is driven by triggers and the fuel cover by playing states directly; both lists are
    // compared in call order.
    EXPECT_EQ(door.triggersSet(), (std::vector<std::string>{"DoorOpen", "DoorClose"}));
    EXPECT_EQ(cover.playedStates(), (std::vector<std::string>{"CarFuleCoverOpen", "CarFuleCoverClose"}));
}

TEST(PlayerManagerEvents, TrailerDoorsFollowTheValue) {
    RigWorld h;
    engine::SceneObject& open = h.world.createObject("Open");
    engine::SceneObject& closed = h.world.createObject("Closed");
    h.rig->TrailerDoorOpen = open.ref();
    h.rig->TrailerDoorClose = closed.ref();
    // Works on a rig that has not been switched on. Both doors start visible, so the first call
    // must hide the closed one and the second must swap the pair.
    h.rig->OnTrailerDoorOpening(true);
    EXPECT_TRUE(open.activeSelf());
    EXPECT_FALSE(closed.activeSelf());
    h.rig->OnTrailerDoorOpening(false);
    EXPECT_FALSE(open.activeSelf());
    EXPECT_TRUE(closed.activeSelf());
}

TEST(PlayerManagerEvents, LastSittingPosMovesTheFirstPassengerInHalfASecond) {
    RigWorld h;
    PlayerManager& rig = h.switchOn();
    // The seat is a child of the car, so the passenger has to be moved to its world position and
    // not to its local one.
    engine::SceneObject& seat = h.world.createObject("LastSeat", h.carObject);
    seat.transform().setLocalPosition({0.5f, 0.4f, -1});
    seat.transform().setLocalEulerAngles({0, 90, 0});
    rig.LastSittingIdlePos = seat.ref();
    engine::SceneObject& first = h.world.createObject("Passenger1");
    engine::SceneObject& second = h.world.createObject("Passenger2");
    rig.PassengerList = {&first.addComponent<rigtest::Walker>(), &second.addComponent<rigtest::Walker>()};

    rig.LastSittingPos();
    // The movement takes 0.5 s: still under way at 0.3 s, finished at 0.6 s.
    h.seconds(0.3);
    EXPECT_GT(engine::distance(first.transform().position(), seat.transform().position()), 0.01f);
    h.seconds(0.3);
    EXPECT_LT(engine::distance(first.transform().position(), seat.transform().position()), 1e-4f);
    EXPECT_NEAR(first.transform().eulerAngles().y, 90, 0.01f);
    EXPECT_EQ(second.transform().position(), engine::Vec3{});
}

TEST(PlayerManagerEvents, LastSittingPosWithNobodyOnBoardIsASceneDataError) {
    RigWorld h;
    PlayerManager& rig = h.switchOn();
    rig.LastSittingIdlePos = h.world.createObject("LastSeat").ref();
    // Called directly, so the exception reaches the test, unlike the paint error at switch-on,
    // which is only seen through the error check.
    EXPECT_THROW(rig.LastSittingPos(), engine::SceneDataError);
}

TEST(PlayerManagerEvents, FuelSystemTurnsConsumptionOnAndShowsTheGauge) {
    RigWorld h;
    PlayerManager& rig = h.switchOn();
    engine::SceneObject& hud = h.world.createObject("HUD");
    // The HUD object stays inactive in this test, so both access points to it are filled by hand
    // below.
    hud.setActive(false);
    UIManager& ui = hud.addComponent<UIManager>();
    UIManager::instance = &ui;
    HudHooks::hud = &ui;
    engine::SceneObject& gauge = h.world.createObject("FuelGauge");
    gauge.setActive(false);
    ui.FuleImage = gauge.ref();

    rig.ActiveFuleSystem();
    EXPECT_TRUE(h.car->useFuelConsumption);
    EXPECT_TRUE(gauge.activeSelf());
}

TEST(PlayerManagerEvents, RemoveDustEffectFadesTheDirtySetBackToClean) {
    RigWorld h;
    // Starts the materials at rust 1 and dirt 0.9, which gives the fade its full way to go.
    h.rig->IsDirtAlready = true;
    PlayerManager& rig = h.switchOn();
    rig.RemoveDustEffect();
    h.seconds(2);
    for (int i = 0; i < 3; ++i) {
        // The mirror image of the build-up: rust stops only after passing 0 and so ends below it,
        // while dirt ends exactly at 0.1.
        EXPECT_LT(rust(rig.DirtyBodyMatrials[i]), 0) << i;
        EXPECT_FLOAT_EQ(dirt(rig.DirtyBodyMatrials[i]), 0.1f) << i;
    }
}

}  // namespace
