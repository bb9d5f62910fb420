/*
 * Binds the level data structs to the reflection registry by pairing each field's text name with a
 * pointer to its member. The work is one function that registers the objective enum first, then
 * the dialogue, level, mode, dust and truck records. It creates no level and checks no values; it
 * only makes the names known, so it has to run before anything looks these types up by name.
 */
#include "core/level_data.hpp"

#include "engine/runtime/reflection.hpp"

void registerLevelDataTypes() {
    using engine::registerRecord;
    // No values are passed, so only its position can tie a name to an enumerator: a new objective
    // type has to take the same place here as in the enum.
    engine::registerEnum<ObjectiveType>("ObjectiveType",
                                        {"Trailer", "CheckPoint", "Filler", "refiller", "washing", "Parking"});
    registerRecord<LevelDialoge>("LevelDialoge")
        .field("Name", &LevelDialoge::Name)
        .field("dialoge", &LevelDialoge::dialoge)
        .field("DelayTime", &LevelDialoge::DelayTime)
        .field("ClearTime", &LevelDialoge::ClearTime);
    // The strings repeat the member spellings exactly, odd ones such as NextDetinationIndex and
    // MidlvelCutCam included. Scene data refers to the string, so respelling it here would cut off
    // data that uses the present name, while renaming only the C++ member would not. A member
    // added to the struct stays unknown to the registry until it gets a line here.
    registerRecord<Level>("Level")
        .field("isOtherVehicaleActive", &Level::isOtherVehicaleActive)
        .field("isPlayerCarActive", &Level::isPlayerCarActive)
        .field("isTPSActive", &Level::isTPSActive)
        .field("isCarDirtyEffect", &Level::isCarDirtyEffect)
        .field("isAlreadyCarDirty", &Level::isAlreadyCarDirty)
        .field("isTrailerAttached", &Level::isTrailerAttached)
        .field("IsAvailStartCutCam", &Level::IsAvailStartCutCam)
        .field("IsAvailMidLevelCutCam", &Level::IsAvailMidLevelCutCam)
        .field("IsAvailEndCutCam", &Level::IsAvailEndCutCam)
        .field("ActiveControllerStartIndex", &Level::ActiveControllerStartIndex)
        .field("ActiveNextControllerIndex", &Level::ActiveNextControllerIndex)
        .field("NextDetinationIndex", &Level::NextDetinationIndex)
        .field("CurrentLevel", &Level::CurrentLevel)
        .field("ObjectiveTask", &Level::ObjectiveTask)
        .field("TPSStartPosition", &Level::TPSStartPosition)
        .field("TPSDestinationPoint", &Level::TPSDestinationPoint)
        .field("CarStartPosition", &Level::CarStartPosition)
        .field("CarDestinationPoint", &Level::CarDestinationPoint)
        .field("otherVehicleStartPos", &Level::otherVehicleStartPos)
        .field("otherVehicleDestinationPos", &Level::otherVehicleDestinationPos)
        .field("StartCutCam", &Level::StartCutCam)
        .field("EndCutCam", &Level::EndCutCam)
        .field("MidlvelCutCam", &Level::MidlvelCutCam)
        .field("isLevelCompleted", &Level::isLevelCompleted)
        .field("isOilFilling", &Level::isOilFilling)
        .field("StartingDelayOilFilling", &Level::StartingDelayOilFilling)
        .field("NextDetinationTarget", &Level::NextDetinationTarget)
        .field("DirectionArrow", &Level::DirectionArrow)
        .field("Startingdialogelist", &Level::Startingdialogelist)
        .field("Endingdialogelist", &Level::Endingdialogelist);
    registerRecord<GameMode>("GameMode").field("GameLevels", &GameMode::GameLevels);
    // Two speeds, then a No_Dust and Full_Dust pair each for rust and dirt; nothing here enforces
    // an order or range between the two ends of a pair.
    registerRecord<DustEffect>("DustEffect")
        .field("DustEffectSpeed", &DustEffect::DustEffectSpeed)
        .field("RemoveDustEffectSpeed", &DustEffect::RemoveDustEffectSpeed)
        .field("No_Dust_RustIntensity_Value", &DustEffect::No_Dust_RustIntensity_Value)
        .field("Full_Dust_RustIntensity_Value", &DustEffect::Full_Dust_RustIntensity_Value)
        .field("No_Dust_DirtIntensity_Value", &DustEffect::No_Dust_DirtIntensity_Value)
        .field("Full_Dust_DirtIntensity_Value", &DustEffect::Full_Dust_DirtIntensity_Value);
    registerRecord<TruckDetails>("TruckDetails")
        .field("Car", &TruckDetails::Car)
        .field("CarMaterial", &TruckDetails::CarMaterial)
        .field("InteriorPart", &TruckDetails::InteriorPart)
        .field("Glass", &TruckDetails::Glass)
        .field("Tyer", &TruckDetails::Tyer)
        .field("dustEffect", &TruckDetails::dustEffect);
}
