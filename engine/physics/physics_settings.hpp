#pragma once
// The physics settings, one definition struct per kind, each field with its unit. The defaults
// written here are the only ones: scene files, the components and the physics world all start from
// these structs.
#include <cstdint>

#include "engine/base/math.hpp"

namespace engine {

// Which of the three world axes a constraint holds.
struct AxisFlags {
    bool x = false, y = false, z = false;
    friend bool operator==(const AxisFlags&, const AxisFlags&) = default;
};

// One rigid body.
struct BodySettings {
    float mass = 1;             // kilograms; used by dynamic bodies only
    float drag = 0;             // linear damping, share of the velocity lost per second (0 .. 1)
    float angularDrag = 0.05f;  // angular damping, share of the turn rate lost per second (0 .. 1)
    bool useGravity = true;     // whether the world's gravity pulls this body (dynamic bodies only)
    bool isKinematic = false;   // moved only by its transform, pushes dynamic bodies, never pushed
    AxisFlags freezePosition;   // world axes along which the body does not move
    AxisFlags freezeRotation;   // world axes about which the body does not turn
};

// A walking character's kinematic capsule (CharacterMover).
struct CharacterSettings {
    float stepHeight = 0.35f;  // metres: the highest kerb it walks up
    float slopeLimit = 45;     // degrees: the steepest ground it stands on and walks up
};

// The physics world of one scene world.
struct WorldSettings {
    Vec3 gravity{0, -9.81f, 0};  // metres per second squared
    float stepsPerSecond = 60;   // fixed simulation steps per second of game time
    int maxStepsPerFrame = 8;    // steps one frame may run; game time beyond them is dropped
};

// Physics layers are 0 .. kLayerCount-1; a layer mask has bit n set for layer n.
inline constexpr int kLayerCount = 32;
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;

}  // namespace engine
