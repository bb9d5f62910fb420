/*
 * Runs an endless on-and-off routine on the attention animator while the strip is enabled, and
 * stops it on disabling so that a new enabling starts a single fresh one. Button presses go
 * through a key lookup to the device's URL opener. The slide is held by setting its animator's
 * speed to 0 and restored by a delayed call.
 */
#include "menu/cross_permotion.hpp"

#include <algorithm>

#include "engine/kits/ui_animation/ui_animator.hpp"
#include "engine/media/animation.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

void CrossPermotion::onEnabled() {
    if (!Active) {
        object().setActive(false);
        return;
    }
    // The routine uses the animator without testing it, so an empty handle must be turned away
    // here.
    if (AttentionAnim) startRoutine(AttentionBursts());
}

// The bursts belong to the strip being on, also when only this component is switched off.
void CrossPermotion::onDisabled() { stopAllRoutines(); }

engine::Routine CrossPermotion::AttentionBursts() {
    while (true) {
        AttentionAnim->setEnabled(true);
        // Real seconds keep the bursts going while game time is paused. With delayTime 12 the
        // animator is on for 12 s and off for 0.5 s, a cycle of 12.5 s.
        co_await engine::WaitRealSeconds{delayTime};
        AttentionAnim->setEnabled(false);
        co_await engine::WaitRealSeconds{0.5f};
    }
}

void CrossPermotion::MoreGameButtons(std::string value) {
    if (world().device().reachability() == engine::Reachability::NotReachable) return;
    const auto game = std::find_if(Games.begin(), Games.end(), [&](const PromotedGame& g) { return g.Key == value; });
    if (game != Games.end()) modegamebtonclick(game->URL);
}

void CrossPermotion::modegamebtonclick(std::string address) { world().device().openUrl(std::move(address)); }

void CrossPermotion::AnimPause() {
    SlideAnim->speed = 0;
    // AnimPlay is called by name, so renaming it means changing this string and its registration
    // too.
    invoke("AnimPlay", 2);
}

void CrossPermotion::AnimPlay() { SlideAnim->speed = 1; }

void registerCrossPermotionTypes() {
    engine::registerRecord<PromotedGame>("PromotedGame")
        .field("Key", &PromotedGame::Key)
        .field("URL", &PromotedGame::URL);
    engine::registerComponent<CrossPermotion>("CrossPermotion")
        .field("Active", &CrossPermotion::Active)
        .field("AttentionAnim", &CrossPermotion::AttentionAnim)
        .field("delayTime", &CrossPermotion::delayTime)
        .field("SlideAnim", &CrossPermotion::SlideAnim)
        .field("Games", &CrossPermotion::Games)
        .op("MoreGameButtons", &CrossPermotion::MoreGameButtons)
        .op("modegamebtonclick", &CrossPermotion::modegamebtonclick)
        .op("AnimPause", &CrossPermotion::AnimPause)
        .op("AnimPlay", &CrossPermotion::AnimPlay);
}
