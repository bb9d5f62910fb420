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

enum Part { OuterBody = 0, Interior = 1, Glass = 2, Tyres = 3 };

constexpr std::string_view kRust = "_RustIntensity";
constexpr std::string_view kDirt = "_DirtIntensity";

// A material the effect must have: an unset one is a scene-data error, never a null dereference.
engine::Material& required(const GamePlayHandler::MaterialPtr& material) {
    if (!material) throw engine::SceneDataError("dirt effect material is not set");
    return *material;
}

}  // namespace

const DustEffect& GamePlayHandler::dustEntry(int part) {
    return engine::at(engine::at(CarList, CurrentCarIndex, "CarList").dustEffect, part, "dustEffect");
}

// ---- At once --------------------------------------------------------------------------------------

void GamePlayHandler::InstantAllDustEffect(MaterialPtr TargetOuterBodyMaterial, MaterialPtr TargetInnerBodyMaterial,
                                           MaterialPtr TargetGlassMaterial) {
    const MaterialPtr materials[] = {TargetOuterBodyMaterial, TargetInnerBodyMaterial, TargetGlassMaterial};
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
    InstantDustApply(std::move(Effectmaterial), Start_RustIntensity, StartDirtIntensity);
}

// ---- Slow build-up --------------------------------------------------------------------------------

void GamePlayHandler::SlowDustEffectStart(MaterialPtr TargetOuterBodyMaterial, MaterialPtr TargetInnerBodyMaterial,
                                          MaterialPtr TargetGlassMaterial) {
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
    const DustEffect& entry = dustEntry(part);
    startRoutine(StartSlowDustEffect(std::move(material), entry.No_Dust_RustIntensity_Value,
                                     entry.Full_Dust_RustIntensity_Value, entry.No_Dust_DirtIntensity_Value,
                                     entry.Full_Dust_DirtIntensity_Value, entry.DustEffectSpeed));
}

engine::Routine GamePlayHandler::StartSlowDustEffect(MaterialPtr Effectmaterial, float Start_RustIntensity,
                                                     float End_RustIntensity, float Start_DirtIntensity,
                                                     float End_DirtIntensity, float _Speed) {
    engine::Material& material = required(Effectmaterial);
    const float step = _Speed * 0.01f;
    float rust = Start_RustIntensity;
    float dirt = Start_DirtIntensity;
    while (true) {
        if (rust > End_RustIntensity) {
            material.setFloat(kDirt, End_DirtIntensity);
            co_return;
        }
        rust += step;
        material.setFloat(kRust, rust);
        if (!(dirt > End_DirtIntensity)) {
            dirt += step;
            material.setFloat(kDirt, dirt);
        }
        co_await engine::NextFrame{};
    }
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
    engine::Material& material = required(Effectmaterial);
    world().log().info(numberText(Start_RustIntensity) + " , " + numberText(End_RustIntensity));
    const float step = _Speed * 0.01f;
    float rust = End_RustIntensity;
    float dirt = End_DirtIntensity;
    while (true) {
        if (Start_RustIntensity > rust) {
            // The wash is over: the dirt ends on its clean value with the rust.
            material.setFloat(kDirt, Start_DirtIntensity);
            co_return;
        }
        rust -= step;
        material.setFloat(kRust, rust);
        // The dirt falls with the rust, step for step, and stops at its clean value.
        if (dirt > Start_DirtIntensity) {
            dirt = std::max(Start_DirtIntensity, dirt - step);
            material.setFloat(kDirt, dirt);
        }
        co_await engine::NextFrame{};
    }
}
