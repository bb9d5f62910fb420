// Level controller: the car's dust and dirt, drawn through the materials' "_RustIntensity" and
// "_DirtIntensity". Parts: 0 outer body, 1 interior, 2 glass, 3 tyres (the car record's Tyer).
// The slow effects step once per frame, so how long they take depends on the frame rate.
#include <algorithm>

#include "engine/base/errors.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/assets.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/number_text.hpp"

namespace {

// The values are indexes into the car record's dustEffect list and into the materials arrays
// below, so the numbers must keep matching the order of the scene data.
enum Part { OuterBody = 0, Interior = 1, Glass = 2, Tyres = 3 };

constexpr std::string_view kRust = "_RustIntensity";
constexpr std::string_view kDirt = "_DirtIntensity";

// A material the effect must have: an unset one is a scene-data error, never a null dereference.
engine::Material& required(const GamePlayHandler::MaterialPtr& material) {
    if (!material) throw engine::SceneDataError("dirt effect material is not set");
    return *material;
}

}  // namespace

// The settings come from the car that is current at the moment of the call, and both indexes are
// checked by engine::at.
const DustEffect& GamePlayHandler::dustEntry(int part) {
    return engine::at(engine::at(CarList, CurrentCarIndex, "CarList").dustEffect, part, "dustEffect");
}

// ---- At once --------------------------------------------------------------------------------------

void GamePlayHandler::InstantAllDustEffect(MaterialPtr TargetOuterBodyMaterial, MaterialPtr TargetInnerBodyMaterial,
                                           MaterialPtr TargetGlassMaterial) {
    const MaterialPtr materials[] = {TargetOuterBodyMaterial, TargetInnerBodyMaterial, TargetGlassMaterial};
    // The loop stops at Glass because the tyre material is not passed in: it belongs to the car
    // record. When it is unset, the tyre block below is skipped and the fourth dustEffect entry is
    // not read.
    for (int part = OuterBody; part <= Glass; ++part) {
        const DustEffect& entry = dustEntry(part);
        InstantDustApply(materials[part], entry.Full_Dust_RustIntensity_Value, entry.Full_Dust_DirtIntensity_Value);
    }
    if (const MaterialPtr tyre = engine::at(CarList, CurrentCarIndex, "CarList").Tyer) {
        const DustEffect& entry = dustEntry(Tyres);
        InstantDustApply(tyre, entry.Full_Dust_RustIntensity_Value, entry.Full_Dust_DirtIntensity_Value);
    }
}

void GamePlayHandler::InstantRemoveDustOnMaterials(MaterialPtr TargetOuterBodyMaterial,
                                                   MaterialPtr TargetInnerBodyMaterial,
                                                   MaterialPtr TargetGlassMaterial) {
    const MaterialPtr materials[] = {TargetOuterBodyMaterial, TargetInnerBodyMaterial, TargetGlassMaterial,
                                     engine::at(CarList, CurrentCarIndex, "CarList").Tyer};
    for (int part = OuterBody; part <= Tyres; ++part) {
        const DustEffect& entry = dustEntry(part);
        RemoveOnMaterialDust(materials[part], entry.No_Dust_RustIntensity_Value, entry.No_Dust_DirtIntensity_Value);
    }
}

void GamePlayHandler::InstantDustApply(MaterialPtr Effectmaterial, float End_RustIntensity, float End_DirtIntensity) {
    engine::Material& material = required(Effectmaterial);
    material.setFloat(kRust, End_RustIntensity);
    material.setFloat(kDirt, End_DirtIntensity);
}

void GamePlayHandler::RemoveOnMaterialDust(MaterialPtr Effectmaterial, float Start_RustIntensity,
                                           float StartDirtIntensity) {
    // The values passed here are the clean ones from the No_Dust fields; applying and removing
    // differ only in which pair the caller hands over.
    InstantDustApply(std::move(Effectmaterial), Start_RustIntensity, StartDirtIntensity);
}

// ---- Slow build-up --------------------------------------------------------------------------------

void GamePlayHandler::SlowDustEffectStart(MaterialPtr TargetOuterBodyMaterial, MaterialPtr TargetInnerBodyMaterial,
                                          MaterialPtr TargetGlassMaterial) {
    // Starts four separate routines that run side by side, one for each part. Each follows its own
    // speed and range, so the parts can finish at different times.
    CarDustEffect(std::move(TargetOuterBodyMaterial));
    GlassDustEffect(std::move(TargetGlassMaterial));
    CarInteriorDustEffect(std::move(TargetInnerBodyMaterial));
    TyerDustEffect();
}

void GamePlayHandler::CarDustEffect(MaterialPtr TargetMaterial) { startBuildUp(std::move(TargetMaterial), OuterBody); }
void GamePlayHandler::CarInteriorDustEffect(MaterialPtr TargetMaterial) {
    startBuildUp(std::move(TargetMaterial), Interior);
}
void GamePlayHandler::GlassDustEffect(MaterialPtr TargetMaterial) { startBuildUp(std::move(TargetMaterial), Glass); }
void GamePlayHandler::TyerDustEffect() { startBuildUp(engine::at(CarList, CurrentCarIndex, "CarList").Tyer, Tyres); }

void GamePlayHandler::startBuildUp(MaterialPtr material, int part) {
    // The numbers are copied out of the entry when the routine is created, so a later change to
    // the entry or to CurrentCarIndex does not reach a ramp that is already running.
    const DustEffect& entry = dustEntry(part);
    startRoutine(StartSlowDustEffect(std::move(material), entry.No_Dust_RustIntensity_Value,
                                     entry.Full_Dust_RustIntensity_Value, entry.No_Dust_DirtIntensity_Value,
                                     entry.Full_Dust_DirtIntensity_Value, entry.DustEffectSpeed));
}

engine::Routine GamePlayHandler::StartSlowDustEffect(MaterialPtr Effectmaterial, float Start_RustIntensity,
                                                     float End_RustIntensity, float Start_DirtIntensity,
                                                     float End_DirtIntensity, float _Speed) {
    // The speed is in hundredths per frame: 2 gives a step of 0.02, so a climb from 0 to 1 takes
    // about 50 frames, roughly 0.8 s at 60 frames per second and 1.7 s at 30. It must be above 0,
    // since a zero step never passes the end and the routine would not finish.
    return dustRamp(std::move(Effectmaterial), Start_RustIntensity, End_RustIntensity, Start_DirtIntensity,
                    End_DirtIntensity, _Speed * 0.01f, +1);
}

// ---- Slow fade ------------------------------------------------------------------------------------

void GamePlayHandler::SlowRemoveDustEffectStart(MaterialPtr TargetOuterBodyMaterial,
                                                MaterialPtr TargetInnerBodyMaterial, MaterialPtr TargetGlassMaterial) {
    RemoveCarDustEffect(std::move(TargetOuterBodyMaterial));
    RemoveGlassDustEffect(std::move(TargetGlassMaterial));
    RemoveCarInteriorDustEffect(std::move(TargetInnerBodyMaterial));
    RemoveTyerDustEffect();
}

void GamePlayHandler::RemoveCarDustEffect(MaterialPtr TargetOuterBodyMaterial) {
    startFade(std::move(TargetOuterBodyMaterial), OuterBody);
}
void GamePlayHandler::RemoveCarInteriorDustEffect(MaterialPtr TargetInnerBodyMaterial) {
    startFade(std::move(TargetInnerBodyMaterial), Interior);
}
void GamePlayHandler::RemoveGlassDustEffect(MaterialPtr TargetGlassMaterial) {
    startFade(std::move(TargetGlassMaterial), Glass);
}
void GamePlayHandler::RemoveTyerDustEffect() { startFade(engine::at(CarList, CurrentCarIndex, "CarList").Tyer, Tyres); }

void GamePlayHandler::startFade(MaterialPtr material, int part) {
    const DustEffect& entry = dustEntry(part);
    startRoutine(RemoveSlowDustEffect(std::move(material), entry.No_Dust_RustIntensity_Value,
                                      entry.Full_Dust_RustIntensity_Value, entry.No_Dust_DirtIntensity_Value,
                                      entry.Full_Dust_DirtIntensity_Value, entry.RemoveDustEffectSpeed));
}

engine::Routine GamePlayHandler::RemoveSlowDustEffect(MaterialPtr Effectmaterial, float Start_RustIntensity,
                                                      float End_RustIntensity, float Start_DirtIntensity,
                                                      float End_DirtIntensity, float _Speed) {
    // This method is not a coroutine itself, as it just returns dustRamp's routine. The line is
    // therefore logged when the routine is made, before any step is taken.
    world().log().info(numberText(Start_RustIntensity) + " , " + numberText(End_RustIntensity));
    // Start and End keep their build-up meaning, clean and dusty, so they are passed swapped: with
    // No_Dust 0 and Full_Dust 1 the ramp begins at 1 and goes down towards 0.
    return dustRamp(std::move(Effectmaterial), End_RustIntensity, Start_RustIntensity, End_DirtIntensity,
                    Start_DirtIntensity, _Speed * 0.01f, -1);
}

// ---- The ramp both share --------------------------------------------------------------------------

engine::Routine GamePlayHandler::dustRamp(MaterialPtr Effectmaterial, float rust, float rustEnd, float dirt,
                                          float dirtEnd, float step, int direction) {
    // Effectmaterial is a by-value parameter, so the coroutine holds it through all the frames in
    // which this reference is used.
    engine::Material& material = required(Effectmaterial);
    // The comparison is strict: a value equal to its end is not yet past it and takes one more
    // step. A direction of -1 mirrors the test for the fade.
    const auto past = [direction](float value, float end) { return direction > 0 ? value > end : value < end; };
    // Rust alone decides how long the loop lasts. From 0 to 1 with a step of 0.25 it runs five
    // times, because 1.0 is not past 1. If rust starts beyond its end, no frame is used and just
    // the final dirt value is set.
    while (!past(rust, rustEnd)) {
        rust += direction * step;
        material.setFloat(kRust, rust);
        if (!past(dirt, dirtEnd)) {
            dirt += direction * step;
            material.setFloat(kDirt, dirt);
        }
        co_await engine::NextFrame{};
    }
    // Brings dirt to its exact end wherever the loop left it. In the five-step example, dirt going
    // from 0 to 0.5 stops at 0.75 and is set back to 0.5, while dirt going to 2 has reached 1.25
    // and jumps to 2.
    material.setFloat(kDirt, dirtEnd);
}
