#include "app/autoplay/parking.hpp"

#include <cmath>
#include <vector>

#include "app/autoplay/ground.hpp"
#include "app/autoplay/route_follow.hpp"

namespace autoplay {

namespace {

constexpr float kApproach = 14;  // metres out from the mouth where driving in starts
constexpr float kLookAhead = 4;  // metres down the axis to steer for
constexpr float kBackLookAhead = 3.5f;
constexpr float kTail = 1.3f;  // metres from the car's middle to its rear axle
constexpr float kReverseKmh = 6;
constexpr float kLinedUpDegrees = 25;
constexpr float kLinedUpAlong = 4;  // metres out from the mouth at least
constexpr float kLinedUpAside = 3.5f;
constexpr float kLineUpRun = 40;  // metres of axis driven out along to turn round
constexpr float kPullOutSeconds = 1.5f;

Steer sideOf(float degrees, float straight) {
    if (degrees > straight) return Steer::Right;
    if (degrees < -straight) return Steer::Left;
    return Steer::Straight;
}

// Where `point` lies from the bay's mouth: metres out along the nose's way, and metres aside.
struct AxisPlace {
    float along;
    float aside;
};

AxisPlace placeOn(engine::Vec3 point, engine::Vec3 mouth, engine::Vec3 out) {
    const engine::Vec3 d{point.x - mouth.x, 0, point.z - mouth.z};
    const float along = engine::dot(d, out);
    return {along, std::abs(engine::cross(d, out).y)};
}

}  // namespace

PedalChoice Parker::choose(const CarSight& car, const BaySight& bay, float seconds) {
    if (pullOut_ > 0) {
        pullOut_ -= seconds;
        return {pullForward_, !pullForward_, Steer::Straight};
    }
    if (bay.reverse && !reversing_ && linedUp(car, bay)) {
        reversing_ = true;
        stuck_.reset();
    }
    // Progress is the way left to go in this move: into the bay, or out along its axis to line up.
    const bool liningUp = bay.reverse && !reversing_;
    const PedalChoice choice = !bay.reverse ? driveIn(car, bay) : reversing_ ? backIn(car, bay) : lineUp(car, bay);
    const engine::Vec3 goal = liningUp ? bay.mouth() - bay.inward * kLineUpRun : bay.back();
    if (stuck_.update(seconds, groundDistance(car.position, goal))) {
        // Against something: the other way for a moment, then line up afresh.
        pullForward_ = reversing_;
        pullOut_ = kPullOutSeconds;
        reversing_ = false;
    }
    return choice;
}

PedalChoice Parker::driveIn(const CarSight& car, const BaySight& bay) const {
    const std::vector<engine::Vec3> axis{bay.mouth() - bay.inward * kApproach, bay.mouth() - bay.inward * 3,
                                         bay.back()};
    const RouteProgress progress = followRoute(axis, car.position, kLookAhead);
    return decideDrive(car, progress.aim, bay.back(), kParkingStyle);
}

bool Parker::linedUp(const CarSight& car, const BaySight& bay) const {
    const engine::Vec3 out = bay.inward * -1.0f;
    const AxisPlace place = placeOn(car.position, bay.mouth(), out);
    const float facing = std::abs(bearing(car.position, car.forward, car.position + out));
    return facing < kLinedUpDegrees && place.along > kLinedUpAlong && place.aside < kLinedUpAside;
}

PedalChoice Parker::lineUp(const CarSight& car, const BaySight& bay) const {
    const engine::Vec3 out = bay.inward * -1.0f;
    const std::vector<engine::Vec3> run{bay.mouth() + out * 3, bay.mouth() + out * kLineUpRun};
    const RouteProgress progress = followRoute(run, car.position, kLookAhead);
    return decideDrive(car, progress.aim, run.back(), kParkingStyle);
}

PedalChoice Parker::backIn(const CarSight& car, const BaySight& bay) const {
    // The tail follows the axis in, as the nose would driving forwards.
    const engine::Vec3 tail = car.position - car.forward * kTail;
    const std::vector<engine::Vec3> axis{bay.mouth() - bay.inward * kLineUpRun, bay.mouth(), bay.back()};
    const engine::Vec3 aim = followRoute(axis, tail, kBackLookAhead).aim;
    const float degrees = bearing(tail, car.forward, aim);
    // Degrees from straight behind, positive on the car's right: the wheel turned to a side takes
    // the tail that way.
    const float offTail = degrees > 0 ? 180 - degrees : -180 - degrees;
    PedalChoice choice;
    choice.brake = car.speedKmh > -kReverseKmh;
    choice.steer = sideOf(offTail, kParkingStyle.straightDegrees);
    return choice;
}

}  // namespace autoplay
