#include "app/autoplay/level_player.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/autoplay/ground.hpp"
#include "app/autoplay/hands.hpp"
#include "app/autoplay/route_follow.hpp"
#include "app/autoplay/screen.hpp"
#include "engine/runtime/scene_object.hpp"

namespace autoplay {

namespace {

// The buttons of a level the bot presses when they come up.
constexpr std::array<const char*, 5> kKnownButtons = {"Go", "Skip", "Get in", "Resume", "Drive on"};
constexpr float kReactionSeconds = 0.3f;

// Walking.
constexpr float kStickReach = 0.9f;  // of the joystick's half size: nearly a full push
constexpr float kArrived = 0.3f;     // metres
constexpr float kSidestepSeconds = 1;
constexpr float kBoardingRadius = 25;  // metres from the map's target where a mark shows where to board
constexpr float kCarAtTarget = 8;      // metres from the map's target where its car stands
constexpr float kDoorSide = 1.8f;      // metres left of the car's middle: the driver's door
constexpr float kDoorAhead = 0.4f;

// Driving.
constexpr float kBackOutSeconds = 1.6f;
constexpr float kLineEndReach = 6;  // metres
constexpr float kLineEndWait = 1;   // seconds at the line's end before looking further
constexpr float kOwnMark = 3;       // metres: a mark this near is the one the car stands on
constexpr float kStraightOn = 200;  // metres ahead, with nothing to follow
constexpr float kNewGoal = 5;       // metres the goal's end moves to count as a new goal
constexpr float kJump = 10;         // metres in a frame: a new body, not a speed

// Stopping at a ring.
constexpr float kRingAtGoal = 4;  // metres from the way's end: the ring is where it leads
constexpr float kSameRing = 1;    // metres: the ring seen last frame
constexpr float kStopReach = 12;  // metres: a ring that goes this near has taken the car in
constexpr float kStopShort = 5;   // metres short of the ring's middle the crawl begins
constexpr float kStopDecel = 2;   // m/s^2 of slowing towards it
constexpr float kCreepKmh = 8;
constexpr float kStandingKmh = 1.5f;
constexpr float kStopHoldSeconds = 3;  // standing at most, if the place does not take over

engine::Vec3 flat(engine::Vec3 v) { return engine::Vec3{v.x, 0, v.z}.normalized(); }

// Metres down the route to steer for, and to slow for a bend.
float lookAheadFor(float speedKmh) { return std::clamp(std::abs(speedKmh) / 3.6f * 0.8f + 3, 4.0f, 14.0f); }
float bendLookFor(float speedKmh) { return std::abs(speedKmh) / 3.6f * 2.5f + 8; }

std::optional<engine::Vec3> nearestTo(engine::Vec3 point, const std::vector<engine::Vec3>& places, float within) {
    std::optional<engine::Vec3> best;
    float bestDistance = within;
    for (const engine::Vec3& p : places)
        if (const float d = groundDistance(point, p); d <= bestDistance) {
            best = p;
            bestDistance = d;
        }
    return best;
}

}  // namespace

void LevelPlayer::play(float gameSeconds, float realSeconds) {
    pressKnownButtons(realSeconds);
    const engine::SceneObject* body = screen_.me();
    if (!body) return;
    speedKmh_ = watchedSpeed(*body, gameSeconds);
    // The controls shown are for the body the camera follows (a skipped cut-scene may show the car's
    // pedals to a player still on foot for a moment).
    const bool inCar = body->getComponent<engine::CarController>() != nullptr;
    const engine::TouchJoystick* stick = screen_.joystick();
    if (!inCar && stick)
        walk(*body, *stick, gameSeconds);
    else if (inCar && screen_.pedal(engine::PedalKind::Gas))
        drive(*body, gameSeconds);
    else
        stopHold_ = 0;  // the controls are gone: a place that stopped the car has taken it over
}

void LevelPlayer::pressKnownButtons(float realSeconds) {
    for (const char* label : kKnownButtons) {
        engine::Button* button = screen_.button(label);
        if (!button) {
            buttonSeen_.erase(label);
            continue;
        }
        float& seen = buttonSeen_[label];
        if (seen < 0) continue;  // pressed while this showing lasts
        seen += realSeconds;
        if (seen >= kReactionSeconds && hands_.press(*button)) seen = -1;
    }
}

float LevelPlayer::watchedSpeed(const engine::SceneObject& body, float seconds) {
    const engine::Vec3 here = body.transform().position();
    const bool sameBody = lastBody_.get() == &body && groundDistance(here, lastPosition_) < kJump;
    const float speed = sameBody && seconds > 0
                            ? engine::dot(here - lastPosition_, flat(body.transform().forward())) / seconds * 3.6f
                            : (sameBody ? speedKmh_ : 0);
    lastBody_ = &body;
    lastPosition_ = here;
    return speed;
}

engine::Vec3 LevelPlayer::boardingPoint(engine::Vec3 from) const {
    const std::optional<MapSight> map = screen_.minimap();
    const engine::Vec3 anchor = map && map->target ? *map->target : from;
    if (const auto mark = nearestTo(anchor, screen_.goalMarks(), kBoardingRadius)) return *mark;
    if (const engine::CarController* car = screen_.carNear(anchor, kCarAtTarget)) {
        const engine::Transform& t = car->transform();
        return t.position() - flat(t.right()) * kDoorSide + flat(t.forward()) * kDoorAhead;
    }
    return anchor;
}

std::optional<BaySight> LevelPlayer::targetBay() const {
    constexpr float kOnBay = 3;  // metres from a bay's middle where the map's target marks it
    const std::optional<MapSight> map = screen_.minimap();
    if (!map || !map->target) return std::nullopt;
    for (const BaySight& bay : screen_.parkingBays())
        if (groundDistance(bay.centre, *map->target) < kOnBay) return bay;
    return std::nullopt;
}

void LevelPlayer::walk(const engine::SceneObject& body, const engine::TouchJoystick& stick, float seconds) {
    const engine::Vec3 here = body.transform().position();
    const engine::Vec3 goal = boardingPoint(here);
    const float left = groundDistance(here, goal);
    if (walkStuck_.update(seconds, left)) sidestep_ = kSidestepSeconds;
    if (left < kArrived) return;  // the finger comes off: the character stands

    engine::Vec3 direction = flat(goal - here);
    if (sidestep_ > 0) {
        direction = turnedOnGround(direction, 90);
        sidestep_ -= seconds;
    }
    const engine::Vec2 push = stickToward(direction, screen_.viewForward().value_or(engine::Vec3{0, 0, 1}));
    const engine::UIArea area = stick.object().getComponent<engine::UIRect>()->canvasArea();
    const float reach = std::min(std::abs(area.size.x), std::abs(area.size.y)) / 2 * kStickReach;
    hands_.joystick(
        engine::Vec2{area.min.x + area.size.x / 2 + push.x * reach, area.min.y + area.size.y / 2 + push.y * reach});
}

void LevelPlayer::headFor(engine::Vec3 goal) {
    if (!goalEnd_ || groundDistance(goal, *goalEnd_) > kNewGoal) driveStuck_.reset();
    goalEnd_ = goal;
}

LevelPlayer::Aim LevelPlayer::driveAim(const engine::SceneObject& body, float seconds) {
    const engine::Vec3 here = body.transform().position();
    std::vector<engine::Vec3> route;
    if (auto line = screen_.pathLine(here)) {
        route = std::move(*line);
    } else if (const std::optional<MapSight> map = screen_.minimap()) {
        if (map->route.size() >= 2)
            route = map->route;
        else if (map->target)
            route = {*map->target};
    }
    // A way shown whose end was reached is done with until it leads somewhere new.
    if (!route.empty() && reachedEnd_ && groundDistance(route.back(), *reachedEnd_) <= kNewGoal) route.clear();
    if (!route.empty()) {
        const RouteProgress progress = followRoute(route, here, lookAheadFor(speedKmh_));
        lineEndFor_ = progress.remaining < kLineEndReach ? lineEndFor_ + seconds : 0;
        if (lineEndFor_ < kLineEndWait) {
            reachedEnd_.reset();
            straightOn_.reset();
            headFor(route.back());
            return {progress.aim, followRoute(route, here, bendLookFor(speedKmh_)).aim, progress.remaining};
        }
        reachedEnd_ = route.back();
        lineEndFor_ = 0;
    }
    // Past the end of the way shown: the goal mark in sight, else on down the road.
    std::vector<engine::Vec3> marks = screen_.goalMarks();
    std::erase_if(marks, [&](const engine::Vec3& m) { return groundDistance(here, m) < kOwnMark; });
    if (const auto mark = nearestTo(here, marks, std::numeric_limits<float>::max())) {
        straightOn_.reset();
        headFor(*mark);
        return {*mark, *mark, groundDistance(here, *mark)};
    }
    if (!straightOn_) straightOn_ = here + flat(body.transform().forward()) * kStraightOn;
    headFor(*straightOn_);
    return {*straightOn_, *straightOn_, groundDistance(here, *straightOn_)};
}

void LevelPlayer::watchStopRing(engine::Vec3 here) {
    const std::vector<engine::Vec3> rings = screen_.stopMarks();
    if (stopRing_ && !nearestTo(*stopRing_, rings, kSameRing)) {
        if (groundDistance(here, *stopRing_) < kStopReach) stopHold_ = kStopHoldSeconds;
        stopRing_.reset();
    }
    if (goalEnd_)
        if (const auto ring = nearestTo(*goalEnd_, rings, kRingAtGoal)) stopRing_ = *ring;
}

DriveStyle LevelPlayer::styleFor(const CarSight& car) const {
    DriveStyle style;
    if (!stopRing_) return style;
    // Slow enough to stand within the ring, braking gently from further off.
    const float room = std::max(0.0f, groundDistance(car.position, *stopRing_) - kStopShort);
    const float cap = std::max(kCreepKmh, std::sqrt(2 * kStopDecel * room) * 3.6f);
    style.cruiseKmh = std::min(style.cruiseKmh, cap);
    style.cornerKmh = std::min(style.cornerKmh, cap);
    style.tightKmh = std::min(style.tightKmh, cap);
    return style;
}

bool LevelPlayer::holdStill(const CarSight& car, float seconds) {
    if (stopHold_ <= 0) return false;
    stopHold_ -= seconds;
    if (std::abs(car.speedKmh) > kStandingKmh)
        holdPedal(engine::PedalKind::Brake);
    else
        holdPedal(engine::PedalKind::Handbrake);  // the brake would back the car away
    return true;
}

void LevelPlayer::drive(const engine::SceneObject& body, float seconds) {
    const Aim aim = driveAim(body, seconds);
    const CarSight car{body.transform().position(), flat(body.transform().forward()), speedKmh_};
    watchStopRing(car.position);
    if (holdStill(car, seconds)) return;
    if (const std::optional<BaySight> bay = targetBay()) {
        holdPedals(parker_.choose(car, *bay, seconds));
        return;
    }
    if (backOut_ <= 0 && driveStuck_.update(seconds, aim.remaining)) backOut_ = kBackOutSeconds;
    if (backOut_ > 0) {
        backOut_ -= seconds;
        // Backing out: the brake drives backwards once the car stands; the wheel goes the other way.
        const float degrees = bearing(car.position, car.forward, aim.point);
        holdPedals({false, true, degrees > 0 ? Steer::Left : Steer::Right});
        return;
    }
    holdPedals(decideDrive(car, aim.point, aim.further, screen_.parkingBays().empty() ? styleFor(car) : kParkingStyle));
}

void LevelPlayer::holdPedals(const PedalChoice& choice) {
    if (choice.gas) holdPedal(engine::PedalKind::Gas);
    if (choice.brake) holdPedal(engine::PedalKind::Brake);
    if (choice.steer == Steer::Left) holdPedal(engine::PedalKind::Left);
    if (choice.steer == Steer::Right) holdPedal(engine::PedalKind::Right);
}

void LevelPlayer::holdPedal(engine::PedalKind kind) {
    const engine::PedalButton* pedal = screen_.pedal(kind);
    if (!pedal) return;
    const std::string key = pedal->keyName();
    // Held on the key but not pressed on the screen: the game took the pedals away meanwhile.
    if (hands_.holding(key) && !pedal->held) hands_.repress(key);
    hands_.hold(key);
}

}  // namespace autoplay
