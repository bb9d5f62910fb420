#pragma once
// Parking the car in a painted bay, as a careful driver does.
//
// A bay is seen as its painted target: where it lies, the way a car moves into it and whether its
// arrow wants the nose pointing in (drive in) or out (reverse in).
//   - Driving in: the bot comes up the bay's axis from a few car lengths out and rolls in slowly
//     until the bay's trigger stops the car.
//   - Reversing in: lined up in front of the bay's mouth with the nose pointing away, it backs down
//     the axis, steering the tail onto it. Not lined up yet, it first drives out along the axis
//     from the mouth, which turns it the right way round.
//   - Getting nowhere for a few seconds, it pulls the other way for a moment and starts over.
#include <optional>

#include "app/autoplay/drive_decision.hpp"
#include "app/autoplay/stuck_detector.hpp"
#include "engine/base/math.hpp"

namespace autoplay {

struct BaySight {
    engine::Vec3 centre;
    engine::Vec3 inward;   // on the ground: the way a car moves into the bay
    float length = 0;      // metres from the mouth to the back
    bool reverse = false;  // the nose is to point out of the bay

    engine::Vec3 mouth() const { return centre - inward * (length / 2); }
    engine::Vec3 back() const { return centre + inward * (length / 2); }
};

// Speeds for manoeuvring among cones and parked cars.
constexpr DriveStyle kParkingStyle{14, 10, 7, 1.5f, 0, 180};

class Parker {
public:
    // The pedals to hold this moment, `seconds` after the last choice.
    PedalChoice choose(const CarSight& car, const BaySight& bay, float seconds);

private:
    PedalChoice driveIn(const CarSight& car, const BaySight& bay) const;
    PedalChoice backIn(const CarSight& car, const BaySight& bay) const;
    PedalChoice lineUp(const CarSight& car, const BaySight& bay) const;
    bool linedUp(const CarSight& car, const BaySight& bay) const;

    bool reversing_ = false;
    float pullOut_ = 0;  // seconds left of pulling the other way
    bool pullForward_ = false;
    StuckDetector stuck_{3, 0.3f};
};

}  // namespace autoplay
