// One mode-0 level from scene start to the level-complete panel through the controller's own
// operations: objective, start cut-scene, getting in, the target chain and the end cut-scene.
#include <gtest/gtest.h>

#include "core/preference_keys.hpp"
#include "tests/gameplay/fixture.hpp"

namespace {

TEST(LevelFlow, FromTheObjectiveToTheLevelCompletePanel) {
    gameplaytest::LevelWorld w;
    GamePlayHandler& c = w.controller();
    w.world.prefs().setInt(PrefKeys::TotalCoins, 100);
    w.startLevel();
    w.ui->StartTimer();
    EXPECT_TRUE(w.ui->ObjectivePanel->activeSelf());
    w.seconds(2);
    w.dismissObjective();
    w.seconds(7);  // the start cut-scene plays out; the on-foot controls come
    EXPECT_FALSE(w.ui->isCurrentCarControls);
    EXPECT_TRUE(w.targets[0]->activeSelf());

    // At the car: the marker stops the character, hands over the door and gets it in.
    c.CarEnterpoint = w.door;
    c.Btn_Player_Stop();
    c.playerEnter();
    w.seconds(5);
    EXPECT_EQ(c.CurrentPlayerCar.get(), w.playerCar);
    EXPECT_TRUE(w.ui->isCurrentCarControls);
    EXPECT_TRUE(w.targets[1]->activeSelf());

    c.SetDestinationNextTargetOnMap();  // the check-point at the second target
    EXPECT_TRUE(w.targets[2]->activeSelf());
    EXPECT_FALSE(w.timer->StopTimer);

    // The final marker: the car stops and the end cut-scene runs.
    c.StopCar();
    c.LevelEndCutCam();
    EXPECT_TRUE(w.timer->StopTimer);
    w.seconds(5.5);
    EXPECT_TRUE(w.ui->IsLevelCompleted);
    w.seconds(3.5);
    EXPECT_EQ(w.world.prefs().getInt(PrefKeys::TotalCoins, 0), 150);
    EXPECT_EQ(w.progress->CurrentLevelSelection(), 1);
    EXPECT_TRUE(w.ui->LevelCompeletPanel->activeSelf());
    EXPECT_FALSE(w.record().CurrentLevel->activeSelf());
    EXPECT_FALSE(w.playerCar->object().activeSelf());
    EXPECT_FALSE(c.Environment->activeSelf());
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

}  // namespace
