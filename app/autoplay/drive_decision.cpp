#include "app/autoplay/drive_decision.hpp"

#include <algorithm>
#include <cmath>

#include "app/autoplay/ground.hpp"

namespace autoplay {

namespace {

constexpr float kSpeedSlack = 2;  // km/h under the wanted speed before the gas goes on
constexpr float kBrakeSlack = 4;  // km/h over it before the brake does
constexpr float kRolling = 3;     // km/h: slower than this the car is (nearly) standing
constexpr float kCornerDegrees = 15;
constexpr float kTightDegrees = 45;

Steer sideOf(float degrees, float straight) {
    if (degrees > straight) return Steer::Right;
    if (degrees < -straight) return Steer::Left;
    return Steer::Straight;
}

// Degrees from straight behind the car, positive on the car's right: backing up, the wheel turned
// to a side takes the tail that way.
float offTail(float degrees) { return degrees > 0 ? 180 - degrees : -180 - degrees; }

float wantedSpeed(float offNose, const DriveStyle& style) {
    if (offNose < kCornerDegrees) return style.cruiseKmh;
    if (offNose < kTightDegrees) return style.cornerKmh;
    return style.tightKmh;
}

}  // namespace

PedalChoice decideDrive(const CarSight& car, engine::Vec3 aim, engine::Vec3 further, const DriveStyle& style) {
    const float degrees = bearing(car.position, car.forward, aim);
    const float offNose = std::abs(degrees);
    PedalChoice choice;
    if (offNose > style.behindDegrees && groundDistance(car.position, aim) < style.reverseWithin) {
        choice.brake = true;
        choice.steer = sideOf(offTail(degrees), style.straightDegrees);
        return choice;
    }
    choice.steer = sideOf(degrees, style.straightDegrees);
    const float bendAhead = std::abs(bearing(car.position, car.forward, further));
    const float wanted = std::min(wantedSpeed(offNose, style), wantedSpeed(bendAhead, style));
    choice.gas = car.speedKmh < wanted - kSpeedSlack;
    choice.brake = car.speedKmh > wanted + kBrakeSlack && car.speedKmh > kRolling;
    return choice;
}

}  // namespace autoplay
