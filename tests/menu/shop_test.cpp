// The coin shop: the daily reset by day of the month, the packs and their videos, the free claim, the
// 350 and 3,000 coin offers and the result panel.
#include <gtest/gtest.h>

#include "tests/menu/menu_world.hpp"

namespace {

using menutest::MenuScene;

// A device whose shop was last reset on `day` with pack 3 claimed and two videos toward pack 4, opened
// on `today`.
std::function<void(engine::World&)> shopLeft(int day, engine::LocalDateTime today) {
    // Copies both arguments into the returned function, since the scene calls it after shopLeft
    // has returned. Pack 3's claim is stored twice over, as the one-time flag and as a full count
    // of 3 under its coin key, so a reset has to clear both.
    return [=](engine::World& w) {
        w.prefs().setInt("TodayDate", day);
        w.prefs().setInt("ShopPackOneTime3", 1);
        w.prefs().setInt("coins4500check", 3);
        w.prefs().setInt("coins6500check", 2);
        w.device().overrideLocalDateTime(today);
    };
}

// With nothing stored, the shop takes the scene's own day, 5, as its last reset. A pack's number
// is also the count of videos it needs, so pack 4 reads "0/4" and pack 0 reads "0/0".
TEST(Shop, FirstVisitStoresTheDayAndShowsEmptyCounts) {
    MenuScene w;
    EXPECT_EQ(w.pref("TodayDate"), 5);
    EXPECT_EQ(w.menu().Today, 5);
    for (int pack = 0; pack < 8; ++pack) {
        EXPECT_EQ(w.pref("ShopPackOneTime" + std::to_string(pack)), 0);
        EXPECT_EQ(w.text("pack" + std::to_string(pack) + "/count"), "0/" + std::to_string(pack));
        EXPECT_FALSE(w.shown("pack" + std::to_string(pack) + "/claimed"));
    }
}

// The stored 4 differs from the device's 5, so the claim flags and the video counts are both
// cleared before the labels are drawn.
TEST(Shop, ANewDayResetsEveryPack) {
    MenuScene w(shopLeft(4, {2024, 3, 5, 9, 0, 0}));
    EXPECT_EQ(w.pref("TodayDate"), 5);
    EXPECT_EQ(w.pref("ShopPackOneTime3"), 0);
    EXPECT_EQ(w.pref("coins6500check"), 0);
    EXPECT_FALSE(w.shown("pack3/claimed"));
    EXPECT_EQ(w.text("pack4/count"), "0/4");
}

// Only the day number is compared, not month or year: 5 stored in March equals 5 April, so the
// claim and the partial count both survive.
TEST(Shop, TheSameDayNumberAMonthLaterResetsNothing) {
    MenuScene w(shopLeft(5, {2024, 4, 5, 9, 0, 0}));
    EXPECT_EQ(w.pref("ShopPackOneTime3"), 1);
    EXPECT_EQ(w.pref("coins6500check"), 2);
    EXPECT_TRUE(w.shown("pack3/claimed"));
    EXPECT_EQ(w.text("pack3/count"), "3/3");
    EXPECT_EQ(w.text("pack4/count"), "2/4");
    // The slider holds the raw number of videos watched, not a fraction of the four needed.
    EXPECT_EQ(w.component<engine::Slider>("pack4/slider").value(), 2);
}

// Each pass earns one video: with 3 remaining the stored count becomes 1, with 2 it becomes 2,
// with 1 it becomes 3. Coins are paid only by the fourth.
TEST(Shop, PackFourCountsThreeVideosThenGrantsOnTheFourth) {
    MenuScene w;
    auto& ads = w.withAdManager();
    for (const int remaining : {3, 2, 1}) {
        w.press("pack4");
        // The reward becomes pending only once the load wait is over, so earn() has nothing to pay
        // before these 6 s have run.
        w.seconds(6);
        ASSERT_TRUE(ads.earn()) << remaining;
        EXPECT_TRUE(w.shown("congPanel"));
        EXPECT_EQ(w.text("congText"),
                  "you have remaining " + std::to_string(remaining) + " watch vdieo to win 6500 coins");
        EXPECT_TRUE(w.shown("congSkip"));
        EXPECT_TRUE(w.shown("congContinue"));
        EXPECT_EQ(w.pref("coins6500check"), 4 - remaining);
        // The stored count moves at once with the reward, but the label is redrawn by a later
        // refresh, hence the extra second before reading it.
        w.seconds(1);
        EXPECT_EQ(w.text("pack4/count"), std::to_string(4 - remaining) + "/4");
        w.press("congSkip");
    }
    // Three presses made three loads, so skipping the panel asked for no video of its own.
    EXPECT_EQ(ads.loads, 3);
    w.press("pack4");
    w.seconds(6);
    ASSERT_TRUE(ads.earn());
    EXPECT_EQ(w.pref("TotalCoins"), 100 + 6500);
    EXPECT_EQ(w.text("coinsMain"), "6600");
    EXPECT_EQ(w.text("congText"), "you have won 6500 coins");
    // Unlike the "remaining" message, the won message offers no choice, which is why it has to
    // close without a press.
    EXPECT_FALSE(w.shown("congSkip"));
    EXPECT_FALSE(w.shown("congContinue"));
    EXPECT_EQ(w.pref("ShopPackOneTime4"), 1);
    EXPECT_EQ(w.pref("coins6500check"), 4);
    w.seconds(1);
    EXPECT_TRUE(w.shown("pack4/claimed"));
    EXPECT_EQ(w.text("pack4/count"), "4/4");
    // Together with the second already waited, this makes 4 s since the reward.
    w.seconds(3);
    EXPECT_FALSE(w.shown("congPanel"));  // the won message closes by itself after 4 s
    // Complete: its button asks for nothing until the next reset.
    w.press("pack4");
    // Longer than the 6 s load wait, so a video wrongly asked for would have become pending by
    // now.
    w.seconds(7);
    EXPECT_EQ(ads.loads, 4);
    EXPECT_FALSE(ads.earn());
}

TEST(Shop, AClaimedPackIgnoresItsButton) {
    MenuScene w([](engine::World& world) {
        // Must equal the scene's day. Any other number would trigger the daily reset and wipe the
        // claim set up below.
        world.prefs().setInt("TodayDate", 5);
        world.prefs().setInt("coins1500check", 1);
        world.prefs().setInt("ShopPackOneTime1", 1);
    });
    auto& ads = w.withAdManager();
    w.press("pack1");
    w.seconds(7);
    EXPECT_EQ(ads.loads, 0);
    EXPECT_FALSE(ads.earn());
    EXPECT_EQ(w.pref("TotalCoins"), 100);
}

// Pack 1 needs a single video, so its first reward is also its last: the count reaches 1 and 100 +
// 1500 coins gives 1600 with no "remaining" message between.
TEST(Shop, PackOneGrantsOnItsOneVideo) {
    MenuScene w;
    auto& ads = w.withAdManager();
    w.press("pack1");
    w.seconds(6);
    ASSERT_TRUE(ads.earn());
    EXPECT_EQ(w.pref("TotalCoins"), 1600);
    EXPECT_EQ(w.pref("coins1500check"), 1);
    EXPECT_EQ(w.component<engine::Slider>("pack1/slider").value(), 1);
    EXPECT_EQ(w.text("congText"), "you have won 1500 coins");
    EXPECT_EQ(w.pref("ShopPackOneTime1"), 1);
}

// The free claim sets pack 0's one-time flag. That flag blocks both a second claim, leaving the
// total at 600, and pack 0's video, which is never loaded.
TEST(Shop, TheFreeClaimAndPackZerosVideoShareOneCount) {
    MenuScene w;
    auto& ads = w.withAdManager();
    w.press("freeCoins");
    EXPECT_EQ(w.pref("TotalCoins"), 600);
    EXPECT_EQ(w.text("congText"), "you have won 500 coins");
    EXPECT_EQ(w.pref("ShopPackOneTime0"), 1);
    EXPECT_FALSE(w.shown("pack0/claimed"));  // the overlay comes with the next refresh
    w.press("freeCoins");
    EXPECT_EQ(w.pref("TotalCoins"), 600);
    w.press("pack0");
    w.seconds(7);
    EXPECT_EQ(ads.loads, 0);
}

TEST(Shop, NoRewardChangesNothingAndTheNextVideoGoesToTheSamePack) {
    MenuScene w;
    auto& ads = w.withAdManager();
    w.press("pack2");
    w.seconds(6);
    ads.pendingReward = nullptr;  // the player closed the video early
    w.seconds(2);
    // The count moves only when a reward is earned, so a video closed early costs the player
    // nothing and leaves no trace.
    EXPECT_EQ(w.pref("coins2500check"), 0);
    EXPECT_FALSE(w.shown("congPanel"));
    // This call names no pack. The 2500 in the message below shows that the choice made by the
    // pack2 press is still remembered after the unrewarded video.
    w.menu().OnClickRewaededADShop_2();
    w.seconds(6);
    ASSERT_TRUE(ads.earn());
    EXPECT_EQ(w.text("congText"), "you have remaining 1 watch vdieo to win 2500 coins");
    w.press("congContinue");  // another video toward the same pack, without the completion test
    w.seconds(6);
    ASSERT_TRUE(ads.earn());
    EXPECT_EQ(w.text("congText"), "you have won 2500 coins");
    EXPECT_EQ(w.pref("TotalCoins"), 2600);
}

// This offer has no count: one video pays 350 on top of the starting 100, and the result goes to
// the notification rather than the pack panel.
TEST(Shop, TheThreeHundredFiftyCoinVideo) {
    MenuScene w;
    auto& ads = w.withAdManager();
    w.press("coins350");
    // The press starts the wait at 6 s. At 5.9 s earn() still returns false because no reward is
    // pending, and the last 0.1 s makes it available.
    EXPECT_EQ(w.menu().Timer_xXx, 6);
    w.seconds(5.9);
    EXPECT_FALSE(ads.earn());
    w.seconds(0.1);
    ASSERT_TRUE(ads.earn());
    EXPECT_EQ(w.pref("TotalCoins"), 450);
    EXPECT_EQ(w.text("coinsShop"), "450");
    EXPECT_TRUE(w.shown("notification"));
    EXPECT_EQ(w.text("notificationText"), "you have won 350 coins");
}

TEST(Shop, ThreeThousandCoinGrantAndAnUnknownPackValue) {
    MenuScene w;
    w.menu().Chk_Coins();
    EXPECT_EQ(w.pref("TotalCoins"), 3100);
    EXPECT_EQ(w.text("coinsMain"), "3100");
    w.menu().Chk_CoinsA();
    EXPECT_EQ(w.pref("TotalCoins"), 3450);
    // A key that matches no pack falls through without effect: the total stays at 100 + 3000 + 350
    // = 3450 and no panel opens.
    w.menu().RewadValue = "coins99";
    w.menu().number_xXx = 1;
    w.menu().Chk_Coinss();
    EXPECT_EQ(w.pref("TotalCoins"), 3450);
    EXPECT_FALSE(w.shown("congPanel"));
}

TEST(Shop, WithoutAProgressStoreCountsAndMessagesStillChange) {
    MenuScene w;
    auto& ads = w.withAdManager();
    // Cleared only after the scene is up, so it is the reward that runs without the store. The
    // count and the message go on working, while the coin total stays at 100.
    GameManager::instance = {};
    w.press("pack3");
    w.seconds(6);
    ASSERT_TRUE(ads.earn());
    EXPECT_EQ(w.pref("coins4500check"), 1);
    EXPECT_EQ(w.text("congText"), "you have remaining 2 watch vdieo to win 4500 coins");
    EXPECT_EQ(w.pref("TotalCoins"), 100);
}

}  // namespace
