#include "engine/physics/character_mover.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/physics/physics.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kSkin = 1e-3f;            // metres kept between the shape and what it stops at
constexpr float kTiny = 1e-5f;            // metres: shorter moves are none
constexpr float kTerminalSpeed = 55;      // metres per second: a fall gets no faster
constexpr float kEdgeProbeIn = 0.02f;     // metres past an edge that a probe ray looks for its top
constexpr float kEdgeProbeHeight = 0.1f;  // metres above the contact the probe ray starts
constexpr float kAway = 1e-3f;            // share of a slide turned away from the surface
constexpr int kSlides = 3;                // surfaces one move slides along

Vec3 level(const Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

// One frame's sweeps: the shape swept from where `at` puts the character.
struct CharacterMover::Sweep {
    struct Result {
        Vec3 at;
        std::optional<PhysicsHit> hit;
        float travel;  // metres moved along the motion
    };

    Result advance(const Vec3& at, const Vec3& motion) const {
        const float length = motion.length();
        if (length < kTiny) return {at, std::nullopt, 0};
        const auto hit = physics.shapeCast(shape, at - start, motion);
        if (!hit) return {at + motion, std::nullopt, length};
        // The skin is kept square to the surface: the sweeps take closer shapes as touching.
        const float facing = -dot(motion, hit->normal) / length;
        const float travel = std::max(hit->distance - kSkin / std::max(facing, kSkin), 0.0f);
        return {at + motion * (travel / length), hit, travel};
    }

    // Ground it can stand on: gentle enough, or the edge of something whose top is, no higher than a
    // step above where the move began.
    bool walkable(const PhysicsHit& hit) const {
        if (hit.normal.y >= minNormalY) return true;
        const Vec3 out = level(hit.normal);
        if (out.length() < kTiny || hit.point.y > start.y + stepHeight) return false;
        const Vec3 probe = hit.point - out.normalized() * kEdgeProbeIn + Vec3{0, kEdgeProbeHeight, 0};
        const auto top = physics.raycast(probe, {0, -1, 0}, 2 * kEdgeProbeHeight, kAllLayers, &character);
        return top && top->normal.y >= minNormalY;
    }

    const Physics& physics;
    const SceneObject& character;
    const Collider& shape;
    Vec3 start;
    float stepHeight;
    float minNormalY;
};

void CharacterMover::reset() {
    grounded_ = false;
    fallSpeed_ = 0;
}

void CharacterMover::move(SceneObject& character, const Collider& shape, const Vec3& walk, float seconds,
                          const CharacterSettings& settings) {
    const Physics& physics = character.world().system<Physics>();
    // The sweeps below move nothing: the character is put where they end only at the end.
    const Physics::QueryBatch batch(physics);
    const Vec3 start = character.transform().position();
    const Sweep sweep{physics, character, shape, start, settings.stepHeight, std::cos(settings.slopeLimit * kDegToRad)};
    const bool wasGrounded = grounded_;
    const float gravity = std::max(-physics.settings().gravity.y, 0.0f);
    fallSpeed_ = wasGrounded ? 0 : std::min(fallSpeed_ + gravity * seconds, kTerminalSpeed);
    const float fall = fallSpeed_ * seconds;
    const float snap = wasGrounded ? settings.stepHeight : 0;

    // On the ground the walk is tried a step up first; where that finds no ground to stand on (a face
    // too high, a bank too steep, a ledge) it is walked again from the ground.
    Vec3 at = stride(sweep, start, walk, snap, fall, snap);
    if (wasGrounded && !grounded_) at = stride(sweep, start, walk, 0, fall, snap);
    // Standing still, the sweeps' rounding is not let to jitter the character.
    if ((at - start).length() < 2 * kSkin) at = start;
    character.transform().setPosition(at);
}

// Up by `up`, level along the walk sliding along what it meets, then down again and by `fall`.
Vec3 CharacterMover::stride(const Sweep& sweep, const Vec3& from, const Vec3& walk, float up, float fall, float snap) {
    const Vec3 raised = sweep.advance(from, {0, up, 0}).at;
    Vec3 at = raised;
    Vec3 remaining = level(walk);
    for (int i = 0; i < kSlides && remaining.length() > kTiny; ++i) {
        const float length = remaining.length();
        const Sweep::Result r = sweep.advance(at, remaining);
        at = r.at;
        if (!r.hit) break;
        remaining = remaining * (1 - r.travel / length);
        const Vec3 against = level(r.hit->normal);
        if (against.length() < kTiny) break;
        // Along the surface and a hair away from it: the sweeps take a shape moving even slightly
        // towards a surface it touches as stopped.
        const Vec3 n = against.normalized();
        remaining = remaining - n * (dot(remaining, n) - kAway * remaining.length());
    }
    return comeDown(sweep, at, raised.y - from.y + fall, snap);
}

// Down by `drop`, or by up to `drop + snap` onto ground it can stand on; steep ground turns the rest
// of the drop along its slope.
Vec3 CharacterMover::comeDown(const Sweep& sweep, Vec3 at, float drop, float snap) {
    Vec3 motion{0, -(drop + snap), 0};
    grounded_ = false;
    for (int i = 0; i < kSlides && motion.length() > kTiny; ++i) {
        const float length = motion.length();
        const Sweep::Result r = sweep.advance(at, motion);
        if (!r.hit) return at + motion * (std::min(drop, length) / length);
        at = r.at;
        if (sweep.walkable(*r.hit)) {
            grounded_ = true;
            fallSpeed_ = 0;
            return at;
        }
        drop = std::max(drop - r.travel, 0.0f);
        snap = 0;
        motion = motion * (drop / length);
        motion = motion - r.hit->normal * dot(motion, r.hit->normal);
        drop = motion.length();
    }
    return at;
}

}  // namespace engine
