#pragma once
// Road traffic: cars generated on road lanes around the player, driven along the lanes, removed
// when they are left far away.
//
//   RoadLane       a lane's centre line (a polyline), its driving direction and speed limit
//   TrafficCar     drives one lane: lane speed, a gap to the car ahead, a stop for the player
//   TrafficSystem  keeps up to `maxCars` cars alive around the followed player transform
//
// Distances are metres, speeds metres per second. Positions along a lane follow its points (slopes
// included); distances to the player and between spawn spots and cars are measured on the ground
// plane (x, z), heights ignored. Cars move on game time, so traffic freezes while the time scale is 0.
//
// Cost. A lane keeps its world shape (lane_geometry.hpp) and its cars in order along it, so a car's
// frame costs the same with 50 or 800 cars on the road; the spawn test files the system's cars in a
// ground grid (ground_grid.hpp) once per frame instead of comparing every spot with every car.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/kits/traffic/ground_grid.hpp"
#include "engine/kits/traffic/lane_geometry.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class TrafficCar;
class TrafficSystem;

// One lane of a road. `points` lie in the lane object's local space, so moving the object moves the
// lane. Positions along the lane are distances in metres from its start in driving order: the first
// point when `direction` is 1, the last point when it is -1. The world shape is worked out again
// only when the points, direction, loop flag or the object's world pose change (lane_geometry.hpp).
class RoadLane : public Component {
public:
    std::vector<Vec3> points;
    int direction = 1;      // 1: cars drive from the first point to the last; -1: the other way
    float speedLimit = 10;  // metres per second
    bool loop = false;      // the lane closes back on its start (a ring road); else cars leave at its end

    // Length in world space along the driving order (including the closing segment of a loop).
    float length() const;
    // The world point `distance` metres along the lane: clamped to the ends, wrapped for a loop.
    // A lane without points is the lane object's position.
    Vec3 positionAt(float distance) const;
    // The unit driving direction (on the ground plane) at that distance; the object's forward when
    // the lane has fewer than two distinct points.
    Vec3 directionAt(float distance) const;
    // The world points in driving order.
    std::vector<Vec3> drivingPoints() const;
    // Where `distance` lands on the lane: wrapped into [0, length) for a loop, unchanged otherwise.
    float wrap(float distance) const;

    // The world shape, brought up to date.
    const LaneGeometry& geometry() const;

    // The cars driving this lane now, in order along it from its start (kept by the cars themselves).
    std::vector<TrafficCar*> cars() const;
    // The nearest car in front of `car` on this lane (round the loop on a loop), or none; a car level
    // with it is not in front. Looks at the neighbours in the lane's order, not at every car, and
    // works for a car not yet on the lane (one being placed) too.
    TrafficCar* carAhead(const TrafficCar& car) const;

private:
    friend class TrafficCar;
    // Each car is filed under its distance when it was last placed; the list is sorted by it.
    struct Entry {
        float distance;
        Handle<TrafficCar> car;
    };
    void addCar(TrafficCar& car);
    void removeCar(const TrafficCar& car);
    void carMoved(TrafficCar& car);                    // files the car under its current distance
    std::size_t indexOf(const TrafficCar& car) const;  // the list's size when the car is not on it
    std::size_t slotAfter(float distance) const;       // the first entry filed further along
    std::vector<Entry> cars_;
    mutable LaneGeometry geometry_;
};

// A car that drives its lane. Every frame it aims for the lane's speed limit, and slows so that it
// can stop `minGap` metres short of the car ahead on its lane (bumper to bumper, `length` metres per
// car) and `playerGap` metres short of the followed player (its TrafficSystem's) when the player is
// less than `lookAhead` metres in front inside a corridor `stopWidth` metres wide. It never closes
// in further than those gaps. On an open lane the car is destroyed when it reaches the end.
// The car's transform is set from the lane each frame, facing the driving direction. As the
// BodyDriver of its object's RigidBody the car is a kinematic body: the player's car and other
// dynamic bodies collide with it and push against it, and it is never pushed.
// A car joins its lane's order at its first frame on that lane and leaves it when it is disabled or
// changes lanes; a `distance` set from outside takes its place in the order at the car's next frame.
class TrafficCar : public Component, public BodyDriver {
public:
    Handle<RoadLane> lane;
    float distance = 0;            // metres along the lane
    float speed = 0;               // metres per second, now
    float acceleration = 3;        // metres per second squared
    float braking = 8;             // metres per second squared
    float length = 4.5f;           // metres, bumper to bumper
    float minGap = 2.5f;           // metres kept to the car ahead
    float lookAhead = 14;          // metres ahead in which the player is noticed
    float stopWidth = 3;           // metres: width of the corridor ahead checked for the player
    float playerGap = 5;           // metres from the nose to the player's position
    Handle<TrafficSystem> system;  // whose followed player this car stops for; may be empty

    // Puts the transform at the lane position for `distance`, facing the driving direction.
    void placeOnLane();
    // Free road ahead before the car must have stopped (the smaller of the gap to the car ahead and
    // the gap to the player, less the gap to keep); a large value when nothing is ahead.
    float clearance() const;

    void onUpdate() override;
    void onDisabled() override;

private:
    friend class RoadLane;
    float clearanceOn(const RoadLane& l, const LaneGeometry& shape) const;
    float gapToCarAhead(const RoadLane& l, const LaneGeometry& shape) const;
    float gapToPlayer(const LaneGeometry& shape) const;
    void place(const LaneGeometry& shape);
    void keepLaneRegistration();
    Handle<RoadLane> registeredLane_;
    float filedDistance_ = 0;           // the distance its lane has it filed under
    mutable std::size_t laneSlot_ = 0;  // where its lane last found it in its order
};

// Generates traffic around `player`. While this component is enabled on an active object, every
// frame it:
//   1. removes its cars (destroying them) that are farther than `despawnRadius` from the player;
//   2. spawns at most one new car when it has fewer than `maxCars`: a spot is picked, with the
//      seeded random sequence, among the spots every `spawnSpacing` metres along each lane of
//      `lanes` that lie between `minSpawnDistance` and `spawnRadius` from the player and at least
//      `spawnClearance` metres from every car of this system.
// One car a frame spreads the filling of an empty town over frames. A frame's spawn work is one pass
// over the cars, filing them in a ground grid, and one over the spots, each checked only against
// the cars filed near it.
// Nothing is generated or removed while there is no player. While its object is inactive nothing is
// generated at all; cars already on the road drive on (under `holder`, whose object can be switched
// off to take them out of view).
//
// A new car is a copy (clone.hpp) of one of `carTemplates`, chosen with the seeded sequence; a copy
// without a TrafficCar gets one, and a copy without a RigidBody a kinematic one. Without any
// template a plain car is made: an object named "TrafficCar" with a TrafficCar, a kinematic
// RigidBody and a BoxCollider of 2 by 1.5 by `length` metres. The car starts on its
// lane at the lane's speed limit (slower when a car or the player is close ahead, so that it can
// stop in time), parented under `holder` (a root object when there is none).
// The random sequence starts from `seed` on the component's first frame: the same scene and seed
// spawn the same cars in the same places.
class TrafficSystem : public Component {
public:
    ObjectRef player;  // the followed transform
    ObjectRef holder;  // parent of the generated cars
    std::vector<ObjectRef> carTemplates;
    std::vector<Handle<RoadLane>> lanes;
    int maxCars = 20;
    float spawnRadius = 120;
    float minSpawnDistance = 40;
    float despawnRadius = 160;
    float spawnSpacing = 10;   // metres between spawn spots along a lane
    float spawnClearance = 8;  // metres kept free around a spawn spot
    int seed = 1;

    // Follows another transform from now on (the on-foot character, the car being driven).
    void setPlayer(ObjectRef followed) { player = followed; }
    // The cars this system generated that are still on the road, oldest first.
    std::vector<TrafficCar*> cars() const;
    int carCount() const;

    void onFirstFrame() override;
    void onUpdate() override;

private:
    struct Spot {
        RoadLane* lane;
        float distance;
    };
    void despawnFar(const Vec3& centre);
    std::vector<Spot> freeSpots(const Vec3& centre);
    void spawn(const Spot& spot);
    SceneObject* pickTemplate();
    std::uint32_t next(std::uint32_t bound);  // uniform in [0, bound)

    std::vector<Handle<TrafficCar>> cars_;
    std::mt19937 random_;
    std::vector<Vec3> carPositions_;  // kept between frames to spare the allocation
    GroundGrid carGrid_;
};

// Registers RoadLane, TrafficCar and TrafficSystem with their fields and operations.
void registerTrafficTypes();

}  // namespace engine
