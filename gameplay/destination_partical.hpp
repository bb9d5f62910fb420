#pragma once
// A destination marker: the end of a leg of the level. The level controller moves it to the current
// leg's end; a collider tagged "Player" entering its trigger ends the leg, for the arrivals the marker
// is set for (several flags run every matching case, in this order):
//   - `isTPS`: the on-foot character (named "Player_Gang") reaches the car: the get-in button goes,
//     the character stops and gets in; the marker switches itself off. When the character's own
//     object carries a vehicle rig without the fade variant, the on-foot controls go too and the
//     rig's driver door, if not used yet, becomes the level controller's `CarEnterpoint`; otherwise
//     the controller gets in by the `CarEnterpoint` it already has (set in the scene);
//   - `isCar`: the player's car: the effect shows, the car stops, the car controls go, the end-of-leg
//     cut-scene starts;
//   - `isOtherVahicle`: the player in another vehicle: the on-foot controls go, the end-of-leg
//     cut-scene starts.
// The car and other-vehicle cases leave the marker on; the cut-scene routine takes over.
// Every entry logs "OTE_Kon_" and the collider's object name.
#include "engine/physics/physics.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class DestinationPartical : public engine::Component {
public:
    bool isTPS = false;               // reacts to the player on foot reaching the car
    bool isCar = false;               // reacts to the player's car
    bool isOtherVahicle = false;      // reacts to the player in another vehicle
    engine::ObjectRef Particals;      // optional: shown when the car arrives
    engine::ObjectRef ChildObj;       // optional: hidden when the car arrives
    engine::ObjectRef InnerPartical;  // optional: hidden when the leg ends

    void onTriggerEnter(engine::Collider& other) override;

private:
    void playerOnFootArrived(engine::SceneObject& player);
    void endLeg();
};

// Registers DestinationPartical with its scene fields.
void registerDestinationParticalTypes();
