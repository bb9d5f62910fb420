/*
 * Connects scene objects to the world's navigation. Shapes register with the Navigation system
 * while enabled and work out their world-space box when asked. Agents plan on its mesh, then each
 * frame step the stored motion from the object's current position, write the result to the
 * transform and turn towards the displacement.
 */
#include "engine/nav/nav_components.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/nav/nav_service.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// The heading of a rotation about the vertical axis, in the NavBox sense (+z turning towards +x).
float yawOf(const Quat& rotation) {
    const Vec3 right = rotation.rotate({1, 0, 0});
    if (right.x * right.x + right.z * right.z < 1e-8f) {  // on its side: take the yaw from the forward axis
        const Vec3 forward = rotation.rotate({0, 0, 1});
        return std::atan2(forward.x, forward.z) * kRadToDeg;
    }
    return std::atan2(-right.z, right.x) * kRadToDeg;
}

// `degrees` brought into [-180, 180).
float wrapSigned(float degrees) {
    // fmod keeps the sign of its argument, hence the correction below: -190 gives -10, then 350,
    // then 170, while 180 comes out as -180.
    const float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    return (wrapped < 0 ? wrapped + 360.0f : wrapped) - 180.0f;
}

}  // namespace

// --- surfaces and obstacles -----------------------------------------------------------------------

void NavShape::onEnabled() { world().system<Navigation>().add(*this); }
void NavShape::onDisabled() { world().system<Navigation>().remove(*this); }

NavBox NavShape::worldBox(float faceSign) const {
    const Transform& t = transform();
    const Vec3 position = t.position();
    const Vec3 extent = size.scaled(t.lossyScale());
    NavBox box;
    box.centerX = position.x;
    box.centerZ = position.z;
    box.halfX = std::abs(extent.x) / 2;
    box.halfZ = std::abs(extent.z) / 2;
    box.yawDegrees = yawOf(t.rotation());
    // The absolute extent keeps top and bottom in place under a negative scale.
    box.y = position.y + faceSign * std::abs(extent.y) / 2;
    return box;
}

// --- agents -----------------------------------------------------------------------------------------

bool NavAgent::setDestination(const Vec3& target) {
    // Passing this check also means there is a mesh, so the pointer below can be dereferenced.
    if (!isOnNavMesh()) {
        resetPath();
        return false;
    }
    return motion_.setDestination(*world().system<Navigation>().mesh(), toNavPoint(transform().position()),
                                  toNavPoint(target));
}

void NavAgent::resetPath() { motion_ = NavAgentMotion{}; }

bool NavAgent::isOnNavMesh() const {
    return isActiveAndEnabled() && world().system<Navigation>().isOnMesh(transform().position());
}

Vec3 NavAgent::destination() const { return toVec3(motion_.destination()); }

bool NavAgent::arrived() const { return motion_.arrived(toNavPoint(transform().position())); }

std::vector<Vec3> NavAgent::corners() const {
    std::vector<Vec3> out;
    out.reserve(motion_.corners().size());
    for (const NavPoint& p : motion_.corners()) out.push_back(toVec3(p));
    return out;
}

void NavAgent::onUpdate() {
    if (isStopped || !motion_.hasPath()) return;
    const float dt = world().time().deltaTime;
    // Copied each frame, since resetPath replaces the motion along with these values.
    motion_.setSpeed(speed);
    motion_.setStoppingDistance(stoppingDistance);
    Transform& t = transform();
    const Vec3 from = t.position();
    const Vec3 to = toVec3(motion_.step(toNavPoint(from), dt));
    t.setPosition(to);
    faceTravel(to - from, dt);
}

void NavAgent::onDisabled() { resetPath(); }

void NavAgent::faceTravel(const Vec3& moved, float dt) {
    // For a purely vertical move atan2(0, 0) would give 0 and turn the object towards +z.
    if (moved.x * moved.x + moved.z * moved.z < 1e-10f) return;
    Transform& t = transform();
    const float wanted = std::atan2(moved.x, moved.z) * kRadToDeg;
    // Takes the short way round: heading -170 and wanted 170 differ by 340, which wraps to -20.
    float turn = wrapSigned(wanted - yawOf(t.rotation()));
    if (angularSpeed > 0) turn = std::clamp(turn, -angularSpeed * dt, angularSpeed * dt);
    // Multiplying on the left turns about the world's vertical axis and keeps any tilt.
    t.setRotation(Quat::angleAxis(turn, {0, 1, 0}) * t.rotation());
}

void registerNavigationTypes() {
    registerRecord<NavShape>("NavShape").field("size", &NavShape::size);
    registerComponent<NavSurface>("NavSurface").base<NavShape>();
    registerComponent<NavObstacle>("NavObstacle").base<NavShape>();
    registerComponent<NavAgent>("NavAgent")
        .field("speed", &NavAgent::speed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("isStopped", &NavAgent::isStopped)
        .op("resetPath", &NavAgent::resetPath);
}

}  // namespace engine
