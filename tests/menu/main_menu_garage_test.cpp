// The garage's next, previous and Play buttons on the menu controller.
#include <gtest/gtest.h>

#include "menu/car_selection_handler.hpp"
#include "tests/menu/menu_world.hpp"

namespace {

using menutest::MenuScene;

// The menu scene with an empty "Gameplay" scene to load, the level list of mode 0 chosen and level 1
// picked, so the garage is open.
struct GarageOpen : MenuScene {
    explicit GarageOpen(const std::function<void(engine::World&)>& prepare = {}) : MenuScene(prepare) {
        world.scenes().add({"Gameplay", 2, [] { return [](engine::World&) {}; }});
        press("play");
        press("mode0");
        press("l1_0");
    }
    CarSelectionHandler& garage() { return component<CarSelectionHandler>("garagePanel"); }
};

TEST(MenuGarage, NextAndPreviousStopAtTheEndsAndKeepBothIndicesEqual) {
    GarageOpen w;
    EXPECT_TRUE(w.shown("garagePanel"));
    w.press("prevCar");
    EXPECT_EQ(w.menu().currentCarIndex, 0);
    w.press("nextCar");
    w.press("nextCar");
    EXPECT_EQ(w.menu().currentCarIndex, 1);
    EXPECT_EQ(w.garage().currentCarIndex, 1);
    w.frames(1);
    EXPECT_TRUE(w.shown("cam1"));
    w.press("prevCar");
    w.frames(1);
    EXPECT_FALSE(w.shown("cam1"));
    EXPECT_EQ(w.menu().currentCarIndex, 0);
    EXPECT_EQ(w.garage().currentCarIndex, 0);
    EXPECT_TRUE(w.errors().empty());
}

TEST(MenuGarage, PlayHandsOverTheSelectedRimAndLoadsPlayAfterThreePointSixSeconds) {
    GarageOpen w([](engine::World& world) { world.prefs().setInt("SelectedRimIndexFalcon", 1); });
    w.press("nextCar");
    w.garage().ChangeCarWheels(0);  // a preview is not handed over
    w.press("playLevel");
    EXPECT_EQ(GameManager::instance->CurrentRimIndex, 1);
    EXPECT_TRUE(w.shown("playLoading"));
    w.frames(215);
    EXPECT_EQ(w.world.activeSceneName(), "Fixture");
    w.frames(1);  // 3.6 s; the load applies at the start of the next frame
    w.frames(1);
    EXPECT_EQ(w.world.activeSceneName(), "Gameplay");
}

TEST(MenuGarage, PlayWithACarIndexOutsideTheGarageIsASceneDataError) {
    GarageOpen w;
    w.menu().currentCarIndex = 2;
    w.press("playLevel");
    ASSERT_EQ(w.errors().size(), 1u);
    EXPECT_NE(w.errors()[0].find("CarDetail"), std::string::npos) << w.errors()[0];
    EXPECT_FALSE(w.shown("playLoading"));
    w.seconds(4);
    EXPECT_EQ(w.world.activeSceneName(), "Fixture");
}

}  // namespace
