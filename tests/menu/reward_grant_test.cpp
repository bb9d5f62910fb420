// A rewarded video that grants what the scene binds: asked for, loaded, shown after the load step's
// wait (also when its object was switched off meanwhile), and granting only once watched.
#include "menu/reward_grant.hpp"

#include <gtest/gtest.h>

#include "tests/menu/menu_world.hpp"

namespace {

class RewardGrantTest : public ::testing::Test {
protected:
    menutest::MenuWorld scene{{"menu/stand_ins.json", "menu/reward_grant.json"}};
    hudtest::FakeAdManager& ads = scene.component<hudtest::FakeAdManager>("adManager");
    RewardGrant& grant = scene.component<RewardGrant>("grant");

    void SetUp() override {
        ads.object().setActive(true);
        ads.plugIn();
    }
};

TEST_F(RewardGrantTest, TheVideoComesAfterTheLoadWaitAndGrantsOnceWatched) {
    grant.Ask();
    EXPECT_EQ(ads.loads, 1);
    scene.seconds(5.9);
    EXPECT_FALSE(ads.pendingReward);
    scene.byId("grant").setActive(false);  // the panel that asked went away
    scene.seconds(0.2);
    ASSERT_TRUE(ads.pendingReward);
    EXPECT_EQ(scene.text("mark"), "");
    EXPECT_TRUE(ads.earn());
    EXPECT_EQ(scene.text("mark"), "granted");
    EXPECT_TRUE(scene.errors().empty());
}

TEST_F(RewardGrantTest, AVideoNotWatchedGrantsNothing) {
    grant.Ask();
    scene.seconds(6.1);
    ASSERT_TRUE(ads.pendingReward);
    ads.pendingReward = nullptr;  // closed early: the manager drops the reward
    scene.seconds(1);
    EXPECT_EQ(scene.text("mark"), "");
}

}  // namespace
