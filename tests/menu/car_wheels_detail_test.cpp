/*
 * Checks the component that holds one car's paints and rims. Loading the scene stores first-time
 * unlocks under keys ending in the car's name and fills the unlock arrays; the checks on
 * selections come after open(). Previews touch only the car's look, and ResetValues returns to the
 * selection.
 */
#include <gtest/gtest.h>

#include "core/preference_keys.hpp"
#include "tests/menu/garage_fixture.hpp"

using menutest::GarageWorld;

namespace {

TEST(CarWheelsDetail, ANewCarNameUnlocksPaintZeroAndRimZeroOnly) {
    GarageWorld g;
    EXPECT_EQ(g.pref("OneTimeTiger"), 1);
    EXPECT_EQ(g.pref("UnlockColor0Tiger"), 1);
    // The missing value is -1, so a 0 here proves that the lock was written and not merely absent.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(g.pref("UnlockColor" + std::to_string(i) + "Tiger"), 0) << i;
    EXPECT_EQ(g.pref("UnlockColor8Tiger"), -1);  // no ninth paint
    EXPECT_EQ(g.pref("UnlockRim0Tiger"), 1);
    EXPECT_EQ(g.pref("UnlockRim1Tiger"), 0);
    EXPECT_EQ(g.pref("UnlockRim2Tiger"), 0);
    EXPECT_EQ(g.pref("UnlockColor1Falcon"), 0);
    EXPECT_EQ(g.tiger->UnlockCarColor, (std::deque<bool>{true, false, false, false, false, false, false, false}));
    EXPECT_EQ(g.tiger->UnlockCarRim, (std::deque<bool>{true, false, false}));

    g.open();
    EXPECT_EQ(g.tiger->SelectedColorIndex, 0);
    EXPECT_EQ(g.tiger->CurrentColorIndex, 0);
    EXPECT_EQ(g.tiger->SelectedRimIndex, 0);
    EXPECT_EQ(g.tiger->CurrentRimIndex, 0);
    EXPECT_EQ(g.paint(*g.tiger), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(g.paint(*g.falcon), g.falcon->DefaultCarPaints[0]);
}

TEST(CarWheelsDetail, ACarMetBeforeKeepsItsStoredUnlocksAndSelections) {
    // Runs before the scene is built, because the OneTime mark is consulted during loading; set
    // any later, the car would already count as new.
    GarageWorld g([](engine::World& w) {
        w.prefs().setInt("OneTimeTiger", 1);
        w.prefs().setInt("UnlockColor0Tiger", 1);
        w.prefs().setInt("UnlockColor3Tiger", 1);
        w.prefs().setInt("SelectColorIndexTiger", 3);
        w.prefs().setInt("UnlockRim2Tiger", 1);
        w.prefs().setInt("SelectedRimIndexTiger", 2);
    });
    EXPECT_EQ(g.pref("UnlockColor1Tiger"), -1);  // not initialised again
    g.open();
    // Paint 1 has no stored value at all and still reads as locked; only a stored 1 unlocks an
    // entry here.
    EXPECT_EQ(g.tiger->UnlockCarColor, (std::deque<bool>{true, false, false, true, false, false, false, false}));
    // Rim 0 was never stored for this car, so it reads as locked.
    EXPECT_EQ(g.tiger->UnlockCarRim, (std::deque<bool>{false, false, true}));
    EXPECT_EQ(g.tiger->SelectedColorIndex, 3);
    EXPECT_EQ(g.tiger->GetCurrentRimIndex(), 2);
    EXPECT_EQ(g.paint(*g.tiger), (engine::Color{0, 0, 1, 1}));
    EXPECT_TRUE(g.shown("tigerRim2"));
    EXPECT_FALSE(g.shown("tigerRim0"));
}

TEST(CarWheelsDetail, PreviewsChangeNothingStored) {
    GarageWorld g;
    g.open();
    // Paint 5 and rim 1 are both locked on a new car; previewing does not ask for an unlock.
    g.tiger->OnClickChangeColor(5);
    g.tiger->onChangeRim(1);
    EXPECT_EQ(g.paint(*g.tiger), (engine::Color{0, 1, 1, 1}));
    EXPECT_TRUE(g.shown("tigerRim1"));
    EXPECT_FALSE(g.shown("tigerRim0"));
    EXPECT_EQ(g.pref("SelectColorIndexTiger"), -1);
    EXPECT_EQ(g.pref("SelectedRimIndexTiger"), -1);
    g.tiger->ResetValues();
    EXPECT_EQ(g.paint(*g.tiger), (engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(g.shown("tigerRim0"));
    EXPECT_FALSE(g.shown("tigerRim1"));
}

TEST(CarWheelsDetail, IndicesOutsideItsArraysAreSceneDataErrors) {
    GarageWorld g;
    g.open();
    // The tiger has eight paints and three rims, so 8 and 3 are the first indices past the end.
    EXPECT_THROW(g.tiger->OnClickChangeColor(8), engine::SceneDataError);
    EXPECT_THROW(g.tiger->onChangeRim(3), engine::SceneDataError);
    EXPECT_THROW(g.tiger->Unlock_Car_Rim(-1), engine::SceneDataError);
    EXPECT_THROW(g.tiger->SetNewCarColor(8), engine::SceneDataError);
    EXPECT_TRUE(g.shown("tigerRim0"));  // a bad rim index leaves the rim on show
    // The index is checked before anything is stored, so the refused unlock leaves no key behind.
    EXPECT_EQ(g.pref("UnlockRim-1Tiger"), -1);
}

}  // namespace
