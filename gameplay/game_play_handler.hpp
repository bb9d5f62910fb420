#pragma once
// The level controller: the hub of the gameplay scene, one per scene.
//
// At scene start it takes the level, mode and rim chosen in the menu from the progress store, switches
// the level's root on, places the on-foot character and the cars, and asks the HUD for the objective
// panel; the panel's dismiss control calls ShowObjectivePanel again, which starts the level's first
// control mode. During play it owns the chain of destination targets and keeps the minimap, the path
// line and the traffic pointed at the current target and at whoever the player controls. It also
// switches between walking and driving, runs the get-in and stop-walking sequences, stops and resumes
// the car for scripted moments, serves the dashboard buttons, plays the start / mid-level / end
// cut-scenes with their skips, and drives the car's dust and dirt.
//
// The current level record is always GameModes[CurrentMode].GameLevels[CurrentLevel]; an out-of-range
// mode or level there is a scene-data error (the engine call that needed it is aborted and logged).
//
// Sources, one per concern:
//   game_play_handler_level.cpp      start-up, placement, objective, targets, minimap, path, traffic,
//                                    completion, wheels, Instance
//   game_play_handler_driving.cpp    control modes, get-in / stop-walking, car stops, dashboard
//   game_play_handler_cutscenes.cpp  start / mid-level / end cut-scenes, skip, rewarded skip
//   game_play_handler_dirt.cpp       instant and slow dust and dirt effects
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/level_data.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

namespace engine {
class Animator;
struct AnimatorController;
class CarController;
class ChaseCamera;
class Material;
class MeshRenderer;
class MinimapRenderer;
class MinimapRoute;
class NavAgent;
class RigidBody;
class ThirdPersonCamera;
class ThirdPersonController;
class ThirdPersonInput;
class TimelinePlayer;
class TrafficSystem;
class World;
}  // namespace engine

class EntryPointCheck;
class PathDrawToTestination;
class PlayerManager;

class GamePlayHandler : public engine::Component {
public:
    // ---- Class-wide state -------------------------------------------------------------------------
    // The live controller; every other component goes through it (an empty handle once its scene is
    // gone, so presence tests stay safe).
    static engine::Handle<GamePlayHandler> instance;

    // Returns `instance`. When there is none, makes a bare controller first: a new, switched-off scene
    // object "GamePlayHandler" in `world` carrying a controller with its default values. The object
    // stays off because a bare controller has no level table to start; it is there so that callers
    // holding it find the defaults instead of nothing. Main thread only, like the handle table it
    // reads and the world it builds in (ad callbacks reach the game through the main-thread queue),
    // so it takes no lock.
    static engine::Handle<GamePlayHandler> Instance(engine::World& world);

    // ---- Fields (scene-set unless marked runtime) ------------------------------------------------
    engine::ObjectRef TP_Player;                          // the on-foot character
    engine::Handle<engine::ThirdPersonController> vTP_C;  // runtime: looked up on TP_Player
    engine::Handle<engine::ThirdPersonInput> vTP_Ip;      // runtime
    engine::Handle<engine::Animator> vTP_A;               // runtime
    engine::Handle<engine::RigidBody> vTP_R;              // runtime
    bool IsTesting = false;                               // test override of level, mode and rim
    int IsTest_Level = 0;
    int IsTest_Mode = 0;
    int IsTest_Rim = 0;
    std::shared_ptr<engine::AnimatorController> _Empty;  // not read
    engine::Handle<engine::ChaseCamera> PlayerVeh_Cam;   // the driving camera
    engine::Handle<engine::ThirdPersonCamera> TPS_Cam;   // the on-foot camera
    std::vector<engine::Handle<engine::CarController>> PlayerOtherVehicleList;
    std::vector<engine::Handle<engine::CarController>> PlayerCar;
    engine::Handle<engine::CarController> CurrentPlayerCar;  // runtime: the vehicle under control
    engine::ObjectRef Environment;                           // city scenery, off at level completion
    engine::ObjectRef CarSound;                              // the engine sound
    engine::ObjectRef FadeSystemForCutCam;                   // fade overlay of the cut-scene skip
    engine::Handle<PlayerManager> CarManager;                // runtime: the rig of CurrentPlayerCar
    engine::Handle<EntryPointCheck> CarEnterpoint;           // the door to get in by (set by the marker)
    bool EnterCarCheck = false;                              // runtime: getting in or in the car
    bool PlayerEntered = false;                              // runtime: not read
    int CurrentCarIndex = 0;                                 // PlayerCar and CarList index
    int CurrentOtherVehicleIndex = 0;                        // runtime: chosen from the level number
    int CurrentLevel = 0;                                    // runtime
    int CurrentMode = 0;                                     // runtime
    int WheelIndex = 0;                                      // runtime: the rim chosen in the garage
    int CarColor = 0;                                        // not read
    int _CarPosIndex = 0;                                    // not read
    int NumerOfPerson = 0;                                   // zeroed by pick-up and drop-off
    int NumerOfTotalPerson = 0;                              // not read
    int ObjectiveCompleteCount = 0;                          // not read
    float DistanceCalculate = 0;                             // runtime: sum of target-to-target legs
    std::vector<TruckDetails> CarList;                       // per-car dirt parameters
    engine::ObjectRef TrafficHolder;                         // parent of every traffic car
    engine::Handle<engine::TrafficSystem> _TrafficManager;   // not read
    engine::Handle<engine::TrafficSystem> TrafficSystem;
    engine::Handle<engine::MinimapRoute> MinimapRoute;
    engine::Handle<engine::MinimapRenderer> MinimapInUI;
    engine::ObjectRef PersonDestinationPartical;                      // marker for control mode 0
    engine::ObjectRef CarDestinationPartical;                         // marker for control mode 1
    engine::ObjectRef othervehiclePartical;                           // marker for control mode 2
    engine::Handle<PathDrawToTestination> SetPath;                    // runtime: the current car's path line
    std::vector<GameMode> GameModes;                                  // the level table
    int indexwheels = 0;                                              // next free slot of meshRenderers
    std::vector<engine::Handle<engine::MeshRenderer>> meshRenderers;  // scene-sized wheel slots
    bool CarSoundCheck = false;                                       // runtime: car sound wanted
    engine::ObjectRef StartPos;                                       // target used by SetPathStartingPos
    float tempMaxSpeed = 150;                                         // top speed in the drive gear
    bool OneTimePlayStartCutCam = false;                              // runtime: start cut-scene started
    engine::Handle<engine::TimelinePlayer> StartcurrentTimeline;      // runtime: timeline of the sequence
    // The routine a skip stops. Every sequence that sets it stores a fresh instance of itself that is
    // made but never started (a coroutine suspended before its first step); the instance that is
    // actually running lives in the world's scheduler. Stopping this one (dropping it) therefore leaves
    // the running sequence to go on with its remaining steps on its own timing, which the start
    // cut-scene skipped on foot relies on to hand out the on-foot controls afterwards.
    std::optional<engine::Routine> CurrentCutCamFuntion;
    engine::Handle<engine::TimelinePlayer> CutCamObject;  // runtime: the timeline a skip acts on
    engine::Handle<engine::TimelinePlayer> VanDoor;       // a level-8 timeline object
    bool CheckSkipBtn = false;
    bool ActiveControlsVeh = false;        // vehicle controls due when it ends
    bool ActiveControlsTPS = false;        // on-foot controls due when it ends
    bool LevelCompleteSkipReward = false;  // the running one is the end cut-scene
    bool PetralFilling = false;
    float CutCamLength = 0;      // seconds
    int currentCutCamIndex = 0;  // which mid-level cut-scene; never advanced
    float Timer_xXx = 0;         // seconds between ad load and show

    // ---- Events -----------------------------------------------------------------------------------
    void onCreated() override;  // sets `instance`
    void onEnabled() override;  // the level start-up

    // ---- Level set-up and placement (game_play_handler_level.cpp) --------------------------------
    // Start-up steps 1 to 3: character components, level choice, "Cnt L:_" / "Cnt M:_" / "Cnt R:_".
    void _Test();
    // The level record being played (GameModes[CurrentMode].GameLevels[CurrentLevel]).
    Level& currentLevelData();
    void InitializeLevel();
    // Switches the level's root object on; true when it was there.
    bool ActiveLevel(engine::ObjectRef CurrentLevel);
    void SetPosinstart();
    void SetTPSPos();
    void SetVehicalePosition();
    void SetPlayerCar(engine::ObjectRef CarPos);
    void setOthervehical(engine::ObjectRef CarPos);
    void ShowObjectivePanel();
    std::string GetObjective();
    bool isActiveTPS();
    bool istrailerAttached();

    // ---- Targets, minimap, path, traffic ---------------------------------------------------------
    void SetMapStaringPosition(engine::ObjectRef StartPoint);
    void SetDestination(int value);
    void SetDestinationNextTargetOnMap();
    void SetDestinationOnMap(int value);
    void CalculateDistance(engine::ObjectRef startPos, engine::ObjectRef EndPos);
    void SetTrafficPlayerTarget(engine::ObjectRef Target);
    void ActiveTraffic();
    void CurrentObjectDisable();
    // Points the path line at `Target`; the agent is not used.
    void SetPathTarget(engine::Handle<engine::NavAgent> target, engine::ObjectRef Target);
    void SetPathStartingPos();

    // ---- Completion and wheels --------------------------------------------------------------------
    void LevelCompleteDisableAllItems();
    void GetCarWheels(engine::ObjectRef target);
    std::vector<engine::Handle<engine::MeshRenderer>>& SetCarWheels();

    // ---- Control modes (game_play_handler_driving.cpp) -------------------------------------------
    void ActivePlayerActivationHiraricy(int value);
    void Activation_TPS_UI_ThirdPerson();
    void Activation_Vehicle_UI();
    void setCurrentVehical(engine::Handle<engine::CarController> currentcar);
    void CarActivation();
    // Waits `delayTime` seconds of game time, then sets `target` active to `value`. Start it with
    // startRoutine; it ends early if this controller's object is switched off.
    engine::Routine DelayObjectActivation(engine::ObjectRef target, bool value, float delayTime);

    // ---- Getting in and out ------------------------------------------------------------------------
    void playerEnter();
    void Btn_Player_Enter();
    void Btn_Player_Stop();
    void Btn_Stop();
    void Btn_Exit();
    void delayOfExitCar();
    void SetSittingButton(bool value);

    // ---- Scripted car stops ------------------------------------------------------------------------
    void StopCar();
    void ResumeCarControler();
    void CarSteeringReset(bool value);
    void SetCarPos(engine::ObjectRef car);
    void ResetBus();
    void BusDoorCloseAnim();
    void EnterPassenggerOpenCarDoor();

    // ---- Dashboard -------------------------------------------------------------------------------
    void OnStartCarEngin();
    void ChangeGear(int value);  // 0 drive, 1 neutral, 2 reverse
    void OnClickHeadLightON();
    void OnClickIndicatorON(int value);  // non-zero: left, 0: right
    void OnClickHazardLights();
    void onClickCarSoundOn(bool value);

    // ---- Cut-scenes and skipping (game_play_handler_cutscenes.cpp) -------------------------------
    void ShowStartCutCam();
    engine::Routine StartCurcam();
    void ShowMidLevelCutCam();
    engine::Routine MidLevelCutCam();
    // Starts EndLevelCutcam on this controller.
    void LevelEndCutCam();
    engine::Routine EndLevelCutcam();
    void OnClickSkipBtn();
    engine::Routine SpeedUpTimeLine();
    void OnClickWatchVideoSkipCutCamReward();
    engine::Routine ShowRewardedAd();
    void load_rew();
    void show_rew();
    // Registers a scene cut-scene for skipping: sets CheckSkipBtn and ActiveControlsVeh, keeps
    // `SpecificFun` (a fresh, never-started instance of the caller's sequence) as
    // CurrentCutCamFuntion and `playable` as CutCamObject.
    void SetSkipData(engine::Routine SpecificFun, engine::Handle<engine::TimelinePlayer> playable);

    // ---- Dust and dirt (game_play_handler_dirt.cpp) -----------------------------------------------
    // Materials: outer body, interior, glass; the tyres' material comes from CarList[CurrentCarIndex].
    using MaterialPtr = std::shared_ptr<engine::Material>;
    void InstantAllDustEffect(MaterialPtr TargetOuterBodyMaterial, MaterialPtr TargetInnerBodyMaterial,
                              MaterialPtr TargetGlassMaterial);
    void InstantRemoveDustOnMaterials(MaterialPtr TargetOuterBodyMaterial, MaterialPtr TargetInnerBodyMaterial,
                                      MaterialPtr TargetGlassMaterial);
    void SlowDustEffectStart(MaterialPtr TargetOuterBodyMaterial, MaterialPtr TargetInnerBodyMaterial,
                             MaterialPtr TargetGlassMaterial);
    void SlowRemoveDustEffectStart(MaterialPtr TargetOuterBodyMaterial, MaterialPtr TargetInnerBodyMaterial,
                                   MaterialPtr TargetGlassMaterial);
    void CarDustEffect(MaterialPtr TargetMaterial);
    void CarInteriorDustEffect(MaterialPtr TargetMaterial);
    void GlassDustEffect(MaterialPtr TargetMaterial);
    void TyerDustEffect();
    void RemoveCarDustEffect(MaterialPtr TargetOuterBodyMaterial);
    void RemoveCarInteriorDustEffect(MaterialPtr TargetInnerBodyMaterial);
    void RemoveGlassDustEffect(MaterialPtr TargetGlassMaterial);
    void RemoveTyerDustEffect();
    // Per-frame build-up: rust and dirt rise by _Speed x 0.01 a frame until rust passes its target,
    // then dirt snaps to its target.
    engine::Routine StartSlowDustEffect(MaterialPtr Effectmaterial, float Start_RustIntensity, float End_RustIntensity,
                                        float Start_DirtIntensity, float End_DirtIntensity, float _Speed);
    // Per-frame fade, the build-up run backwards: rust falls by _Speed x 0.01 a frame from
    // End_RustIntensity until it is below Start_RustIntensity; dirt falls with it until it is below
    // Start_DirtIntensity, and ends on Start_DirtIntensity.
    engine::Routine RemoveSlowDustEffect(MaterialPtr Effectmaterial, float Start_RustIntensity, float End_RustIntensity,
                                         float Start_DirtIntensity, float End_DirtIntensity, float _Speed);
    void InstantDustApply(MaterialPtr Effectmaterial, float End_RustIntensity, float End_DirtIntensity);
    void RemoveOnMaterialDust(MaterialPtr Effectmaterial, float Start_RustIntensity, float StartDirtIntensity);

private:
    // The player car PlayerCar[CurrentCarIndex], which the dashboard buttons act on.
    engine::CarController& dashboardCar();
    // Control modes 1 and 2: the car becomes the controlled vehicle, the minimap, marker, target,
    // HUD and traffic follow it; with `withDriver` the rig's driver figure shows 3 s later.
    void driveVehicle(engine::Handle<engine::CarController> car, int mode, bool withDriver);
    // The rig's driver figure (if the car has a rig with one) shows 3 s from now.
    void showDriverLater(const engine::CarController& car);
    // The build-up and the fade of one part, with its entry of CarList[CurrentCarIndex].dustEffect.
    void startBuildUp(MaterialPtr material, int part);
    void startFade(MaterialPtr material, int part);
    // The one ramp of both: each frame rust moves `step` in `direction` (+1 up, -1 down) until it has
    // passed `rustEnd`; dirt moves with it while it has not passed `dirtEnd`, and ends on `dirtEnd`.
    engine::Routine dustRamp(MaterialPtr Effectmaterial, float rust, float rustEnd, float dirt, float dirtEnd,
                             float step, int direction);
    const DustEffect& dustEntry(int part);
};

// Registers GamePlayHandler with its scene fields and bindable operations.
void registerGamePlayHandlerTypes();
