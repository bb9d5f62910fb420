#pragma once
// A character's rag doll (a pedestrian hit by a car). The character's object stands on its feet:
// its origin is at the soles, facing its forward axis, with its own solid collider (usually a
// kinematic capsule) and rigid body on it.
//
// The rag doll is nine capsule bodies sized from `height` and sharing `mass`: pelvis, torso, head,
// the upper and lower legs and the two arms, joined by cone-twist joints (waist, neck, hips,
// shoulders) and hinges (knees). They live under their own object beside the character and are off
// until fall().
//
// fall(push) switches the character's solid collider and rigid body off, puts the rag doll's bodies
// where the character stands and gives the pelvis the push, a velocity in metres per second (a car's
// speed where it hit), so that the body falls away from the car. `getUpTime` seconds of game time
// later the character stands up again where the pelvis lies, on the ground under it, turned as it was
// before the fall; its collider and body come back on and the rag doll goes off. A character that
// has fallen ignores further pushes until it stands. The kit moving the character should leave it
// alone while fallen().
//
// A character switched off while it lies (a pedestrian the game hides after a fall) has its rag doll
// put away at once: the bodies go off and its own collider and body come back on, where its object
// stands, so it is on its feet whenever it is shown again.
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class SceneObject;
class RigidBody;

class RagDoll : public Component {
public:
    float height = 1.8f;  // metres, soles to the top of the head
    float mass = 70;      // kilograms, shared by the bodies
    float getUpTime = 3;  // seconds of game time from the fall to standing again

    void fall(const Vec3& push);
    bool fallen() const { return fallen_; }
    // The rag doll's pelvis body, once the rag doll has been made (at the first fall), else nullptr.
    RigidBody* pelvis() const;
    // The object holding the rag doll's bodies, or nullptr before the first fall.
    SceneObject* bodies() const { return root_.get(); }

    void onUpdate() override;
    void onDisabled() override;
    void onDestroyed() override;

private:
    void build();
    void standUp();
    void putAway();

    ObjectRef root_;
    std::vector<ObjectRef> parts_;        // in the order of the layout, the pelvis first
    std::vector<Handle<Component>> off_;  // the character's own collider and body, switched off
    float fallenFor_ = 0;                 // seconds
    bool fallen_ = false;
};

}  // namespace engine
