#pragma once
// Animation models: animators (named states and parameters) and timeline players (cut-scenes). The
// front-end shows them; the game drives them.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/media/timeline_tracks.hpp"
#include "engine/runtime/component.hpp"
#include "engine/scene/binding.hpp"
#include "engine/services/assets.hpp"

namespace engine {

// An animator: a current state ("Idle", "Walk", "CarFuleCoverOpen"), trigger, bool, float and int
// parameters, and a playback speed. play() switches the state at once. A trigger stays set until it is
// reset. The animator keeps a record of every state played and every trigger set, in order, which is
// what tests and the scenario runner read. When first enabled with no state yet, it enters its
// controller's default state. Disabling an animator freezes its picture; its state and parameters
// stay and can still be changed.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    void play(std::string state);
    const std::string& currentState() const { return state_; }

    void setTrigger(std::string name);
    void resetTrigger(std::string name);
    bool isTriggerSet(const std::string& name) const { return triggers_.contains(name); }
    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;  // false when never set
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name) const;  // 0 when never set
    void setInteger(const std::string& name, int value) { ints_[name] = value; }
    int getInteger(const std::string& name) const;  // 0 when never set

    const std::vector<std::string>& playedStates() const { return played_; }
    const std::vector<std::string>& triggersSet() const { return triggered_; }

    void onEnabled() override;

private:
    std::string state_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::vector<std::string> played_;
    std::vector<std::string> triggered_;
};

enum class PlayState { Stopped, Playing, Paused };

// A timeline player: a cut-scene of `duration` seconds. It plays in game time, advancing each frame by
// the game delta times `speed` (a skip sets a high speed; a negative speed counts as 0), so a time
// scale of 0 freezes it.
//   - With playOnAwake it starts from the beginning each time it is enabled (its object shown).
//   - play() starts from the beginning when stopped and goes on when paused; it needs an enabled,
//     active player. A start from the beginning runs at speed 1: a skip's speed-up belongs to the
//     playback it hurried, so the same cut-scene shown again plays at its own pace; going on from a
//     pause keeps the speed. pause() / resume() hold and continue; stop() ends and rewinds.
//   - Reaching the end stops it (rewound) and raises onStopped, as an explicit stop() does. The
//     object stays as it is; whoever showed it hides it.
//   - Disabling it (hiding its object) stops and rewinds it without raising onStopped.
// Its tracks (timeline_tracks.hpp: transform, activation and caption keys, set in the scene file)
// move, show and caption the cut-scene's objects as it plays, in the world, headless too:
//   - a start from the beginning puts every target at its first keys at once;
//   - each frame it plays puts them at their values for the time reached;
//   - the end, reached or by stop(), puts them at their last keys and leaves them there, however far
//     a skip's speed overshot; being paused, frozen by the time scale or hidden leaves them where the
//     last frame put them.
// A scene file's keys are checked at load (TimelineTracks::problems, and a track needs its target).
class TimelinePlayer : public Component, public TimelineTracks {
public:
    float duration = 0;  // seconds
    float speed = 1;     // of the current playback
    bool playOnAwake = true;
    SceneEvent onStopped;

    void play();
    void pause();
    void resume();
    void stop();
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    float time() const { return time_; }

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;

private:
    PlayState state_ = PlayState::Stopped;
    float time_ = 0;
};

// Registers Animator and TimelinePlayer (with its track records), their scene fields and operations.
void registerAnimationTypes();

}  // namespace engine
