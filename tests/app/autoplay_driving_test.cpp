// The bot at the wheel, in a yard: it follows the path line round a corner on the pedals alone,
// backs out when a wall stops it, beyond the line's end makes for the goal mark in sight, stands at a
// stop ring once the place it marks has taken the car in, and reads a painted target bay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/autoplay/hands.hpp"
#include "app/autoplay/level_player.hpp"
#include "app/autoplay/screen.hpp"
#include "app/game_world.hpp"
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/media/render.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Vec3;

class AutoplayDriving : public ::testing::Test {
protected:
    void SetUp() override {
        app::WorldSettings settings;
        settings.scenesDir = std::filesystem::path(__FILE__).parent_path() / "autoplay_scenes";
        world_ = app::makeGameWorld(settings);
        world_->loadScene("Yard");
        world_->step();
        car_ = world_->findById("car")->getComponent<engine::CarController>();
        // As the level controller does when the player gets in.
        engine::CarController::setActivePlayerVehicle(car_);
    }
    void TearDown() override { engine::CarController::setActivePlayerVehicle(nullptr); }

    void drawPath(std::vector<Vec3> points) {
        world_->findById("path")->getComponent<engine::LineRenderer>()->setPositions(std::move(points));
    }
    Vec3 carAt() const { return car_->transform().position(); }

    // The bot plays frame by frame until `done` holds (true) or `seconds` have passed (false).
    bool playUntil(double seconds, const std::function<bool()>& done) {
        autoplay::Screen screen(*world_);
        autoplay::Hands hands(*world_);
        autoplay::LevelPlayer player(screen, hands);
        screen.rescan();
        for (long long frame = world_->framesCovering(seconds); frame > 0; --frame) {
            screen.look();
            player.play(world_->time().deltaTime, world_->time().realDeltaTime);
            hands.settle();
            world_->step();
            if (done()) return true;
        }
        return false;
    }

    std::unique_ptr<engine::World> world_;
    engine::CarController* car_ = nullptr;
};

TEST_F(AutoplayDriving, FollowsThePathLineRoundACorner) {
    drawPath({{0, 0, 0}, {0, 0, 40}, {30, 0, 40}});
    float furthestOff = 0;
    const bool arrived = playUntil(30, [&] {
        const Vec3 at = carAt();
        // Off the line: from the nearer of its two legs.
        const float offFirst = at.z < 40 ? std::abs(at.x) : engine::distance(at, {0, 0, 40});
        const float offSecond = at.x > 0 ? std::abs(at.z - 40) : engine::distance(at, {0, 0, 40});
        furthestOff = std::max(furthestOff, std::min(offFirst, offSecond));
        return engine::distance(at, {30, 0, 40}) < 3;
    });
    EXPECT_TRUE(arrived) << "the car stopped at " << carAt().x << ", " << carAt().z;
    EXPECT_LT(furthestOff, 3) << "a driver keeps to the road";
    EXPECT_GT(car_->speed, 10) << "it drives, not crawls, to the end";
}

TEST_F(AutoplayDriving, AgainstAWallItBacksOutAndDrivesOnAgain) {
    world_->findById("wall")->setActive(true);
    drawPath({{0, 0, 0}, {0, 0, 80}});
    bool atWall = false, backedOut = false;
    const bool triedAgain = playUntil(30, [&] {
        atWall = atWall || carAt().z > 20;
        backedOut = backedOut || (atWall && car_->speed < -3);
        return backedOut && car_->speed > 3;
    });
    EXPECT_TRUE(atWall);
    EXPECT_TRUE(backedOut);
    EXPECT_TRUE(triedAgain);
}

TEST_F(AutoplayDriving, PastTheEndOfThePathLineItMakesForTheGlowingMark) {
    // The line ends a little ahead (the last gate of a level); the level's end glows off to the left.
    drawPath({{0, 0, 0}, {0, 0, 10}});
    world_->findById("goal")->setActive(true);
    const bool arrived = playUntil(30, [&] { return engine::distance(carAt(), {-20, 0, 35}) < 3; });
    EXPECT_TRUE(arrived) << "the car stopped at " << carAt().x << ", " << carAt().z;
}

TEST_F(AutoplayDriving, ItCrawlsIntoAStopRingAndStandsWhenThePlaceTakesTheCar) {
    drawPath({{0, 0, 0}, {0, 0, 40}});
    engine::SceneObject& ring = *world_->findById("stopRing");
    ring.setActive(true);
    float fastest = 0, speedIn = 0, secondsToStand = 0, movedSinceStanding = 0;
    std::optional<Vec3> standing;
    const float frame = world_->time().deltaTime > 0 ? world_->time().deltaTime : 1.0f / 60;
    float secondsStanding = 0;
    const bool done = playUntil(40, [&] {
        fastest = std::max(fastest, car_->speed);
        // The place takes the car in as it reaches the ring's edge, and the ring goes.
        if (ring.activeSelf() && carAt().z > 34) {
            speedIn = car_->speed;
            ring.setActive(false);
        }
        if (ring.activeSelf()) return false;
        if (!standing) {
            secondsToStand += frame;
            if (std::abs(car_->speed) < 0.5f) standing = carAt();
            return false;
        }
        movedSinceStanding = std::max(movedSinceStanding, engine::distance(carAt(), *standing));
        secondsStanding += frame;
        return secondsStanding >= 2;
    });
    ASSERT_TRUE(done) << "the car is at " << carAt().z << ", at " << car_->speed << " km/h";
    EXPECT_GT(fastest, 30) << "it drives up at speed";
    EXPECT_LT(speedIn, 12) << "and crawls into the ring";
    EXPECT_LT(secondsToStand, 1) << "it brakes to a standstill at once";
    EXPECT_LT(movedSinceStanding, 0.3f) << "it stands, on the hand brake, not backing away";
    EXPECT_LT(std::abs(standing->z - 40), 6) << "inside the ring's place";
}

TEST_F(AutoplayDriving, WithNothingToFollowItDrivesStraightOn) {
    const bool away = playUntil(10, [&] { return carAt().z > 40; });
    EXPECT_TRUE(away);
    EXPECT_NEAR(carAt().x, 0, 0.5);
}

TEST_F(AutoplayDriving, SeesAPaintedBayAndWhichWayItsArrowWantsTheNose) {
    autoplay::Screen screen(*world_);
    screen.rescan();
    EXPECT_TRUE(screen.parkingBays().empty()) << "a bay switched off is not seen";

    world_->findById("bay")->setActive(true);
    std::vector<autoplay::BaySight> bays = screen.parkingBays();
    ASSERT_EQ(bays.size(), 1u);
    EXPECT_NEAR(engine::distance(bays[0].centre, {10, 0.015f, 30}), 0, 1e-3);
    EXPECT_NEAR(engine::distance(bays[0].inward, {1, 0, 0}), 0, 1e-3) << "cars move into it eastwards";
    EXPECT_NEAR(bays[0].length, 5.7f, 1e-3);
    EXPECT_FALSE(bays[0].reverse) << "the arrow points in: drive in";

    world_->findById("bayArrow")->transform().setLocalEulerAngles({0, 180, 0});
    bays = screen.parkingBays();
    ASSERT_EQ(bays.size(), 1u);
    EXPECT_TRUE(bays[0].reverse) << "the arrow points out of the mouth: reverse in";
}

}  // namespace
