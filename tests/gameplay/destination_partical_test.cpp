// Destination markers: the player on foot reaching the car, the player's car, another vehicle, and
// what does not count as an arrival.
#include "gameplay/destination_partical.hpp"

#include <gtest/gtest.h>

#include "tests/gameplay/guide_fixture.hpp"

namespace {

// Brings colliders to a destination marker and checks which arrival cases run, in what order and
// with what effect. The marker logs a line for a contact and one more for a step it takes, so the
// list of "OTE_" lines shows both the path and its order. The car and other-vehicle cases lead to
// the end cut-scene, while the on-foot case stops the character, gets it into the car and switches
// the marker off. OnFootMarkerTest adds the flag and the button state that the last case needs.
class MarkerTest : public ::testing::Test {
protected:
    MarkerTest() {
        marker = &h.zone<DestinationPartical>("Marker");
        for (const char* name : {"Particals", "ChildObj", "InnerPartical"})
            parts.push_back(&h.world.createObject(name, &marker->object()));
        // Particals starts off and the other two start on, so that each change made by an arrival
        // shows: the car case turns all three round, the other-vehicle case only hides
        // InnerPartical.
        parts[0]->setActive(false);
        marker->Particals = parts[0]->ref();
        marker->ChildObj = parts[1]->ref();
        marker->InnerPartical = parts[2]->ref();
        engine::SceneObject& cut = h.world.createObject("EndCutCam");
        cut.setActive(false);
        endCut = &cut.addComponent<engine::TimelinePlayer>();
        endCut->duration = 10;
        h.levelRecord().IsAvailEndCutCam = true;
        h.levelRecord().EndCutCam = endCut;
        h.levelRecord().ActiveNextControllerIndex = ControlMode::PlayerCar;
    }
    // The end sequence switches this object on 1.5 s after it begins, so this is still false right
    // after an arrival. Tests run about 1.55 s before asking.
    bool endCutSceneRunning() const { return endCut->object().activeSelf(); }

    // Holds the world in which the objects below live. The pointers do not own what they point to
    // and are filled in the constructor body, once this member exists.
    guidetest::GuideWorld h;
    DestinationPartical* marker = nullptr;
    std::vector<engine::SceneObject*> parts;  // Particals, ChildObj, InnerPartical
    engine::TimelinePlayer* endCut = nullptr;
};

// The car is stopped and made kinematic within the contact itself, before time moves on. The panel
// needs a moment to shrink, hence 0.35 s, and a further 1.2 s takes the total to 1.55 s, just past
// the wait of the end sequence.
TEST_F(MarkerTest, CarArrivalStopsTheCarHidesItsControlsAndStartsTheEndCutScene) {
    marker->isCar = true;
    h.car->speed = 40;
    h.reach(*h.carObject, *marker);
    EXPECT_EQ(h.lines("OTE_"), (std::vector<std::string>{"OTE_Kon_Car", "OTE_2 Car"}));
    EXPECT_TRUE(parts[0]->activeSelf());
    EXPECT_FALSE(parts[1]->activeSelf());
    EXPECT_FALSE(parts[2]->activeSelf());
    EXPECT_FALSE(h.car->canControl);
    EXPECT_EQ(h.car->speed, 0);
    EXPECT_TRUE(h.car->rigidBody().isKinematic);
    // The end cut-scene routine sets this flag as soon as it starts, so it can be checked before
    // the timeline is visible.
    EXPECT_TRUE(h.level->LevelCompleteSkipReward) << "the end cut-scene routine runs";

    h.seconds(0.35);
    EXPECT_FLOAT_EQ(h.scaleOf(h.vehPanel), 0);
    h.seconds(1.2);
    EXPECT_TRUE(endCutSceneRunning());
    EXPECT_TRUE(marker->object().activeSelf()) << "the car case leaves the marker on";
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(MarkerTest, OtherVehicleArrivalHidesTheOnFootControlsAndStartsTheEndCutScene) {
    marker->isOtherVahicle = true;
    // Set to full size first, so that reaching zero shows the panel was really shrunk by the
    // arrival.
    h.tpsPanel->transform().setLocalScale({1, 1, 1});
    h.reach(*h.carObject, *marker);
    EXPECT_EQ(h.lines("OTE_"), (std::vector<std::string>{"OTE_Kon_Car", "OTE_2 Other"}));
    EXPECT_TRUE(h.car->canControl) << "another vehicle is not stopped";
    EXPECT_FALSE(parts[0]->activeSelf());
    EXPECT_TRUE(parts[1]->activeSelf());
    EXPECT_FALSE(parts[2]->activeSelf());
    h.seconds(0.55);
    EXPECT_FLOAT_EQ(h.scaleOf(h.tpsPanel), 0);
    h.seconds(1);
    EXPECT_TRUE(endCutSceneRunning());
    EXPECT_TRUE(marker->object().activeSelf());
}

// All three cases are switched on, which leaves the tag as the reason for refusal. The contact
// line is written before the tag is looked at, so it appears even for a collider that is then
// ignored.
TEST_F(MarkerTest, OnlyCollidersTaggedPlayerArrive) {
    marker->isCar = true;
    marker->isOtherVahicle = true;
    marker->isTPS = true;
    h.carObject->setTag("Untagged");
    h.reach(*h.carObject, *marker);
    EXPECT_EQ(h.lines("OTE_"), std::vector<std::string>{"OTE_Kon_Car"});
    EXPECT_TRUE(h.car->canControl);
    EXPECT_TRUE(parts[2]->activeSelf());
    EXPECT_FALSE(h.level->LevelCompleteSkipReward);
}

// The car case looks at the tag and not at which object arrived, while the on-foot case also asks
// that it be the player's character. The second half uses a fresh world because the first arrival
// has already started an end sequence in this one.
TEST_F(MarkerTest, CarMarkerTakesAnyPlayerTaggedColliderAndFootMarkerOnlyTheCharacter) {
    marker->isCar = true;
    h.reach(*h.player, *marker);  // the character is tagged "Player" too: a car marker takes it as the car
    EXPECT_EQ(h.lines("OTE_2"), std::vector<std::string>{"OTE_2 Car"});

    guidetest::GuideWorld other;
    auto& footMarker = other.zone<DestinationPartical>("FootMarker");
    footMarker.isTPS = true;
    other.reach(*other.carObject, footMarker);
    EXPECT_EQ(other.lines("OTE_"), std::vector<std::string>{"OTE_Kon_Car"});
    EXPECT_TRUE(footMarker.object().activeSelf());
}

// The cases are tested one after another and do not exclude each other, so a marker with two flags
// runs both, the car case first.
TEST_F(MarkerTest, SeveralFlagsRunEveryMatchingCaseInOrder) {
    marker->isCar = true;
    marker->isOtherVahicle = true;
    h.reach(*h.carObject, *marker);
    EXPECT_EQ(h.lines("OTE_"), (std::vector<std::string>{"OTE_Kon_Car", "OTE_2 Car", "OTE_2 Other"}));
}

// ---- On foot ----------------------------------------------------------------------------------------

class OnFootMarkerTest : public MarkerTest {
protected:
    // The button is switched on so that the test can see the arrival hide it.
    OnFootMarkerTest() {
        marker->isTPS = true;
        h.levelRecord().NextDetinationIndex = 1;  // the plain get-in button is the one in use
        h.ui->EnterCarBtn->setActive(true);
    }
    // A vehicle rig on the character's own object, naming the car's driver door.
    PlayerManager& rigOnCharacter() {
        // The door is named but nothing is handed to the controller here; that happens when the
        // marker finds the rig on the arriving character.
        PlayerManager& rig = h.player->addComponent<PlayerManager>();
        rig.DoorSetting = h.door;
        return rig;
    }
    // The marker's own steps (the controller logs its own lines in between).
    const std::vector<std::string> sequence{"OTE_2 TPS", "OTE_2 Stop", "OTE_2 Enter", "OTE_2 Off"};
};

// There is no rig here, so the controller must know the door beforehand. Getting in begins inside
// the contact: the door is already marked as used although no further time has been run by the
// test.
TEST_F(OnFootMarkerTest, CharacterStopsGetsInAndTheMarkerSwitchesOff) {
    h.level->CarEnterpoint = h.door;
    h.reach(*h.player, *marker);
    EXPECT_TRUE(h.logged("OTE_Kon_Player_Gang"));
    EXPECT_EQ(h.lines("OTE_2"), sequence);
    EXPECT_FALSE(marker->object().activeSelf());
    EXPECT_FALSE(h.ui->EnterCarBtn->activeSelf());
    EXPECT_FALSE(h.level->vTP_C->enabled()) << "the character stopped walking";
    EXPECT_TRUE(h.level->EnterCarCheck);
    EXPECT_TRUE(h.door->isPlayerEnterTheCar) << "the door entry seats the character";
    EXPECT_TRUE(h.errors().empty());
}

// CarEnterpoint is left empty, so the door found there afterwards can only have come through the
// rig.
TEST_F(OnFootMarkerTest, RigOnTheCharacterHandsOverItsUnusedDoor) {
    rigOnCharacter();
    h.reach(*h.player, *marker);
    EXPECT_EQ(h.level->CarEnterpoint.get(), h.door);
    EXPECT_TRUE(h.door->isPlayerEnterTheCar);
    EXPECT_EQ(h.lines("OTE_2"), sequence);
}

// Either condition alone is enough to withhold the door. The marker goes through its steps and
// switches off all the same, but with no door known the character does not get in.
TEST_F(OnFootMarkerTest, UsedDoorOrTheFadeVariantIsNotHandedOver) {
    struct Case {
        const char* name;
        bool doorUsed, fade;
    };
    // Each case changes one condition and leaves the other in the state that would allow the
    // hand-over. A new world is built each time because an arrival switches its marker off.
    for (const Case c : {Case{"used door", true, false}, Case{"fade variant", false, true}}) {
        guidetest::GuideWorld w;
        auto& m = w.zone<DestinationPartical>("Marker");
        m.isTPS = true;
        PlayerManager& rig = w.player->addComponent<PlayerManager>();
        rig.DoorSetting = w.door;
        rig.isSittingCarFadeSystem = c.fade;
        w.door->isPlayerEnterTheCar = c.doorUsed;
        w.reach(*w.player, m);
        EXPECT_FALSE(w.level->CarEnterpoint) << c.name;
        EXPECT_FALSE(w.level->EnterCarCheck) << c.name << ": no door, no getting in";
        EXPECT_FALSE(m.object().activeSelf()) << c.name;
    }
}

// The walker has the tag and a collider of its own, so it passes the checks a vehicle would. It is
// turned away for not being the player's character: the contact is logged, no step follows, and
// the marker stays on for the real player.
TEST_F(OnFootMarkerTest, SomeoneElseOnFootIsNotThePlayer) {
    engine::SceneObject& walker = h.world.createObject("Walker");
    walker.setTag("Player");
    walker.addComponent<engine::CapsuleCollider>();
    walker.addComponent<engine::RigidBody>().isKinematic = true;
    h.reach(walker, *marker);
    EXPECT_EQ(h.lines("OTE_"), std::vector<std::string>{"OTE_Kon_Walker"});
    EXPECT_TRUE(marker->object().activeSelf());
}

}  // namespace
