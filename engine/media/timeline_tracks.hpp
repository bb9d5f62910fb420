#pragma once
// The tracks of a cut-scene (a TimelinePlayer's): each names its target and lists its keys in time
// order, seconds from the cut-scene's start. Evaluated at a time, a track puts its target at its
// value for that time:
//   - transform tracks: the target's local position and rotation, each key's position and rotation
//     (Euler degrees, as scene files write them) blended linearly between the keys around the time,
//     the rotation along the shortest arc (slerp), so a cut-scene camera glides;
//   - activation tracks: the target's own active flag, the value of the last key at or before the time;
//   - caption tracks: the target Text's text, likewise.
// Before its first key a track holds the first key's value and after its last key the last one's, so a
// starting state is a key at 0. Two keys at the same time make a cut: from that time on the later
// one holds. A target that is gone (destroyed) is passed over.
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/reflection.hpp"

namespace engine {

class Text;

struct TransformKey {
    float time = 0;
    Vec3 position{};
    Vec3 rotation{};
};

struct TransformTrack {
    ObjectRef target;
    std::vector<TransformKey> keys;
};

struct ActivationKey {
    float time = 0;
    bool active = true;
};

struct ActivationTrack {
    ObjectRef target;
    std::vector<ActivationKey> keys;
};

struct CaptionKey {
    float time = 0;
    std::string text;
};

struct CaptionTrack {
    Handle<Text> target;
    std::vector<CaptionKey> keys;
};

// The tracks of one cut-scene, under the names its scene fields have.
struct TimelineTracks {
    std::vector<TransformTrack> transformTracks;
    std::vector<ActivationTrack> activationTracks;
    std::vector<CaptionTrack> captionTracks;

    // Puts every target at its track's value for `time`.
    void apply(float time) const;
    // What is wrong with the keys of a cut-scene of `duration` seconds: a track without keys, a key
    // time outside 0..duration or before the key before it, each at its place in the track's field.
    std::vector<FieldProblem> problems(float duration) const;
};

// Registers the key and track records for scene files.
void registerTimelineTrackTypes();

}  // namespace engine
