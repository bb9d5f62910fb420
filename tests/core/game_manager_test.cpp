/*
 * Checks the game-wide manager in a simulated world: the coin balance kept in the world's
 * preferences, the level to continue at, survival of scene loads and the internet check. Adding
 * the component starts the manager, so stored values have to be written before start() is called.
 * The fixture gives each test a new world, so no balance carries over.
 */
#include "core/game_manager.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "core/preference_keys.hpp"
#include "engine/runtime/world.hpp"

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerGameManagerTypes(); }
    GameManager& start() { return world.createObject("GameManager").addComponent<GameManager>(); }
    engine::World world;
};

// The -5 row shows that the grant tests for equality with zero, not for a balance of zero or less.
// A missing balance and a stored 0 both become 100.
TEST_F(GameManagerTest, StartingGrantAppliesOnlyToABalanceOfExactlyZero) {
    struct Case {
        bool stored;
        int before, after;
    };
    for (const Case c : {Case{false, 0, 100}, Case{true, 0, 100}, Case{true, 1, 1}, Case{true, -5, -5}}) {
        engine::World w;
        if (c.stored) w.prefs().setInt(PrefKeys::TotalCoins, c.before);
        auto& gm = w.createObject("GameManager").addComponent<GameManager>();
        EXPECT_EQ(gm.Coins(), c.after) << "stored " << c.stored << " balance " << c.before;
    }
}

TEST_F(GameManagerTest, ContinuesAtTheUnlockedLevelTwoSecondsAfterLaunchAndKeepsTheScreenOn) {
    world.prefs().setInt(PrefKeys::TotalLevelUnlock, 4);
    GameManager& gm = start();
    EXPECT_EQ(GameManager::instance.get(), &gm);
    EXPECT_TRUE(world.device().screenAlwaysOn());
    // At 1.9 s the level is still 0; by 2.1 s the stored unlock value 4 has been taken over.
    world.advanceSeconds(1.9);
    EXPECT_EQ(gm.CurrentLevel, 0);
    world.advanceSeconds(0.2);
    EXPECT_EQ(gm.CurrentLevel, 4);
}

TEST_F(GameManagerTest, SurvivesSceneLoadsAndLoadsByName) {
    world.scenes().add({"MainMenu", 1, [] { return [](engine::World& w) { w.createObject("menu"); }; }});
    start().LoadScene("MainMenu");
    // The checks wait for a step so that the requested load can take place.
    world.step();
    EXPECT_EQ(world.activeSceneName(), "MainMenu");
    ASSERT_TRUE(GameManager::instance);
    EXPECT_NE(world.find("GameManager"), nullptr);
}

TEST_F(GameManagerTest, CoinArithmeticSaturatesAndInternetFollowsTheDevice) {
    GameManager& gm = start();
    gm.setCoins(std::numeric_limits<int>::max() - 10);
    // The plain sum would exceed the int maximum by 40, so the balance must stop at the maximum
    // and not wrap to a negative one.
    gm.addCoins(50);
    EXPECT_EQ(gm.Coins(), std::numeric_limits<int>::max());
    EXPECT_TRUE(gm.checkInternet());
    std::string error;
    ASSERT_TRUE(world.device().setOverride("online", "none", error)) << error;
    EXPECT_FALSE(gm.checkInternet());
}

// Readers that run without a manager (the HUD of a gameplay scene started on its own) see the same
// balance as the manager's own property: absent reads 0, a write by the manager reads back.
TEST_F(GameManagerTest, TheStoredBalanceReadsTheSameWithOrWithoutAManager) {
    // Read before a manager exists, since starting one on a zero balance would grant 100. With 35
    // stored there is no grant, so 35 + 15 gives 50.
    EXPECT_EQ(GameManager::StoredCoins(world.prefs()), 0);
    world.prefs().setInt(PrefKeys::TotalCoins, 35);
    EXPECT_EQ(GameManager::StoredCoins(world.prefs()), 35);
    GameManager& gm = start();
    gm.addCoins(15);
    EXPECT_EQ(GameManager::StoredCoins(world.prefs()), 50);
    EXPECT_EQ(gm.Coins(), 50);
}

}  // namespace
