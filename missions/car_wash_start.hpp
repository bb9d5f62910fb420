#pragma once
// The car wash, on a trigger at the wash bay's entrance: the dirty car drives in, the game takes it
// over, a cut-scene shows the wash while the car's dirt fades, its clean materials come back, and the
// level is completed 2 s after the cut-scene ends.
//
// The first collider tagged "Player" to enter (once per level) schedules the spinning parts
// (`StartRotation`, 2 s later), hides the car controls, fades the screen (2.4), stops the car, hides
// the entrance marker and stops the path line. When that collider's object carries a vehicle rig the
// wash runs, timed from the entry:
//   0     the cut-scene shows (it plays for its duration D); the car's body is made dynamic again;
//   2     the music drops to 0.1; the car is moved to PlayerPosReset and made kinematic;
//   3     the car is pinned to PlayerPosReset every frame (`StartMoving`) until the cut-scene ends;
//   5     the car's dirt starts fading; water cannons on, the water effects 1 s later;
//   9     the swinging rig on, the air effects 1 s later;
//   18    water cannons off, the water effects 1 s later;
//   23    the swinging rig off, the air effects 1 s later;
//   24.5  the car's clean materials are put back.
// At D the pinning ends and the cut-scene hides; 2 s later the first child of PlayerPosReset shows
// and the HUD's level-complete sequence begins. A cut-scene shorter than 3 s ends the pinning before
// it starts, so the car stays pinned from 3 s on. The spinning parts are never stopped.
//
// Missing animators and empty effect and spinning-part entries are skipped. The level controller,
// the HUD, `Partical` and, for a wash, `CutCam_Cam` and `PlayerPosReset` (with a child) are required.
#include <vector>

#include "behaviours/rotate_obj.hpp"
#include "engine/media/animation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class PlayerManager;

class CarWashStart : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    engine::Handle<engine::TimelinePlayer> CutCam_Cam;  // the wash cut-scene, plays when shown
    engine::ObjectRef PlayerPosReset;                   // the wash position; its first child shows at the end
    engine::ObjectRef Partical;                         // the entrance marker
    engine::Handle<engine::Animator> WaterCannonMove;   // optional
    engine::Handle<engine::Animator> SwingMove;         // optional
    std::vector<engine::ObjectRef> WaterPartical;       // empty entries are skipped
    std::vector<engine::ObjectRef> WindPartical;        // empty entries are skipped
    std::vector<engine::Handle<RotateObj>> StartDray;   // the spinning parts; empty entries are skipped
    bool CarEnterTriger = false;                        // runtime: the wash has begun
    bool StartMoving = false;                           // runtime: the car is pinned to PlayerPosReset
    engine::ObjectRef Player;                           // runtime: the car being washed

    // ---- Events ------------------------------------------------------------------------------------
    void onTriggerEnter(engine::Collider& other) override;
    void onUpdate() override;  // the pinning

    // ---- Operations --------------------------------------------------------------------------------
    void StartRotation();  // enables every spinning part
    // Enables or disables `animator` when it is set.
    void ActivationAnimator(engine::Handle<engine::Animator> animator, bool value);
    void StartWasingSystem();     // water cannons on, the water effects 1 s later
    void StartWasingSystemOff();  // water cannons off, the water effects hidden 1 s later
    void StartSwingSystem();      // swinging rig on, the air effects 1 s later
    void StartSwingSystemOFF();   // swinging rig off, the air effects hidden 1 s later
    void CurrentObjectDisable();  // hides the entrance marker

private:
    engine::Routine WashSequence(engine::Handle<PlayerManager> rig);
    engine::Routine CameraSequence();
    engine::Routine SetEffectsAfter(std::vector<engine::ObjectRef> effects, bool active, float delay);
};

// Registers CarWashStart with its scene fields and operations.
void registerCarWashStartTypes();
