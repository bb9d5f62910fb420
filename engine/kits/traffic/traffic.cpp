/*
 * Drives cars along lanes and keeps a population of them around a followed object. Each frame a
 * car first files itself in its lane's sorted list, then asks the lane for the car ahead, turns
 * the free road into a speed, moves, and files its new distance. Lane and car share that order:
 * the lane holds the entries, while the car holds its filed distance and a slot hint, and these
 * must change together. The system drops dead and distant cars before it looks for a free spot and
 * spawns at most one car.
 */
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

// Stands for a free road. It is tested by equality, so the gap functions must hand it on
// unchanged.
constexpr float kNothingAhead = std::numeric_limits<float>::max();

}  // namespace

// ---- RoadLane

const LaneGeometry& RoadLane::geometry() const {
    // The queries below all pass through here, so none of them can read a shape older than the
    // lane's present fields and pose.
    geometry_.update(transform(), points, direction, loop);
    return geometry_;
}

std::vector<Vec3> RoadLane::drivingPoints() const { return geometry().points(); }
float RoadLane::length() const { return geometry().length(); }
float RoadLane::wrap(float d) const { return geometry().wrap(d); }
Vec3 RoadLane::positionAt(float d) const { return geometry().positionAt(d); }
Vec3 RoadLane::directionAt(float d) const { return geometry().directionAt(d); }

std::vector<TrafficCar*> RoadLane::cars() const {
    std::vector<TrafficCar*> out;
    for (const Entry& e : cars_)
        if (TrafficCar* car = e.car.get()) out.push_back(car);
    return out;
}

// Finds the car's entry by handle id. laneSlot_ is only a hint, since adding or erasing another
// car shifts entries without telling this one; it is checked before use and renewed after a
// search.
std::size_t RoadLane::indexOf(const TrafficCar& car) const {
    // Where the car was last found holds while no car was filed or taken off before it.
    if (car.laneSlot_ < cars_.size() && cars_[car.laneSlot_].car.id() == car.handleId()) return car.laneSlot_;
    // Else a binary search for its filing distance, then past any car filed at the same distance.
    auto it = std::lower_bound(cars_.begin(), cars_.end(), car.filedDistance_,
                               [](const Entry& e, float d) { return e.distance < d; });
    while (it != cars_.end() && it->distance == car.filedDistance_ && it->car.id() != car.handleId()) ++it;
    if (it == cars_.end() || it->car.id() != car.handleId()) return cars_.size();
    car.laneSlot_ = static_cast<std::size_t>(it - cars_.begin());
    return car.laneSlot_;
}

// Entries filed at exactly d are passed over: with 5, 8, 8, 12 and d = 8 the result is 3, so a
// newly filed car lands behind its equals and the list stays sorted.
std::size_t RoadLane::slotAfter(float d) const {
    const auto at =
        std::upper_bound(cars_.begin(), cars_.end(), d, [](float value, const Entry& e) { return value < e.distance; });
    return static_cast<std::size_t>(at - cars_.begin());
}

void RoadLane::addCar(TrafficCar& car) {
    // Must equal the distance stored in the entry, because indexOf searches for exactly this
    // value.
    car.filedDistance_ = car.distance;
    cars_.insert(cars_.begin() + static_cast<std::ptrdiff_t>(slotAfter(car.distance)), Entry{car.distance, &car});
}

void RoadLane::removeCar(const TrafficCar& car) {
    const std::size_t i = indexOf(car);
    if (i < cars_.size()) cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(i));
}

void RoadLane::carMoved(TrafficCar& car) {
    const std::size_t i = indexOf(car);
    if (i == cars_.size()) return;
    // Cars keep their gaps, so a move almost always stays between the same neighbours; a wrap round
    // a loop or a distance set from outside files the car again.
    const bool afterPrevious = i == 0 || cars_[i - 1].distance <= car.distance;
    // Ties count as in order on both sides, so a car level with a neighbour is not refiled.
    const bool beforeNext = i + 1 == cars_.size() || car.distance <= cars_[i + 1].distance;
    if (afterPrevious && beforeNext) {
        cars_[i].distance = car.filedDistance_ = car.distance;
        return;
    }
    // The old entry goes first, or the car would be listed twice. On a 100 m loop, a car going
    // from 99.5 to 0.3 leaves the end of the list and is filed near its front.
    cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(i));
    addCar(car);
}

TrafficCar* RoadLane::carAhead(const TrafficCar& car) const {
    const std::size_t count = cars_.size();
    // The scan starts just after the car in the order, or, for a car not on this lane yet (one being
    // placed), where it would be filed.
    const std::size_t self = indexOf(car);
    const std::size_t first = self < count ? self + 1 : slotAfter(car.distance);
    const float len = loop ? length() : 0;
    // The next cars in order, round to the start on a loop; only cars level with this one (or not
    // yet refiled after a distance set from outside) are passed over.
    for (std::size_t step = 0; step < count; ++step) {
        // An open lane has nothing beyond its last entry, whereas a loop goes on from index 0
        // through the modulo below.
        if (!loop && first + step >= count) break;
        const std::size_t j = (first + step) % count;
        // On a loop the last step comes back to the car itself, which must not count as its own
        // obstacle.
        TrafficCar* other = j == self ? nullptr : cars_[j].car.get();
        if (!other) continue;
        float ahead = other->distance - car.distance;
        // On a 100 m loop, a car at 95 sees one at 5 as -90 + 100 = 10 m ahead.
        if (loop && ahead < 0) ahead += len;
        if (ahead > 0) return other;
    }
    return nullptr;
}

// ---- TrafficCar

void TrafficCar::placeOnLane() { place(lane->geometry()); }

float TrafficCar::clearance() const { return lane ? clearanceOn(*lane, lane->geometry()) : kNothingAhead; }

// The frame's steps take the lane and its shape from onUpdate, which brings the shape up to date once.
void TrafficCar::place(const LaneGeometry& shape) {
    const Vec3 at = shape.positionAt(distance);
    transform().setPosition(at);
    // The position is set first and the target is measured from it. The direction has no height,
    // so the target is level with the car and it stays upright on a slope.
    transform().lookAt(at + shape.directionAt(distance));
}

float TrafficCar::gapToCarAhead(const RoadLane& l, const LaneGeometry& shape) const {
    const TrafficCar* other = l.carAhead(*this);
    if (!other) return kNothingAhead;
    float ahead = other->distance - distance;
    // carAhead returns a car with a smaller distance only on a loop, so a negative value here
    // means it lies past the start.
    if (ahead < 0) ahead += shape.length();  // round the loop
    // Distances refer to car centres, so half of each length comes off: two 4.5 m cars 10 m apart
    // have 5.5 m between bumpers. Overlapping cars give a negative gap.
    return ahead - (length + other->length) / 2;
}

float TrafficCar::gapToPlayer(const LaneGeometry& shape) const {
    const TrafficSystem* s = system.get();
    const SceneObject* followed = s ? s->player.get() : nullptr;
    if (!followed) return kNothingAhead;
    const Vec3 here = transform().position();
    const Vec3 forward = shape.directionAt(distance);
    Vec3 offset = followed->transform().position() - here;
    offset.y = 0;
    // Splits the offset into a part along the driving direction and a part sideways. For a 4.5 m
    // car with the player 10 m ahead and 1 m aside, along is 10, across is 1 and the gap from the
    // nose is 10 - 2.25 = 7.75. A player beside the front half of the car gives a negative gap.
    const float along = dot(offset, forward);
    const float across = (offset - forward * along).length();
    const float nose = length / 2;
    if (along <= 0 || along - nose > lookAhead || across > stopWidth / 2) return kNothingAhead;
    return along - nose;
}

float TrafficCar::clearanceOn(const RoadLane& l, const LaneGeometry& shape) const {
    const float car = gapToCarAhead(l, shape);
    const float person = gapToPlayer(shape);
    // The margins come off before the comparison, as they differ: gaps of 5.5 to a car and 7.75 to
    // the player leave 3 and 2.75 with the default margins, so the player decides. The result is
    // negative once a margin is entered.
    return std::min(car == kNothingAhead ? kNothingAhead : car - minGap,
                    person == kNothingAhead ? kNothingAhead : person - playerGap);
}

void TrafficCar::keepLaneRegistration() {
    if (lane == registeredLane_ && lane) {
        // onUpdate files its own moves, so a difference here means the distance was set from
        // elsewhere.
        if (distance != filedDistance_) lane->carMoved(*this);
        return;
    }
    // Leave the old lane before joining the new one: addCar overwrites filedDistance_, which the
    // old lane may still need to find the entry.
    if (RoadLane* old = registeredLane_.get()) old->removeCar(*this);
    registeredLane_ = lane;
    if (RoadLane* now = lane.get()) now->addCar(*this);
}

void TrafficCar::onUpdate() {
    // Comes first, so that the search for the car ahead starts from an up-to-date order.
    keepLaneRegistration();
    RoadLane* l = lane.get();
    if (!l) return;
    const LaneGeometry& shape = l->geometry();
    const float dt = world().time().deltaTime;
    // Inside a margin the clearance is negative; as 0 it makes the car brake and stand, never
    // reverse, and keeps the square root below valid.
    const float room = std::max(0.0f, clearanceOn(*l, shape));
    // Aim for the speed from which the car can still stop within the free road ahead.
    float target = std::max(0.0f, l->speedLimit);
    // From v² = 2 · braking · room: with braking 8 and 4 m of room the target is 8 m/s.
    if (room != kNothingAhead) target = std::min(target, std::sqrt(2 * braking * room));
    // Speed changes by at most one frame's acceleration or braking and stops at the target: from
    // 10 towards 8 with braking 8 and dt 0.1 it becomes 9.2.
    speed = speed < target ? std::min(target, speed + acceleration * dt) : std::max(target, speed - braking * dt);
    // The step is capped by the room too, so a long frame or a sudden obstacle cannot carry the
    // car into the margin.
    distance += std::min(speed * dt, room);
    if (!l->loop && distance >= shape.length()) {
        world().destroy(object());
        return;
    }
    // Wrap before filing, or the lane's order would hold a distance beyond the loop's length.
    distance = shape.wrap(distance);
    l->carMoved(*this);
    place(shape);
}

void TrafficCar::onDisabled() {
    // Uses the lane that holds the entry, as `lane` may have been changed since. Clearing the
    // handle makes the next onUpdate file the car again.
    if (RoadLane* l = registeredLane_.get()) l->removeCar(*this);
    registeredLane_.reset();
}

// ---- TrafficSystem

std::vector<TrafficCar*> TrafficSystem::cars() const {
    std::vector<TrafficCar*> out;
    // Cars that reached the end of an open lane may still have a dead handle here until the next
    // onUpdate, so they are skipped.
    for (const auto& c : cars_)
        if (TrafficCar* car = c.get()) out.push_back(car);
    return out;
}

int TrafficSystem::carCount() const {
    return static_cast<int>(std::count_if(cars_.begin(), cars_.end(), [](const auto& c) { return bool(c); }));
}

void TrafficSystem::onFirstFrame() { random_.seed(static_cast<std::uint32_t>(seed)); }

void TrafficSystem::onUpdate() {
    // The steps below follow these handles without a check and take the list's size as the number
    // of cars, so dead ones go first.
    std::erase_if(cars_, [](const Handle<TrafficCar>& c) { return !c; });
    const SceneObject* followed = player.get();
    if (!followed) return;
    const Vec3 centre = followed->transform().position();
    despawnFar(centre);
    if (static_cast<int>(cars_.size()) >= maxCars) return;
    const std::vector<Spot> spots = freeSpots(centre);
    // The empty test also keeps next() from a modulo by 0.
    if (!spots.empty()) spawn(spots[next(static_cast<std::uint32_t>(spots.size()))]);
}

void TrafficSystem::despawnFar(const Vec3& centre) {
    std::erase_if(cars_, [&](const Handle<TrafficCar>& c) {
        if (groundDistance(c->transform().position(), centre) <= despawnRadius) return false;
        world().destroy(c->object());
        return true;
    });
}

std::vector<TrafficSystem::Spot> TrafficSystem::freeSpots(const Vec3& centre) {
    carPositions_.clear();
    for (const auto& c : cars_) carPositions_.push_back(c->transform().position());
    // The cell size equals the radius asked for below, the largest that anyCloserThan accepts.
    carGrid_.build(carPositions_, spawnClearance);
    std::vector<Spot> out;
    // The floor of half a metre keeps the loop below finite when the spacing is 0 or negative.
    const float step = std::max(spawnSpacing, 0.5f);
    for (const auto& handle : lanes) {
        RoadLane* lane = handle.get();
        if (!lane) continue;
        const LaneGeometry& shape = lane->geometry();
        for (float d = 0; d <= shape.length(); d += step) {
            const Vec3 at = shape.positionAt(d);
            const float fromPlayer = groundDistance(at, centre);
            if (fromPlayer < minSpawnDistance || fromPlayer > spawnRadius) continue;
            if (!carGrid_.anyCloserThan(at, spawnClearance)) out.push_back({lane, d});
        }
    }
    return out;
}

SceneObject* TrafficSystem::pickTemplate() {
    // Dead templates are left out before the draw, so each draw yields a usable one. With none
    // left, no random number is used up.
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
        // Kept inactive while its lane, distance and speed are still unset; it is switched on at
        // the end of the function.
        made->setActive(false);
        car = &made->addComponent<TrafficCar>();
        made->addComponent<BoxCollider>().size = {2, 1.5f, car->length};
    }
    if (!made->getComponent<RigidBody>()) made->addComponent<RigidBody>().isKinematic = true;
    car->lane = spot.lane;
    car->distance = spot.distance;
    car->system = this;
    // The same stopping rule as in onUpdate. The car is not in the lane's order yet, so carAhead
    // starts from where it would be filed. With nothing ahead the root is huge or infinite and the
    // speed limit wins.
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
    // The registered lane, filed distance and slot hint are left out, since the car and its lane
    // work them out while running.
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
