#pragma once
// The cross-promotion strip: buttons that open the store pages of the publisher's other games, a
// sliding animation that can be held for a moment, and an attention animation that runs in bursts
// while the strip is on. A strip that is not `Active` hides itself whenever it is switched on.
#include <string>
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

namespace engine {
class Animator;
class UIAnimator;
}  // namespace engine

// One promoted game: the key its button passes and its store page.
struct PromotedGame {
    std::string Key;
    std::string URL;
};

class CrossPermotion : public engine::Component {
public:
    bool Active = false;
    engine::Handle<engine::UIAnimator> AttentionAnim;  // may be empty
    float delayTime = 12;                              // seconds each attention burst runs
    engine::Handle<engine::Animator> SlideAnim;
    std::vector<PromotedGame> Games;  // the publisher's other games, by button key

    // Hides the strip when it is not in use; otherwise starts the attention bursts.
    void onEnabled() override;
    void onDisabled() override;

    // Opens the page of the game whose key is exactly `value`; nothing without any network, or for
    // a key not in `Games`.
    void MoreGameButtons(std::string value);
    void modegamebtonclick(std::string address);
    // Holds the slide for 2 s.
    void AnimPause();
    void AnimPlay();

private:
    engine::Routine AttentionBursts();
};

void registerCrossPermotionTypes();
