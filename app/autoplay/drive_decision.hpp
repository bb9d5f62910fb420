#pragma once
// The bot's driving decision: which of the car's pedals and steering buttons to hold at this moment,
// from what the driver sees: where the car is, which way it points, the speedometer, and the point
// of the route it aims at. Buttons are held or not, as on the screen; the car's own inputs rise and
// fall while they are held, so holding a steering button for a frame or two is a small correction.
#include "engine/base/math.hpp"

namespace autoplay {

enum class Steer { Straight, Left, Right };

struct PedalChoice {
    bool gas = false;
    // The brake pedal; from a standstill the car's automatic gearbox drives backwards on it.
    bool brake = false;
    Steer steer = Steer::Straight;

    friend bool operator==(const PedalChoice&, const PedalChoice&) = default;
};

struct CarSight {
    engine::Vec3 position;
    engine::Vec3 forward;
    float speedKmh = 0;  // negative backwards
};

// How the bot drives.
struct DriveStyle {
    float cruiseKmh = 55;       // on a straight
    float cornerKmh = 25;       // aiming 15 to 45 degrees off the nose
    float tightKmh = 12;        // further round
    float straightDegrees = 3;  // off the nose within this the wheel is left alone
    float reverseWithin = 10;   // metres: a point behind the car nearer than this is backed up to
    float behindDegrees = 110;  // off the nose beyond this a point is behind the car
};

// Forward towards `aim`: steer to its side, at a speed for how far round it, or the point `further`
// down the route, is (brake when much faster, gas when slower): a driver slows before a bend, not in it. A point behind
// the car and near is backed up to, the wheel turned to its side to take the tail there; a far one is turned to
// forwards on full lock.
PedalChoice decideDrive(const CarSight& car, engine::Vec3 aim, engine::Vec3 further, const DriveStyle& style = {});

}  // namespace autoplay
