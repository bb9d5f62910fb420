/*
 * Nested value records: a GameMode owns its Levels in a vector, and a Level owns its texts and
 * dialogue lists but only refers to scene objects and timelines through handles. Copying a Level
 * therefore duplicates the strings and lists, while both copies still point at the same scene
 * objects. TruckDetails stands apart and ties one car object to its materials and their dirt
 * ranges.
 */
#pragma once
// The authored level table: modes of levels, and per-car dirt parameters. Plain records filled by the
// gameplay scene; only `NextDetinationIndex` changes at run time.
#include <memory>
#include <string>
#include <vector>

#include "engine/media/animation.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/services/assets.hpp"

// Control modes of a level: who the player controls.
namespace ControlMode {
inline constexpr int OnFoot = 0;
inline constexpr int PlayerCar = 1;
inline constexpr int OtherVehicle = 2;
}  // namespace ControlMode

// A scoped enum, so unlike the ControlMode constants it needs a cast to be used as an int.
enum class ObjectiveType { Trailer = 0, CheckPoint = 1, Filler = 2, refiller = 3, washing = 4, Parking = 5 };

struct LevelDialoge {
    std::string Name;
    std::string dialoge;
    float DelayTime = 0;
    float ClearTime = 0;
};

struct Level {
    bool isOtherVehicaleActive = false;
    bool isPlayerCarActive = false;
    bool isTPSActive = false;
    bool isCarDirtyEffect = false;
    bool isAlreadyCarDirty = false;
    bool isTrailerAttached = false;
    bool IsAvailStartCutCam = false;
    bool IsAvailMidLevelCutCam = false;
    bool IsAvailEndCutCam = false;
    int ActiveControllerStartIndex = 0;
    int ActiveNextControllerIndex = 0;
    // Starts at 0. It lives in the table itself, so a value written during play stays until
    // something writes it again.
    int NextDetinationIndex = 0;
    engine::ObjectRef CurrentLevel;
    std::string ObjectiveTask;
    engine::ObjectRef TPSStartPosition, TPSDestinationPoint;
    engine::ObjectRef CarStartPosition, CarDestinationPoint;
    engine::ObjectRef otherVehicleStartPos, otherVehicleDestinationPos;
    engine::Handle<engine::TimelinePlayer> StartCutCam, EndCutCam;
    std::vector<engine::Handle<engine::TimelinePlayer>> MidlvelCutCam;
    bool isLevelCompleted = false;
    bool isOilFilling = false;
    float StartingDelayOilFilling = 0;
    std::vector<engine::ObjectRef> NextDetinationTarget;
    engine::ObjectRef DirectionArrow;
    std::vector<LevelDialoge> Startingdialogelist, Endingdialogelist;
};

struct GameMode {
    std::vector<Level> GameLevels;
};

// Both ends of a pair default to 0, so blending between ends that were left unfilled gives 0 at
// any amount.
struct DustEffect {
    float DustEffectSpeed = 0.01f;
    float RemoveDustEffectSpeed = 0.01f;
    float No_Dust_RustIntensity_Value = 0;
    float Full_Dust_RustIntensity_Value = 0;
    float No_Dust_DirtIntensity_Value = 0;
    float Full_Dust_DirtIntensity_Value = 0;
};

struct TruckDetails {
    engine::ObjectRef Car;
    // Null until filled. Dereferencing a null shared_ptr is undefined behaviour and raises no
    // EmptyReferenceError, so test these before use.
    std::shared_ptr<engine::Material> CarMaterial, InteriorPart, Glass, Tyer;
    // Starts empty. Reading it through engine::at turns a list shorter than four into a logged
    // index error.
    std::vector<DustEffect> dustEffect;  // 0 outer body, 1 interior, 2 glass, 3 tyres
};

void registerLevelDataTypes();
