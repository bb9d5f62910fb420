/*
 * Turns the state of engine objects into Readings, which carry both a value to compare and the
 * text to show for it. A question that has no answer, such as a property the material lacks, gives
 * a default Reading, whereas a material the table does not hold throws ScenarioError. soundsAfter
 * returns numbered text entries instead, so a caller can ask again from the last number it saw.
 */
#include "app/scenario/object_readings.hpp"

#include "engine/media/animation.hpp"
#include "engine/media/audio.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/services/assets.hpp"

namespace app {
namespace {

Reading ofVector(const engine::Vec3& v) { return Reading::ofNumbers({v.x, v.y, v.z}); }

}  // namespace

Reading readTransform(SubjectKind kind, const engine::SceneObject& object) {
    const engine::Transform& t = object.transform();
    switch (kind) {
    case SubjectKind::Position: return ofVector(t.position());
    case SubjectKind::Rotation: return ofVector(t.eulerAngles());
    case SubjectKind::Scale: return ofVector(t.lossyScale());
    case SubjectKind::LocalPosition: return ofVector(t.localPosition());
    case SubjectKind::LocalRotation: return ofVector(t.localEulerAngles());
    case SubjectKind::LocalScale: return ofVector(t.localScale());
    default: return {};
    }
}

Reading readTimeline(const engine::TimelinePlayer& player, bool time) {
    if (time) return Reading::ofFloat(player.time());
    switch (player.state()) {
    case engine::PlayState::Stopped: return Reading::ofText("Stopped");
    case engine::PlayState::Playing: return Reading::ofText("Playing");
    case engine::PlayState::Paused: return Reading::ofText("Paused");
    }
    return {};
}

Reading readMaterial(engine::AssetTable& assets, const std::string& name, const std::string& property) {
    // Looking a material up makes it, so ask first whether the scene ever named it.
    if (!assets.contains(engine::Material::kAssetKind, name))
        throw ScenarioError("no material \"" + name + "\" in the asset table");
    const engine::Material& m = *assets.material(name);
    // The order decides when one name was set as several kinds: a float hides a colour, and a
    // colour hides a texture offset.
    if (m.hasFloat(property)) return Reading::ofFloat(m.getFloat(property));
    if (m.hasColor(property)) {
        const engine::Color c = m.getColor(property);
        return Reading::ofNumbers({c.r, c.g, c.b, c.a});
    }
    if (m.hasTextureOffset(property)) {
        const engine::Vec2 o = m.getTextureOffset(property);
        return Reading::ofNumbers({o.x, o.y});
    }
    return {};
}

std::vector<SoundEntry> soundsAfter(const engine::AudioSource& source, std::uint64_t after) {
    std::vector<SoundEntry> out;
    for (const engine::PlayedSound& p : source.played()) {
        // The bound is exclusive: of sounds 3, 4 and 5, `after` = 4 leaves just 5.
        if (p.number <= after) continue;
        // Narrowing to float keeps the text short: a time of 0.30000000000000004 is shown as 0.3.
        out.push_back({p.number, p.clip->name + (p.oneShot ? " (one-shot)" : " (clip)") + " at " +
                                     formatFloat(static_cast<float>(p.time)) + " s, real " +
                                     formatFloat(static_cast<float>(p.realTime)) + " s"});
    }
    return out;
}

}  // namespace app
