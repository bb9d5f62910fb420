#pragma once
// Something on the road that the player's car can knock over: the level's pedestrians.
//
// The vehicle rig (PlayerManager) looks for it among the components of the object whose collider,
// tagged "people", entered the car's trigger, and tells it about the hit. A pedestrian component
// implements it next to engine::Component:
//
//   class People : public engine::Component, public HitByCar {
//   public:
//       void OnHitPeople(int value) override;   // value 0: hit by the player's car
//   };
#include "engine/runtime/scene_object.hpp"

class HitByCar {
public:
    // The car ran into this pedestrian; the rig passes 0.
    virtual void OnHitPeople(int value) = 0;

protected:
    HitByCar() = default;
    ~HitByCar() = default;
    HitByCar(const HitByCar&) = default;
    HitByCar& operator=(const HitByCar&) = default;
};

// The first component of `object` that can be hit by the car, or nullptr.
HitByCar* findHitByCar(const engine::SceneObject& object);
