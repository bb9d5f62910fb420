#include "engine/physics/vehicle_body.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <numbers>

#include "engine/physics/bullet_world.hpp"
#include "engine/physics/exact_ray.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Newtons: the springs are limited by their travel, not by force.
constexpr float kUnlimitedSpringForce = 1e9f;

btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform objectFrame(const SceneObject& o) {
    const Quat& q = o.transform().rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), toBt(o.transform().position()));
}

// The wheels' rays: they stand on every solid object the car meets, static ones too, but never on
// the car itself or on a trigger.
class WheelRays : public btVehicleRaycaster {
public:
    WheelRays(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& from, const btVector3& to, const btCollisionObject& self)
                : ClosestRayResultCallback(from, to), self(self) {}
            // Boxes are met here, exactly (exact_ray.hpp): Bullet's own test misses large ones.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (&object == &self || !object.hasContactResponse()) return false;
                if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
                if (!isBoxObject(object)) return true;
                float fraction;
                btVector3 normal;
                if (rayMeetsBox(object, m_rayFromWorld, m_rayToWorld, m_closestHitFraction, fraction, normal)) {
                    btCollisionWorld::LocalRayResult hit(&object, nullptr, normal, fraction);
                    // Bullet asks this while it walks its broadphase, between the results it reports.
                    const_cast<Callback*>(this)->addSingleResult(hit, true);
                }
                return false;
            }
            const btCollisionObject& self;
        } callback(from, to, chassis_);
        if (const btBroadphaseProxy* proxy = chassis_.getBroadphaseHandle()) {
            callback.m_collisionFilterGroup = proxy->m_collisionFilterGroup;
            callback.m_collisionFilterMask = proxy->m_collisionFilterMask;
        }
        world_.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
};

}  // namespace

struct VehicleBody::State : BulletWorld::Attachment {
    struct Controls {
        float engineForce = 0, brakeForce = 0, steerDegrees = 0;
    };

    void attach(btDynamicsWorld& world, btRigidBody& body) override {
        const RigidBody* car = chassis.get();
        if (!car) return;
        // Bullet's body sits at the car's collider, which may be offset from the car's origin.
        toChassis = body.getWorldTransform().inverse() * objectFrame(car->object());
        rays = std::make_unique<WheelRays>(world, body);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, &body, rays.get());
        vehicle->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward, as the car
        const btVector3 down = toChassis.getBasis() * btVector3(0, -1, 0);
        const btVector3 axle = toChassis.getBasis() * btVector3(-1, 0, 0);
        for (const WheelSettings& w : wheels) {
            tuning.m_suspensionStiffness = w.suspensionStiffness;
            tuning.m_suspensionCompression = w.suspensionDamping;
            tuning.m_suspensionDamping = w.suspensionDamping;
            tuning.m_maxSuspensionTravelCm = w.suspensionTravel * 100;
            tuning.m_frictionSlip = w.friction;
            tuning.m_maxSuspensionForce = kUnlimitedSpringForce;
            btWheelInfo& info = vehicle->addWheel(toChassis * toBt(w.mount), down, axle, w.suspensionRestLength,
                                                  w.radius, tuning, w.front);
            info.m_rollInfluence = w.rollInfluence;
        }
        for (int i = 0; i < vehicle->getNumWheels(); ++i) apply(i);
        // The farthest a wheel's ray reaches from the body's centre: its mount, then down its spring
        // at full stretch and its radius.
        reachMetres = 0;
        for (const WheelSettings& w : wheels)
            reachMetres = std::max(reachMetres, (toChassis * toBt(w.mount)).length() + w.suspensionRestLength +
                                                    w.suspensionTravel + w.radius);
    }

    float reach() const override { return reachMetres; }

    void detach(btDynamicsWorld&) override {
        vehicle.reset();
        rays.reset();
    }

    // The springs and tyres push before the step moves the body, so their forces meet gravity and
    // the contacts in the same step: a car at rest on its springs stays exactly where it stands.
    void beforeStep(float seconds) override {
        btRigidBody& body = *vehicle->getRigidBody();
        const btVector3 before = body.getLinearVelocity();
        vehicle->updateVehicle(seconds);
        levelTyreForces(body, body.getLinearVelocity() - before);
    }

    // The raycast wheels push along the ground at their contact points, a body's height below its
    // centre of mass, so every brake and drive force also pitches the car and moves its weight onto
    // one axle: a hard brake lifts the rear tyres' load, and with it their grip, until only part of
    // the asked deceleration gets through (a hand brake on the rear wheels alone the worst). The car
    // takes its tyres' pull along its length as if it acted at the height of its centre of mass:
    // the turn that pull would add about the car's sideways axis is taken back, so the wheels keep
    // their loads and the brakes their grip. Sideways, rollInfluence does the same job.
    void levelTyreForces(btRigidBody& body, const btVector3& velocityChange) const {
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        const btVector3 up = basis * (toChassis.getBasis() * btVector3(0, 1, 0));
        const btVector3 forward = basis * (toChassis.getBasis() * btVector3(0, 0, 1));
        btScalar depth = 0;  // of the grounded wheels' contacts below the centre of mass, on average
        int grounded = 0;
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            const btWheelInfo::RaycastInfo& contact = vehicle->getWheelInfo(i).m_raycastInfo;
            if (!contact.m_isInContact) continue;
            depth += (body.getCenterOfMassPosition() - contact.m_contactPointWS).dot(up);
            ++grounded;
        }
        if (grounded == 0 || body.getInvMass() <= 0) return;
        const btScalar pull = velocityChange.dot(forward) / body.getInvMass();  // newton-seconds along the car
        body.applyTorqueImpulse(up.cross(forward) * (pull * depth / static_cast<btScalar>(grounded)));
    }

    void apply(int i) const {
        const Controls& c = controls[static_cast<std::size_t>(i)];
        vehicle->applyEngineForce(c.engineForce, i);
        vehicle->setBrake(c.brakeForce * stepSeconds, i);  // Bullet takes the brake as an impulse per step
        vehicle->setSteeringValue(c.steerDegrees * kDegToRad, i);
    }

    BulletWorld* bullet = nullptr;
    float stepSeconds = 0;
    Handle<RigidBody> chassis;
    std::vector<WheelSettings> wheels;
    std::vector<Controls> controls;
    std::unique_ptr<WheelRays> rays;
    std::unique_ptr<btRaycastVehicle> vehicle;  // while attached
    btTransform toChassis;                      // the car's frame in the Bullet body's, while attached
    float reachMetres = 0;                      // of the wheels' rays from the body's centre, while attached
};

VehicleBody::VehicleBody(RigidBody& chassis, std::vector<WheelSettings> wheels) : state_(std::make_unique<State>()) {
    state_->chassis = &chassis;
    state_->controls.resize(wheels.size());
    state_->wheels = std::move(wheels);
    // The physics world outlives every component, and so every car's wheels.
    Physics& physics = chassis.world().system<Physics>();
    state_->bullet = physics.bullet_.get();
    state_->stepSeconds = 1.0f / physics.settings().stepsPerSecond;
    state_->bullet->addAttachment(chassis, *state_);
}

VehicleBody::~VehicleBody() { state_->bullet->removeAttachment(*state_); }

int VehicleBody::wheelCount() const { return static_cast<int>(state_->wheels.size()); }

const WheelSettings& VehicleBody::settings(int wheel) const {
    return state_->wheels.at(static_cast<std::size_t>(wheel));
}

void VehicleBody::setControls(int wheel, float engineForce, float brakeForce, float steerDegrees) {
    state_->controls.at(static_cast<std::size_t>(wheel)) = {engineForce, std::max(brakeForce, 0.0f), steerDegrees};
    if (state_->vehicle) state_->apply(wheel);
}

WheelPose VehicleBody::pose(int wheel) const {
    const WheelSettings& w = settings(wheel);
    if (!state_->vehicle) {
        const RigidBody* car = state_->chassis.get();
        if (!car) return {};
        const Transform& t = car->transform();
        const Vec3 centre = w.mount + Vec3{0, -w.suspensionRestLength, 0};
        return {t.position() + t.rotation().rotate(centre), t.rotation(), false, w.suspensionRestLength};
    }
    btRaycastVehicle& v = *state_->vehicle;
    // Bringing the wheel's transform up to where the body is now also clears the wheel's contact,
    // which the next step finds again; it is kept as the last step left it.
    btWheelInfo& info = v.getWheelInfo(wheel);
    const btWheelInfo::RaycastInfo contact = info.m_raycastInfo;
    v.updateWheelTransform(wheel, false);
    info.m_raycastInfo = contact;
    const btTransform& frame = v.getWheelTransformWS(wheel);
    return {fromBt(frame.getOrigin()), fromBt(frame.getRotation()), contact.m_isInContact, contact.m_suspensionLength};
}

std::vector<WheelSettings> standardWheels(const VehicleSettings& vehicle, const WheelSettings& wheel) {
    const float x = vehicle.trackWidth / 2, y = vehicle.wheelMountHeight, z = vehicle.wheelBase / 2;
    std::vector<WheelSettings> out(4, wheel);
    const Vec3 mounts[4] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
    for (int i = 0; i < 4; ++i) {
        out[i].mount = mounts[i];
        out[i].front = i < 2;
    }
    return out;
}

}  // namespace engine
