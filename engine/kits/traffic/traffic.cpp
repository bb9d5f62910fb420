#include "engine/kits/traffic/traffic.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/clone.hpp"

namespace engine {
namespace {

constexpr float kNothingAhead = std::numeric_limits<float>::max();

float groundDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vec3 flat(const Vec3& v) { return Vec3{v.x, 0, v.z}.normalized(); }

// The segment of a polyline that holds the point `distance` along it, and how far into it.
struct Place {
    Vec3 from, to;
    float t = 0;
};

Place locate(const std::vector<Vec3>& pts, bool loop, float along) {
    const std::size_t segments = loop ? pts.size() : pts.size() - 1;
    Place last{pts.front(), pts.front(), 0};
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec3& a = pts[i];
        const Vec3& b = pts[(i + 1) % pts.size()];
        const float len = distance(a, b);
        last = {a, b, 1};
        if (along <= len) return {a, b, len > 0 ? along / len : 0};
        along -= len;
    }
    return last;
}

}  // namespace

// ---- RoadLane

std::vector<Vec3> RoadLane::drivingPoints() const {
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) out.push_back(transform().transformPoint(p));
    if (direction < 0) std::reverse(out.begin(), out.end());
    return out;
}

float RoadLane::length() const {
    const std::vector<Vec3> pts = drivingPoints();
    if (pts.size() < 2) return 0;
    float total = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) total += distance(pts[i], pts[i + 1]);
    if (loop) total += distance(pts.back(), pts.front());
    return total;
}

float RoadLane::wrap(float d) const {
    const float len = length();
    if (!loop || len <= 0) return d;
    d = std::fmod(d, len);
    return d < 0 ? d + len : d;
}

Vec3 RoadLane::positionAt(float d) const {
    const std::vector<Vec3> pts = drivingPoints();
    if (pts.empty()) return transform().position();
    if (pts.size() == 1) return pts.front();
    const Place at = locate(pts, loop, std::clamp(wrap(d), 0.0f, length()));
    return lerp(at.from, at.to, at.t);
}

Vec3 RoadLane::directionAt(float d) const {
    const std::vector<Vec3> pts = drivingPoints();
    if (pts.size() >= 2) {
        const Place at = locate(pts, loop, std::clamp(wrap(d), 0.0f, length()));
        const Vec3 dir = flat(at.to - at.from);
        if (dir.length() > 0) return dir;
    }
    return flat(transform().forward());
}

std::vector<TrafficCar*> RoadLane::cars() const {
    std::vector<TrafficCar*> out;
    for (const auto& c : cars_)
        if (TrafficCar* car = c.get()) out.push_back(car);
    return out;
}

void RoadLane::addCar(TrafficCar& car) {
    std::erase_if(cars_, [](const Handle<TrafficCar>& c) { return !c; });
    cars_.emplace_back(&car);
}

void RoadLane::removeCar(const TrafficCar& car) {
    std::erase_if(cars_, [&](const Handle<TrafficCar>& c) { return !c || c.get() == &car; });
}

// ---- TrafficCar

void TrafficCar::placeOnLane() {
    const RoadLane& l = *lane;
    const Vec3 at = l.positionAt(distance);
    transform().setPosition(at);
    transform().lookAt(at + l.directionAt(distance));
}

float TrafficCar::gapToCarAhead() const {
    const RoadLane& l = *lane;
    const float len = l.length();
    float best = kNothingAhead;
    for (const TrafficCar* other : l.cars()) {
        if (other == this || !other->isActiveAndEnabled()) continue;
        float ahead = other->distance - distance;
        if (l.loop && ahead <= 0) ahead += len;
        if (ahead <= 0) continue;
        best = std::min(best, ahead - (length + other->length) / 2);
    }
    return best;
}

float TrafficCar::gapToPlayer() const {
    const TrafficSystem* s = system.get();
    const SceneObject* followed = s ? s->player.get() : nullptr;
    if (!followed) return kNothingAhead;
    const Vec3 here = transform().position();
    const Vec3 forward = lane->directionAt(distance);
    Vec3 offset = followed->transform().position() - here;
    offset.y = 0;
    const float along = dot(offset, forward);
    const float across = (offset - forward * along).length();
    const float nose = length / 2;
    if (along <= 0 || along - nose > lookAhead || across > stopWidth / 2) return kNothingAhead;
    return along - nose;
}

float TrafficCar::clearance() const {
    if (!lane) return kNothingAhead;
    const float car = gapToCarAhead();
    const float person = gapToPlayer();
    return std::min(car == kNothingAhead ? kNothingAhead : car - minGap,
                    person == kNothingAhead ? kNothingAhead : person - playerGap);
}

void TrafficCar::keepLaneRegistration() {
    if (lane == registeredLane_ && lane) return;
    if (RoadLane* old = registeredLane_.get()) old->removeCar(*this);
    registeredLane_ = lane;
    if (RoadLane* now = lane.get()) now->addCar(*this);
}

void TrafficCar::onUpdate() {
    keepLaneRegistration();
    if (!lane) return;
    const float dt = world().time().deltaTime;
    const float room = std::max(0.0f, clearance());
    // Aim for the speed from which the car can still stop within the free road ahead.
    float target = std::max(0.0f, lane->speedLimit);
    if (room != kNothingAhead) target = std::min(target, std::sqrt(2 * braking * room));
    speed = speed < target ? std::min(target, speed + acceleration * dt) : std::max(target, speed - braking * dt);
    distance += std::min(speed * dt, room);
    if (!lane->loop && distance >= lane->length()) {
        world().destroy(object());
        return;
    }
    distance = lane->wrap(distance);
    placeOnLane();
}

void TrafficCar::onDisabled() {
    if (RoadLane* l = registeredLane_.get()) l->removeCar(*this);
    registeredLane_.reset();
}

// ---- TrafficSystem

std::vector<TrafficCar*> TrafficSystem::cars() const {
    std::vector<TrafficCar*> out;
    for (const auto& c : cars_)
        if (TrafficCar* car = c.get()) out.push_back(car);
    return out;
}

void TrafficSystem::onFirstFrame() { random_.seed(static_cast<std::uint32_t>(seed)); }

void TrafficSystem::onUpdate() {
    std::erase_if(cars_, [](const Handle<TrafficCar>& c) { return !c; });
    const SceneObject* followed = player.get();
    if (!followed) return;
    const Vec3 centre = followed->transform().position();
    despawnFar(centre);
    if (static_cast<int>(cars_.size()) >= maxCars) return;
    const std::vector<Spot> spots = freeSpots(centre);
    if (!spots.empty()) spawn(spots[next(static_cast<std::uint32_t>(spots.size()))]);
}

void TrafficSystem::despawnFar(const Vec3& centre) {
    std::erase_if(cars_, [&](const Handle<TrafficCar>& c) {
        if (groundDistance(c->transform().position(), centre) <= despawnRadius) return false;
        world().destroy(c->object());
        return true;
    });
}

std::vector<TrafficSystem::Spot> TrafficSystem::freeSpots(const Vec3& centre) const {
    std::vector<Spot> out;
    const float step = std::max(spawnSpacing, 0.5f);
    for (const auto& handle : lanes) {
        RoadLane* lane = handle.get();
        if (!lane) continue;
        const float len = lane->length();
        for (float d = 0; d <= len; d += step) {
            const Vec3 at = lane->positionAt(d);
            const float fromPlayer = groundDistance(at, centre);
            if (fromPlayer < minSpawnDistance || fromPlayer > spawnRadius) continue;
            const bool taken = std::any_of(cars_.begin(), cars_.end(), [&](const Handle<TrafficCar>& c) {
                return groundDistance(c->transform().position(), at) < spawnClearance;
            });
            if (!taken) out.push_back({lane, d});
        }
    }
    return out;
}

SceneObject* TrafficSystem::pickTemplate() {
    std::vector<SceneObject*> present;
    for (const ObjectRef& t : carTemplates)
        if (SceneObject* o = t.get()) present.push_back(o);
    return present.empty() ? nullptr : present[next(static_cast<std::uint32_t>(present.size()))];
}

void TrafficSystem::spawn(const Spot& spot) {
    SceneObject* parent = holder.get();
    SceneObject* made = nullptr;
    TrafficCar* car = nullptr;
    if (SceneObject* tmpl = pickTemplate()) {
        made = &cloneObject(*tmpl, parent, true);
        car = made->getComponent<TrafficCar>();
        if (!car) car = &made->addComponent<TrafficCar>();
    } else {
        made = &world().createObject("TrafficCar", parent);
        made->setActive(false);
        car = &made->addComponent<TrafficCar>();
        made->addComponent<BoxCollider>().size = {2, 1.5f, car->length};
    }
    car->lane = spot.lane;
    car->distance = spot.distance;
    car->system = this;
    car->speed =
        std::min(std::max(0.0f, spot.lane->speedLimit), std::sqrt(2 * car->braking * std::max(0.0f, car->clearance())));
    car->placeOnLane();
    made->setActive(true);
    cars_.emplace_back(car);
}

std::uint32_t TrafficSystem::next(std::uint32_t bound) {
    // Plain modulo of the engine's output: the same on every standard library, unlike distributions.
    return static_cast<std::uint32_t>(random_() % bound);
}

void registerTrafficTypes() {
    registerComponent<RoadLane>("RoadLane")
        .field("points", &RoadLane::points)
        .field("direction", &RoadLane::direction)
        .field("speedLimit", &RoadLane::speedLimit)
        .field("loop", &RoadLane::loop);
    registerComponent<TrafficCar>("TrafficCar")
        .field("lane", &TrafficCar::lane)
        .field("distance", &TrafficCar::distance)
        .field("speed", &TrafficCar::speed)
        .field("acceleration", &TrafficCar::acceleration)
        .field("braking", &TrafficCar::braking)
        .field("length", &TrafficCar::length)
        .field("minGap", &TrafficCar::minGap)
        .field("lookAhead", &TrafficCar::lookAhead)
        .field("stopWidth", &TrafficCar::stopWidth)
        .field("playerGap", &TrafficCar::playerGap)
        .field("system", &TrafficCar::system)
        .op("placeOnLane", &TrafficCar::placeOnLane);
    registerComponent<TrafficSystem>("TrafficSystem")
        .field("player", &TrafficSystem::player)
        .field("holder", &TrafficSystem::holder)
        .field("carTemplates", &TrafficSystem::carTemplates)
        .field("lanes", &TrafficSystem::lanes)
        .field("maxCars", &TrafficSystem::maxCars)
        .field("spawnRadius", &TrafficSystem::spawnRadius)
        .field("minSpawnDistance", &TrafficSystem::minSpawnDistance)
        .field("despawnRadius", &TrafficSystem::despawnRadius)
        .field("spawnSpacing", &TrafficSystem::spawnSpacing)
        .field("spawnClearance", &TrafficSystem::spawnClearance)
        .field("seed", &TrafficSystem::seed)
        .op("setPlayer", &TrafficSystem::setPlayer);
}

}  // namespace engine
