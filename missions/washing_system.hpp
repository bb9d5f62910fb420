#pragma once
// A washing machine the player's car drives into: it holds the car at `CarPos` for 7.6 s while its
// moving parts run, then gives control back.
//
// On its first frame every moving part stops. The first collider tagged "Player" to enter (once per
// level) stops the car and fades the screen (1.5); 1.3 s later the parts start, the car controls
// hide, `Startobj` shows (when set) and the entering object is put at `CarPos`; 6.3 s after that the
// parts stop and the car controls come back. Empty entries of `AllMovingparts` are skipped. The level
// controller, the HUD and `CarPos` are required.
#include <vector>

#include "engine/media/animation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class WashingSystem : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    engine::ObjectRef Startobj;  // optional: shown when the machine starts
    engine::ObjectRef CarPos;    // where the car is held
    bool OneTimeCheck = false;   // runtime: the machine has run
    std::vector<engine::Handle<engine::Animator>> AllMovingparts;

    // ---- Events ------------------------------------------------------------------------------------
    void onFirstFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

    // ---- Operations --------------------------------------------------------------------------------
    void MatchineStart(bool value);  // every moving part's animator enabled = value

private:
    engine::Routine HoldCar(engine::ObjectRef car);
};

// Registers WashingSystem with its scene fields and operations.
void registerWashingSystemTypes();
