#pragma once
// The dynamics world under Physics: keeps one Bullet object per static collider and trigger and one
// per rigid body (its solid colliders as its shape), in step with the engine's components. Each
// Bullet object carries the handle id of its component, never a pointer. Internal to engine/physics;
// Bullet's own types stay in the source file.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/physics/physics_settings.hpp"

class btDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class Joint;
class RigidBody;

class BulletWorld {
public:
    explicit BulletWorld(const WorldSettings& settings);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // Brings the Bullet objects in line with these colliders and bodies (taking part now, in enable
    // order) and copies their transforms in. Objects of components no longer listed are removed here.
    // `matrix[layer]` is the mask of the layers that layer meets.
    void sync(const std::vector<Collider*>& colliders, const std::vector<RigidBody*>& bodies, const LayerMask* matrix);
    // Brings the constraints in line with these joints (taking part now, in enable order), after a
    // sync: a joint is made once both its bodies' objects exist and one is dynamic, and made again
    // after either is rebuilt; constraints of joints no longer listed are removed here.
    void syncJoints(const std::vector<Joint*>& joints);
    // Copies in the transforms of the colliders and bodies of the last sync as they are now, touching
    // only what moved. Returns false, leaving the rest as it was, when a collider's shape differs from
    // the one it was built with (a size or a scale changed): that takes a sync.
    bool refreshPoses();
    // Runs `steps` fixed steps, copies the dynamic bodies back to their transforms and velocities and
    // moves the triggers along.
    void simulate(int steps, float stepSeconds);

    // Every (trigger, other collider) whose shapes overlap now, triggers in enable order; a pair of
    // triggers comes twice. Pairs that cannot be a trigger contact (no rigid body on either side) are
    // left out early.
    std::vector<std::pair<Collider*, Collider*>> triggerOverlaps() const;
    // The colliders overlapping `collider`'s shape now, on layers its layer meets (itself left out).
    std::vector<Collider*> overlapping(const Collider& collider) const;
    bool overlaps(const Collider& a, const Collider& b) const;

    // A collider the moving shape touches, with the way out of it.
    struct Push {
        Collider* other;
        Vec3 normal;  // unit, out of `other` towards the moving shape
        float depth;  // metres
    };
    // The deepest contact with each collider that `moving`'s shape, moved by `offset`, overlaps.
    std::vector<Push> contacts(const Collider& moving, const Vec3& offset, LayerMask layers) const;

    // Something that rides on one dynamic body's Bullet object (a car's raycast wheels). It is
    // attached at the end of a sync once the body's object exists and is dynamic, and detached before
    // that object is rebuilt or removed, or when the attachment is dropped. While attached it acts
    // on the body before each fixed step, so its forces meet gravity in the same step.
    class Attachment {
    public:
        virtual ~Attachment() = default;
        virtual void attach(btDynamicsWorld& world, btRigidBody& body) = 0;
        virtual void detach(btDynamicsWorld& world) = 0;
        virtual void beforeStep(float stepSeconds) = 0;
        // Metres from the body's centre of mass within which what it does before a step looks at
        // the world (the wheels' rays): objects moved there by the game are brought up to date first.
        virtual float reach() const = 0;
    };
    void addAttachment(const RigidBody& body, Attachment& attachment);
    void removeAttachment(Attachment& attachment);

    struct Hit {
        Collider* collider;
        Vec3 point, normal;
        float fraction;  // of the way from the start to the end
    };
    // Colliders for which `accept` says false are passed through (every one when it is empty).
    using Accept = std::function<bool(const Collider&)>;
    std::optional<Hit> raycast(const Vec3& from, const Vec3& to, LayerMask layers, const Accept& accept = {}) const;
    std::optional<Hit> sphereCast(const Vec3& from, const Vec3& to, float radius, LayerMask layers) const;
    // `moving`'s shape (box, sphere or capsule) swept from its place moved by `from` along `motion`;
    // surfaces whose normal does not face the motion (ones it leaves or slides along) are passed.
    std::optional<Hit> shapeCast(const Collider& moving, const Vec3& from, const Vec3& motion, LayerMask layers,
                                 const Accept& accept) const;

    struct State;  // the Bullet objects, defined in the source

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine
