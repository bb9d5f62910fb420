/*
 * Evaluates a cut-scene from the time alone: apply() goes through the three lists of tracks,
 * keyAt() finds the key in force in each, and that key's value, blended with the next one for
 * transforms, is set on the target. No playing position is kept between calls, so time may jump or
 * run backwards. keyAt() relies on the key order that problems() checks; apply() does not check it
 * itself, so problems() has to be asked beforehand.
 */
#include "engine/media/timeline_tracks.hpp"

#include <algorithm>
#include <sstream>

#include "engine/media/ui.hpp"
#include "engine/runtime/scene_object.hpp"

namespace engine {
namespace {

std::string numberText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The index of the last key at or before `time`, or 0 before the first key. Keys are in time order.
template <class Key>
std::size_t keyAt(const std::vector<Key>& keys, float time) {
    // upper_bound stops at the first key strictly later than `time`, so of two keys at the same
    // time the later one wins: keys at 0, 2, 2 and 5 with time 2 give index 2. An empty list also
    // gives 0, which is no valid index, so callers test for keys first.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

void applyTransform(const TransformTrack& track, float time) {
    SceneObject* target = track.target.get();
    if (!target || track.keys.empty()) return;
    const std::size_t i = keyAt(track.keys, time);
    const TransformKey& from = track.keys[i];
    Vec3 position = from.position;
    Quat rotation = Quat::fromEuler(from.rotation);
    // Without a next key, or with a time not past this one, the key's own value stands, which
    // covers both ends of the track. The next key is later than `time`, so the divisor is above 0:
    // keys at 2 and 6 with time 3 blend by 0.25.
    if (i + 1 < track.keys.size() && time > from.time) {
        const TransformKey& to = track.keys[i + 1];
        const float blend = (time - from.time) / (to.time - from.time);
        position = lerp(from.position, to.position, blend);
        rotation = slerp(rotation, Quat::fromEuler(to.rotation), blend);
    }
    target->transform().setLocalPosition(position);
    target->transform().setLocalRotation(rotation);
}

void applyActivation(const ActivationTrack& track, float time) {
    if (SceneObject* target = track.target.get(); target && !track.keys.empty())
        target->setActive(track.keys[keyAt(track.keys, time)].active);
}

void applyCaption(const CaptionTrack& track, float time) {
    if (Text* target = track.target.get(); target && !track.keys.empty())
        target->setText(track.keys[keyAt(track.keys, time)].text);
}

template <class Track>
void checkTracks(const std::vector<Track>& tracks, const char* field, float duration, std::vector<FieldProblem>& out) {
    const std::string within = "a time from 0 to the duration (" + numberText(duration) + ")";
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto& keys = tracks[i].keys;
        if (keys.empty()) out.push_back({field, i, "keys", "at least one key", "none"});
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const float time = keys[k].time;
            // An out-of-range time is reported once, without an order problem as well. Equal times
            // pass, since they make a cut. With duration 10, keys at 0, 12 and 5 give two
            // problems: 12 is out of range, and 5 comes before 12.
            if (time < 0 || time > duration)
                out.push_back({field, i, "keys", within, numberText(time), k, "time"});
            else if (k > 0 && time < keys[k - 1].time)
                out.push_back({field, i, "keys",
                               "a time not before the key before (" + numberText(keys[k - 1].time) + ")",
                               numberText(time), k, "time"});
        }
    }
}

}  // namespace

void TimelineTracks::apply(float time) const {
    // Tracks are applied in list order, so when two of a kind share a target the later one
    // decides.
    for (const TransformTrack& track : transformTracks) applyTransform(track, time);
    for (const ActivationTrack& track : activationTracks) applyActivation(track, time);
    for (const CaptionTrack& track : captionTracks) applyCaption(track, time);
}

std::vector<FieldProblem> TimelineTracks::problems(float duration) const {
    std::vector<FieldProblem> out;
    checkTracks(transformTracks, "transformTracks", duration, out);
    checkTracks(activationTracks, "activationTracks", duration, out);
    checkTracks(captionTracks, "captionTracks", duration, out);
    return out;
}

void registerTimelineTrackTypes() {
    registerRecord<TransformKey>("TransformKey")
        .field("time", &TransformKey::time)
        .required()
        .field("position", &TransformKey::position)
        .field("rotation", &TransformKey::rotation);
    // `keys` is not marked required here; problems() is what reports a track left without any.
    registerRecord<TransformTrack>("TransformTrack")
        .field("target", &TransformTrack::target)
        .required()
        .field("keys", &TransformTrack::keys);
    registerRecord<ActivationKey>("ActivationKey")
        .field("time", &ActivationKey::time)
        .required()
        .field("active", &ActivationKey::active);
    registerRecord<ActivationTrack>("ActivationTrack")
        .field("target", &ActivationTrack::target)
        .required()
        .field("keys", &ActivationTrack::keys);
    registerRecord<CaptionKey>("CaptionKey")
        .field("time", &CaptionKey::time)
        .required()
        .field("text", &CaptionKey::text);
    registerRecord<CaptionTrack>("CaptionTrack")
        .field("target", &CaptionTrack::target)
        .required()
        .field("keys", &CaptionTrack::keys);
}

}  // namespace engine
