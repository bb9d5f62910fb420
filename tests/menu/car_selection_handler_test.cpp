/*
 * Drives the garage menu through its button handlers and checks what the player sees, what is
 * stored in the preferences and what reaches the progress store. Each test builds its own
 * GarageWorld, so no stored value carries over to another. The usual path is to write preferences,
 * call open(), enter the customize view, pick a tab (0 paints, 1 rims), preview an entry, then
 * buy, earn or save it. A preview changes only the car on show; the selection and the stored
 * values change in separate steps, and many checks here guard that difference.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/menu/garage_fixture.hpp"

using menutest::GarageWorld;

namespace {

TEST(CarSelectionHandler, OpeningTheGarageShowsItsMainViewAndHandsOverTheSelectedRim) {
    GarageWorld g;
    // Written after the constructor because loading the scene has already stored 0 under this key
    // for a new car. open() then picks up the new value.
    g.world.prefs().setInt("UnlockRim1Tiger", 1);  // bought earlier
    g.world.prefs().setInt("SelectedRimIndexTiger", 1);
    g.open();
    EXPECT_TRUE(g.shown("mainPanel"));
    EXPECT_FALSE(g.shown("customizePanel"));
    EXPECT_TRUE(g.shown("play"));
    EXPECT_TRUE(g.shown("select"));
    EXPECT_FLOAT_EQ(g.component<engine::CameraBlender>("mainCamera").defaultBlendTime, 2.5f);
    EXPECT_TRUE(g.shown("tigerRim1"));
    EXPECT_EQ(g.progress->CurrentRimIndex, 1);
    EXPECT_EQ(g.garage->RimIndexUnlock, 1);
}

TEST(CarSelectionHandler, PlayHandsOverTheSelectedRimNotThePreviewedOne) {
    GarageWorld g;
    g.world.prefs().setInt("UnlockRim1Tiger", 1);
    g.world.prefs().setInt("SelectedRimIndexTiger", 1);
    g.open();
    g.garage->onClickCustomizeCarBtn();
    g.garage->onclickCustomizeOpentionSelect(1);
    // Rim 2 is still locked here, yet it can be previewed. The car now wears rim 2 while its
    // selected rim stays 1, which is the difference the checks below rely on.
    g.garage->ChangeCarWheels(2);
    EXPECT_TRUE(g.shown("tigerRim2"));
    // What Play stores in the progress store: the selected rim of the car on show.
    EXPECT_EQ(g.garage->carDetailAt(g.garage->currentCarIndex).SelectedRimIndex, 1);
    EXPECT_EQ(g.progress->CurrentRimIndex, 1);
    // Closing the save question keeps the previews and stores nothing, until the garage is set up
    // again.
    g.garage->ChangeCarPaint(3);
    g.garage->OnClickSaveChangesPanelShow();
    g.garage->OnClickResetValues();
    EXPECT_FALSE(g.shown("popup"));
    EXPECT_TRUE(g.shown("tigerRim2"));
    EXPECT_EQ(g.paint(*g.tiger), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(g.tiger->SelectedRimIndex, 1);
    EXPECT_EQ(g.progress->CurrentRimIndex, 1);
    // Setting the garage up again puts the selected paint back. Nothing was saved, so the blue
    // preview (paint 3) gives way to white (paint 0).
    g.garage->SetStartSetting();
    EXPECT_EQ(g.paint(*g.tiger), (engine::Color{1, 1, 1, 1}));
}

// The number is the entry's index padded to two digits, so 7 reads "07". Entry 0 is unlocked from
// the start on a new car, so its buy control stays hidden and its text is not touched.
TEST(CarSelectionHandler, TheBuyControlShowsTheNumberOfALockedEntry) {
    struct Case {
        bool rims;
        int index;
        bool buyShown;
        const char* number;  // nullptr: the text is left as it was
    };
    const Case cases[] = {
        {false, 7, true, "07"}, {false, 3, true, "03"},    {false, 0, false, nullptr},
        {true, 2, true, "02"},  {true, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        GarageWorld g;
        g.open();
        g.garage->onClickCustomizeCarBtn();
        const std::string button = c.rims ? "buyRim" : "buyPaint";
        // A marker text, so that a case with no number can tell "left alone" from "written again".
        g.component<engine::Text>(button).setText("before");
        if (c.rims) {
            g.garage->onclickCustomizeOpentionSelect(1);
            g.garage->ChangeCarWheels(c.index);
        } else {
            g.garage->ChangeCarPaint(c.index);
        }
        EXPECT_EQ(g.object(button).activeSelf(), c.buyShown) << button << " " << c.index;
        EXPECT_EQ(g.text(button), c.number ? c.number : "before") << button << " " << c.index;
    }
}

// In this scene entry 1 costs 250 and entry 2 is free, for paints and rims alike. A balance of 250
// therefore buys entry 1, while 249 brings up the notice instead.
TEST(CarSelectionHandler, BuyingNeedsTheBalanceToReachThePriceAndTakesNothing) {
    struct Case {
        bool rims;
        int index;
        int balance;
        bool unlocked;
    };
    const Case cases[] = {
        {false, 1, 250, true},   // exactly the price
        {false, 1, 249, false},  // one short
        {false, 2, 0, true},     // a free paint with no coins
        {true, 1, 250, true},   {true, 1, 100, false}, {true, 2, 0, true},
    };
    for (const Case& c : cases) {
        GarageWorld g;
        // Stored before open(), so the balance is in place before the garage is first switched on.
        g.world.prefs().setInt("TotalCoins", c.balance);
        g.open();
        g.garage->onClickCustomizeCarBtn();
        const std::string what =
            (c.rims ? "rim " : "paint ") + std::to_string(c.index) + " with " + std::to_string(c.balance);
        if (c.rims) {
            g.garage->onclickCustomizeOpentionSelect(1);
            g.garage->ChangeCarWheels(c.index);
            g.garage->OnClickRimBuybtn();
        } else {
            g.garage->ChangeCarPaint(c.index);
            g.garage->OnClickColorBuybtn();
        }
        const std::string key = (c.rims ? "UnlockRim" : "UnlockColor") + std::to_string(c.index) + "Tiger";
        const std::string lock = (c.rims ? "rimLock" : "paintLock") + std::to_string(c.index);
        // A refused purchase leaves the 0 stored when the car was first met; -1 would mean that
        // the key is missing.
        EXPECT_EQ(g.pref(key), c.unlocked ? 1 : 0) << what;
        EXPECT_EQ(c.rims ? g.tiger->isRimUnlock(c.index) : g.tiger->iscolorUnlock(c.index), c.unlocked) << what;
        EXPECT_EQ(g.object(lock).activeSelf(), !c.unlocked) << what;
        EXPECT_EQ(g.object(c.rims ? "buyRim" : "buyPaint").activeSelf(), !c.unlocked) << what;
        EXPECT_EQ(g.pref("TotalCoins"), c.balance) << what;
        EXPECT_EQ(g.shown("popup"), !c.unlocked) << what;
        if (!c.unlocked) {
            EXPECT_EQ(g.text("popupMessage"), "You have insufficient coins.");
            EXPECT_TRUE(g.shown("popupMessage"));
            EXPECT_FALSE(g.object("popupQuestion").activeSelf());
            // The notice stays for about four seconds: still up after 3.95 s and gone by 4.05 s.
            // Its message child is switched off with it, so a later popup does not start with old
            // text showing.
            g.advance(3.95);
            EXPECT_TRUE(g.shown("popup")) << what;
            g.advance(0.1);
            EXPECT_FALSE(g.shown("popup")) << what;
            EXPECT_FALSE(g.object("popupMessage").activeSelf());
        }
    }
}

TEST(CarSelectionHandler, TheRimsTabRewardUnlocksThePreviewedRim) {
    GarageWorld g;
    g.open();
    g.garage->onClickCustomizeCarBtn();
    g.garage->onclickCustomizeOpentionSelect(1);
    g.garage->ChangeCarWheels(1);
    // The open tab decides what the reward unlocks, not the latest preview. With the rims tab
    // open, rim 1 is unlocked and paint 3 stays at 0.
    g.garage->ChangeCarPaint(3);  // a paint previewed after the rim
    g.garage->OnClick_GetReward_UnlockCarColor();
    EXPECT_EQ(g.ads->loads, 1);
    EXPECT_FLOAT_EQ(g.garage->Timer_xXx, 6);
    g.advance(5.9);
    EXPECT_FALSE(g.ads->pendingReward);  // still waiting before the show
    // This brings the total wait to 6.1 s, just past the 6 s timer, so the reward request is now
    // pending and earn() has something to run.
    g.advance(0.2);
    // The show step records the tab the video was asked from: 1 for rims here, 0 in the paints
    // test.
    EXPECT_EQ(g.garage->number_xXx, 1);
    ASSERT_TRUE(g.ads->earn());
    EXPECT_EQ(g.pref("UnlockRim1Tiger"), 1);
    EXPECT_TRUE(g.tiger->isRimUnlock(1));
    EXPECT_FALSE(g.object("rimLock1").activeSelf());
    EXPECT_FALSE(g.object("buyRim").activeSelf());
    EXPECT_EQ(g.pref("UnlockColor3Tiger"), 0);
    EXPECT_EQ(g.pref("TotalCoins", 0), 0);
}

TEST(CarSelectionHandler, WithTheMediationNetworkTheVideoIsAskedForAfterATenthOfASecondWithoutALoad) {
    GarageWorld g;
    g.ads->Ads_Googel_Max = true;
    g.open();
    g.garage->onClickCustomizeCarBtn();
    g.garage->onclickCustomizeOpentionSelect(1);
    // A value no tab has, so the later change to 1 proves that the show step ran, and the 7 at
    // 0.05 s proves that it had not run yet.
    g.garage->number_xXx = 7;  // set by the show step only
    g.garage->OnClick_GetReward_UnlockCarColor();
    EXPECT_FLOAT_EQ(g.garage->Timer_xXx, 0.1f);
    EXPECT_EQ(g.ads->loads, 0);
    g.advance(0.05);
    EXPECT_EQ(g.garage->number_xXx, 7);
    // 0.05 s and 0.06 s add up to 0.11 s, one step past the 0.1 s wait.
    g.advance(0.06);
    EXPECT_EQ(g.garage->number_xXx, 1);
}

TEST(CarSelectionHandler, APaintsTabRewardUnlocksThePreviewedPaintAndAnUnwatchedVideoNothing) {
    GarageWorld g;
    g.open();
    g.garage->onClickCustomizeCarBtn();
    g.garage->ChangeCarPaint(4);
    g.garage->OnClick_GetReward_UnlockCarColor();
    g.advance(6.1);
    EXPECT_EQ(g.garage->number_xXx, 0);
    ASSERT_TRUE(g.ads->earn());
    EXPECT_EQ(g.pref("UnlockColor4Tiger"), 1);

    g.garage->ChangeCarPaint(5);
    g.garage->OnClick_GetReward_UnlockCarColor();
    g.advance(6.1);
    // Dropping the pending reward means its callback is never run. Paint 5 must then stay locked,
    // with its buy control still on offer.
    g.ads->pendingReward = nullptr;  // the player closed the video early
    g.advance(1);
    EXPECT_EQ(g.pref("UnlockColor5Tiger"), 0);
    EXPECT_TRUE(g.object("buyPaint").activeSelf());
}

// Paint and rim are judged separately when saving: an unlocked one is stored and kept on the car,
// a locked one falls back to the selected one. In the first case paint 1 is locked, so nothing is
// stored and the car turns white again, while rim 1 is stored and stays on.
TEST(CarSelectionHandler, SavingStoresUnlockedEntriesAndRevertsLockedOnes) {
    struct Case {
        const char* what;
        int paint;
        int rim;
        int storedPaint;  // -1: nothing stored
        int storedRim;
        engine::Color paintOnCar;
        const char* rimOnCar;
    };
    // Paint 1 is locked, paint 2 unlocked; rim 1 unlocked, rim 2 locked (bought below).
    const Case cases[] = {
        {"locked paint, unlocked rim", 1, 1, -1, 1, {1, 1, 1, 1}, "tigerRim1"},
        {"unlocked paint, locked rim", 2, 2, 2, -1, {0, 1, 0, 1}, "tigerRim0"},
        {"both unlocked", 2, 1, 2, 1, {0, 1, 0, 1}, "tigerRim1"},
        {"both locked", 1, 2, -1, -1, {1, 1, 1, 1}, "tigerRim0"},
    };
    for (const Case& c : cases) {
        GarageWorld g;
        g.world.prefs().setInt("UnlockColor2Tiger", 1);
        g.world.prefs().setInt("UnlockRim1Tiger", 1);
        g.open();
        g.garage->onClickCustomizeCarBtn();
        g.garage->ChangeCarPaint(c.paint);
        // The rim is previewed with the paints tab still open; saving covers both kinds whichever
        // tab is showing.
        g.garage->ChangeCarWheels(c.rim);
        g.garage->OnClickSaveChangesPanelShow();
        EXPECT_TRUE(g.shown("popupQuestion")) << c.what;
        g.garage->OnClickSaveChangesData();
        EXPECT_EQ(g.pref("SelectColorIndexTiger"), c.storedPaint) << c.what;
        EXPECT_EQ(g.pref("SelectedRimIndexTiger"), c.storedRim) << c.what;
        EXPECT_EQ(g.paint(*g.tiger), c.paintOnCar) << c.what;
        EXPECT_TRUE(g.shown(c.rimOnCar)) << c.what;
        // The progress store follows the selected rim even when the previewed one was refused: rim
        // 1 after a save, rim 0 after a revert.
        EXPECT_EQ(g.progress->CurrentRimIndex, g.tiger->SelectedRimIndex) << c.what;
        EXPECT_FALSE(g.shown("popup")) << c.what;
        EXPECT_FALSE(g.object("popupQuestion").activeSelf()) << c.what;
        EXPECT_TRUE(g.shown("mainPanel")) << c.what;
        EXPECT_FALSE(g.shown("customizePanel")) << c.what;
        EXPECT_TRUE(g.object("pivot0").activeSelf()) << c.what;
        g.world.step();  // the pivots turn back and hide on the next frame
        EXPECT_FALSE(g.object("pivot0").activeSelf()) << c.what;
    }
}

TEST(CarSelectionHandler, TheTabsMoveTheCloseViewAndPointTheSwipeAtTheCarOnShow) {
    GarageWorld g;
    g.open();
    // Moves to the second car, so that the checks would catch a handler that always used the first
    // car's pivot, wheels or palette.
    g.garage->currentCarIndex = 1;
    g.garage->onClickCustomizeCarBtn();
    auto& blender = g.component<engine::CameraBlender>("mainCamera");
    EXPECT_FLOAT_EQ(blender.defaultBlendTime, 1);
    EXPECT_TRUE(g.shown("pivot1"));
    EXPECT_FALSE(g.shown("wheels1"));
    EXPECT_TRUE(g.shown("swipe"));
    EXPECT_EQ(g.component<menutest::TestSwipe>("swipe").Car.get(), &g.object("pivot1"));
    EXPECT_TRUE(g.shown("paintTab"));
    EXPECT_FALSE(g.shown("paintOutline"));
    EXPECT_TRUE(g.shown("rimOutline"));
    // Swatches take the palette of the car on show.
    EXPECT_EQ(g.component<engine::Image>("swatch1").color, g.falcon->DefaultCarPaints[1]);
    // Stands for a turn made by swiping. Changing the tab must undo it, which the identity
    // rotation below confirms.
    g.object("pivot1").transform().setLocalEulerAngles({0, 40, 0});

    g.garage->onclickCustomizeOpentionSelect(1);
    EXPECT_FALSE(g.object("pivot1").activeSelf());
    EXPECT_EQ(g.object("pivot1").transform().localRotation(), engine::Quat::identity());
    EXPECT_TRUE(g.shown("wheels1"));
    EXPECT_TRUE(g.shown("rimTab"));
    EXPECT_FALSE(g.shown("paintTab"));
    EXPECT_TRUE(g.shown("paintOutline"));
    EXPECT_FALSE(g.shown("rimOutline"));
    EXPECT_EQ(g.garage->CurrentSlotIndex, 1);

    g.garage->onclickCustomizeOpentionSelect(2);  // no such tab: nothing changes
    EXPECT_EQ(g.garage->CurrentSlotIndex, 1);
    EXPECT_TRUE(g.shown("rimTab"));
}

TEST(CarSelectionHandler, BackToTheDefaultViewpointPutsItOnTopAndTurnsThePivotsBackLater) {
    GarageWorld g;
    g.open();
    g.garage->onClickCustomizeCarBtn();
    // The blender's live viewpoint is read only after a frame has run, both here and after going
    // back.
    g.world.step();
    auto& blender = g.component<engine::CameraBlender>("mainCamera");
    EXPECT_EQ(&blender.liveViewpoint()->object(), g.object("pivot0").findChild("CloseView"));
    g.garage->GoBackToMainCarSelection();
    g.world.step();
    EXPECT_EQ(&blender.liveViewpoint()->object(), &g.object("cam0"));
    EXPECT_TRUE(g.shown("mainPanel"));
    EXPECT_FALSE(g.shown("customizePanel"));
    // Unlike saving, going back leaves the pivot on for a while: it is still active after 3.2 s
    // more and hidden by 3.4 s.
    g.advance(3.2);
    EXPECT_TRUE(g.object("pivot0").activeSelf());
    g.advance(0.2);
    EXPECT_FALSE(g.object("pivot0").activeSelf());
}

TEST(CarSelectionHandler, APopupNameItDoesNotKnowShowsOnlyTheFrame) {
    GarageWorld g;
    g.open();
    // Leaves the question child on first, so the unknown name has an earlier state to preserve.
    // The popup opens, but neither child is switched on or off.
    g.garage->SetAlertPanel("SaveChanges");
    g.garage->SetAlertPanel("Unknown");
    EXPECT_TRUE(g.shown("popup"));
    EXPECT_TRUE(g.shown("popupQuestion"));  // the child left on before
    EXPECT_FALSE(g.object("popupMessage").activeSelf());
}

TEST(CarSelectionHandler, AGarageCarIndexOutsideItsArraysIsASceneDataError) {
    struct Case {
        const char* what;
        int index;
        const char* message;
    };
    const Case cases[] = {
        {"past the last car", 2,
         "CarSelectionPanel [CarSelectionHandler] enabled: index 2 is outside CarDetail (size 2)"},
        {"negative", -1, "CarSelectionPanel [CarSelectionHandler] enabled: index -1 is outside CarDetail (size 2)"},
    };
    for (const Case& c : cases) {
        GarageWorld g;
        // Set while the garage object is still off, so the enabled event is the first to use it.
        // With two cars only 0 and 1 are valid, and the cases take the nearest index on either
        // side.
        g.garage->currentCarIndex = c.index;
        g.object("garage").setActive(true);  // its enabled event meets the index
        EXPECT_TRUE(g.log->contains(c.message)) << c.what;
        EXPECT_EQ(g.log->lines().size(), 1u) << c.what;
        // A button press reaches the same check through the dispatch boundary and goes no further.
        g.log->clear();
        // guard() returns false when the call inside it fails, and the failure ends up in the log
        // instead of leaving the test. The log was cleared first so that the earlier message
        // cannot satisfy the check.
        const bool completed = g.world.guard(g.garage, "ChangeCarPaint", [&] { g.garage->ChangeCarPaint(1); });
        EXPECT_FALSE(completed) << c.what;
        EXPECT_TRUE(g.log->contains("CarDetail")) << c.what;
        EXPECT_FALSE(g.object("buyPaint").activeSelf()) << c.what;
        g.world.step();  // the game goes on
    }
}

TEST(CarSelectionHandler, ARecordOrViewpointMissingForTheCarOnShowIsASceneDataError) {
    GarageWorld g;
    g.open();
    // The viewpoint list is now one entry short, so car 1 still has its record but no default
    // viewpoint to go back to.
    g.garage->DefaultCamCarPos.pop_back();
    g.garage->currentCarIndex = 1;
    EXPECT_THROW(g.garage->GoBackToMainCarSelection(), engine::SceneDataError);
    g.garage->CarDetail[1] = {};
    EXPECT_THROW(g.garage->onClickCustomizeCarBtn(), engine::SceneDataError);
    g.world.prefs().setInt("SelectColorIndexFalcon", 9);  // a stored paint the palette does not have
    // The record is put back so that the next error can only come from the stored paint index, not
    // from the empty record.
    g.garage->CarDetail[1] = g.falcon;
    EXPECT_THROW(g.garage->SetStartSetting(), engine::SceneDataError);
}

}  // namespace
