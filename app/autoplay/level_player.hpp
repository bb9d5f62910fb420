#pragma once
// The bot inside a level: each frame it looks at the screen and does what a player would.
//
//   - A button it knows comes up (the objective's "Go", a cut-scene's "Skip", "Get in", the pause
//     panel's "Resume", "Drive on" once a passenger has sat down): it presses it once, a moment
//     after it appeared.
//   - The walking joystick is shown: it walks to where the car is to be boarded: the marker ring
//     or glow nearest to the minimap's target, else the driver's side of the car standing there.
//   - The car's pedals are shown: it drives along the path line on the road (else the minimap's
//     route), looking a little ahead. Once the line's end is reached and no new one comes, it makes
//     for the nearest goal mark in the street, else straight on.
//   - A stop ring lies at the end of the way (a passenger's spot, the petrol bay, the car wash): it
//     slows to a crawl as it comes near, and when the ring goes (the place has taken the car in) it
//     brakes to a standstill and holds the hand brake until the place takes the controls away.
//   - Getting nowhere for a few seconds (stuck detector), it backs out, steering the other way,
//     or on foot steps aside, and tries again.
//   - In a car park (a target bay painted on the ground) it drives at manoeuvring speeds, and once
//     the minimap points at the bay it parks in it (Parker: driving or reversing in).
// Otherwise (a cut-scene, a scripted stop with the controls hidden) it lets go and waits.
//
// The level's end (the level-complete panel) is the session's business, not this class's.
#include <map>
#include <optional>
#include <string>

#include "app/autoplay/drive_decision.hpp"
#include "app/autoplay/parking.hpp"
#include "app/autoplay/stuck_detector.hpp"
#include "engine/base/math.hpp"
#include "engine/kits/vehicle/pedal_button.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {
class SceneObject;
class TouchJoystick;
}  // namespace engine

namespace autoplay {

class Hands;
class Screen;

class LevelPlayer {
public:
    LevelPlayer(Screen& screen, Hands& hands) : screen_(screen), hands_(hands) {}

    // One look and the response, `gameSeconds` of game time and `realSeconds` of real time after
    // the last (buttons are pressed on real time: the pause panel stops the game's).
    void play(float gameSeconds, float realSeconds);

private:
    void pressKnownButtons(float realSeconds);
    void walk(const engine::SceneObject& body, const engine::TouchJoystick& stick, float seconds);
    void drive(const engine::SceneObject& body, float seconds);
    engine::Vec3 boardingPoint(engine::Vec3 from) const;
    // The shown bay the minimap's target stands on, if any.
    std::optional<BaySight> targetBay() const;
    struct Aim {
        engine::Vec3 point;    // to steer for
        engine::Vec3 further;  // down the route, to slow for
        float remaining = 0;   // metres to the current goal
    };
    Aim driveAim(const engine::SceneObject& body, float seconds);
    void headFor(engine::Vec3 goal);
    void holdPedals(const PedalChoice& choice);
    void holdPedal(engine::PedalKind kind);
    void watchStopRing(engine::Vec3 here);
    DriveStyle styleFor(const CarSight& car) const;
    bool holdStill(const CarSight& car, float seconds);
    float watchedSpeed(const engine::SceneObject& body, float seconds);

    Screen& screen_;
    Hands& hands_;
    std::map<std::string, float> buttonSeen_;  // label: seconds shown (negative once pressed)
    StuckDetector walkStuck_{3, 0.5f};
    StuckDetector driveStuck_{4, 1};
    float sidestep_ = 0;                                  // seconds left of stepping aside
    float backOut_ = 0;                                   // seconds left of backing out
    float lineEndFor_ = 0;                                // seconds the path line's end has been within reach
    std::optional<engine::Vec3> goalEnd_;                 // where the goal being driven to ends
    std::optional<engine::Vec3> reachedEnd_;              // the end of the way shown, once reached
    std::optional<engine::Vec3> straightOn_;              // a point far ahead, when there is nothing to follow
    std::optional<engine::Vec3> stopRing_;                // the stop ring at the end of the way
    float stopHold_ = 0;                                  // seconds left of standing at a reached stop
    engine::Handle<const engine::SceneObject> lastBody_;  // the body watched last frame
    engine::Vec3 lastPosition_;
    float speedKmh_ = 0;
    Parker parker_;
};

}  // namespace autoplay
