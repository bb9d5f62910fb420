#pragma once
// Readings of a scene object's transform, a timeline player, a material and an audio source's sounds,
// as the scenario subjects of docs/scenarios.md show them.
#include <cstdint>
#include <string>
#include <vector>

#include "app/scenario/readings.hpp"
#include "app/scenario/script.hpp"

namespace engine {
class AssetTable;
class AudioSource;
class SceneObject;
class TimelinePlayer;
}  // namespace engine

namespace app {

// position, rotation, scale and their local forms; rotations as Euler angles in degrees.
Reading readTransform(SubjectKind kind, const engine::SceneObject& object);

// The player's state (Stopped, Playing, Paused), or with `time` its seconds into the timeline.
Reading readTimeline(const engine::TimelinePlayer& player, bool time);

// A property of the named material: a number, a colour [r, g, b, a] or a texture offset [x, y]; none
// when the material never had it. Throws ScenarioError when the asset table has no such material.
Reading readMaterial(engine::AssetTable& assets, const std::string& name, const std::string& property);

// One sound of a source's record, as a list entry: `CheckPoint (one-shot) at 2.5 s, real 2.5 s`.
struct SoundEntry {
    std::uint64_t number = 0;
    std::string text;
};

// The sounds the source started after sound number `after`, oldest first.
std::vector<SoundEntry> soundsAfter(const engine::AudioSource& source, std::uint64_t after);

}  // namespace app
