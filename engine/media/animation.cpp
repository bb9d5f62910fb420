/*
 * Keeps animator states and parameters by name, and runs cut-scenes on the game clock. The
 * animator stores what it is told and logs states and triggers; nothing here advances it. A
 * timeline moves between stopped, playing and paused: play() puts the tracks at time 0, onUpdate()
 * adds time and applies them, and stop() applies the end, rewinds and raises onStopped.
 */
#include "engine/media/animation.hpp"

#include <algorithm>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

template <class Map>
auto valueOr(const Map& map, const std::string& key, typename Map::mapped_type fallback) {
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

void Animator::play(std::string state) {
    // Logged before the move, which leaves `state` with unspecified contents.
    played_.push_back(state);
    state_ = std::move(state);
}

void Animator::setTrigger(std::string name) {
    // Setting a trigger twice keeps one entry in the set but logs two, so a single resetTrigger()
    // clears it while triggersSet() still shows both.
    triggers_.insert(name);
    triggered_.push_back(std::move(name));
}

void Animator::resetTrigger(std::string name) { triggers_.erase(name); }

bool Animator::getBool(const std::string& name) const { return valueOr(bools_, name, false); }
float Animator::getFloat(const std::string& name) const { return valueOr(floats_, name, 0.0f); }
int Animator::getInteger(const std::string& name) const { return valueOr(ints_, name, 0); }

void Animator::onEnabled() {
    if (state_.empty() && controller && !controller->defaultState.empty()) play(controller->defaultState);
}

void TimelinePlayer::play() {
    if (!isActiveAndEnabled() || state_ == PlayState::Playing) return;
    if (state_ == PlayState::Stopped) {
        time_ = 0;
        speed = 1;
        apply(0);
    }
    state_ = PlayState::Playing;
}

void TimelinePlayer::pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void TimelinePlayer::resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void TimelinePlayer::stop() {
    if (state_ == PlayState::Stopped) return;
    apply(duration);
    state_ = PlayState::Stopped;
    time_ = 0;
    // Raised last, when the player is already stopped and rewound: a handler that calls play()
    // starts again from 0, whereas in the Playing state that call would return at once.
    onStopped.raise(world());
}

void TimelinePlayer::onEnabled() {
    if (playOnAwake) play();
}

void TimelinePlayer::onDisabled() {
    state_ = PlayState::Stopped;
    time_ = 0;
}

void TimelinePlayer::onUpdate() {
    if (state_ != PlayState::Playing) return;
    time_ += world().time().deltaTime * std::max(speed, 0.0f);
    // At 4.8 of 5 seconds, a 0.02 second frame at speed 20 reaches 5.2; stop() then applies the
    // tracks at 5, not 5.2.
    if (time_ >= duration)
        stop();
    else
        apply(time_);
}

void registerAnimationTypes() {
    registerComponent<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .op("play", &Animator::play)
        .op("setTrigger", &Animator::setTrigger)
        .op("resetTrigger", &Animator::resetTrigger);
    registerTimelineTrackTypes();
    // The check hands the tracks this player's own duration, which a fixed range on a single field
    // could not do.
    registerComponent<TimelinePlayer>("TimelinePlayer")
        .field("duration", &TimelinePlayer::duration)
        .field("speed", &TimelinePlayer::speed)
        .field("playOnAwake", &TimelinePlayer::playOnAwake)
        .field("onStopped", &TimelinePlayer::onStopped)
        .field("transformTracks", &TimelinePlayer::transformTracks)
        .field("activationTracks", &TimelinePlayer::activationTracks)
        .field("captionTracks", &TimelinePlayer::captionTracks)
        .check([](const TimelinePlayer& player) { return player.problems(player.duration); })
        .op("play", &TimelinePlayer::play)
        .op("pause", &TimelinePlayer::pause)
        .op("resume", &TimelinePlayer::resume)
        .op("stop", &TimelinePlayer::stop);
}

}  // namespace engine
