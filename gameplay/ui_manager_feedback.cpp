// The HUD's fades, objective typing, sound cues and music ramps.
#include <utility>

#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/ui_manager.hpp"

namespace {

// The byte length of each prefix of whole UTF-8 characters, from the empty one to the whole text.
std::vector<std::size_t> characterPrefixes(const std::string& text) {
    // For "aé", stored as the bytes 61 C3 A9, the result is 0, 1, 3: the third byte continues a
    // character, so no cut falls before it. Empty text yields just the 0.
    std::vector<std::size_t> ends{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && i > 0) ends.push_back(i);
    }
    if (!text.empty()) ends.push_back(text.size());
    return ends;
}

}  // namespace

// ---- Fades and the objective ----------------------------------------------------------------------

// Black at once, held for 0.7 s, then 2 s back to clear and the image hidden. The hold is a tween of
// its own from black to black: an alpha tween would start from the alpha it finds, which is still
// clear in the frame the fade begins, and turn the hold into a slow fade-in.
void UIManager::LevelStartFade(engine::ObjectRef hideWhenShown) {
    engine::Tweens& tweens = world().tweens();
    engine::tweenAlpha(tweens, *FadeImage, 1, 0.01f);
    FadeImage->object().setActive(true);
    if (hideWhenShown) hideWhenShown->setActive(false);
    // The callbacks run after this method has returned, so they hold their own copy of the handle
    // instead of the local `tweens` or `this`.
    const engine::Handle<engine::Image> fade = FadeImage;
    tweens.value(fade->object().ref(), 1, 1, 0.7f, [fade](float alpha) { fade->setAlpha(alpha); }).then([fade] {
        engine::tweenAlpha(fade->world().tweens(), *fade, 0, 2).then([fade] { fade->object().setActive(false); });
    });
}

// The source is silenced before the click starts, which also cuts a typing sound still running.
// Traffic starts in this same call, without waiting for the 2.7 s fade to end.
void UIManager::HideObj() {
    SoundSource->stop();
    SoundSource->playOneShot(BtnClickSound);
    SoundSource->play();
    LevelStartFade(ObjectivePanel);
    GamePlayHandler::instance->ActiveTraffic();
}

void UIManager::ObjectivePanelShow() {
    ObjectivePanel->setActive(true);
    startRoutine(ShowObjectiveText());
}

// The objective is fetched after the 0.7 s wait, so it is the text current at that moment. A text
// of 20 characters takes 21 steps, the first one empty; with a DelayTyping of 0.05 that is about
// 1.05 s before the sound is stopped.
engine::Routine UIManager::ShowObjectiveText() {
    co_await engine::WaitSeconds{0.7f};
    SoundSource->playOneShot(TextTypingS);
    const std::string objective = GamePlayHandler::instance->GetObjective();
    for (const std::size_t length : characterPrefixes(objective)) {
        ObjectiveText->setText(objective.substr(0, length));
        co_await engine::WaitSeconds{DelayTyping};
    }
    SoundSource->stop();
}

void UIManager::OnShowFadeOnOffEffect(float duration) { startRoutine(FadeEffect(duration)); }

// For a duration of 1 the image is switched on at 0.2 s, darkens from 0.4 s to 0.9 s, stays black
// until 1.4 s and is clear and hidden at 2.4 s. The duration must exceed 0.5, or the darkening
// tween gets no positive time.
engine::Routine UIManager::FadeEffect(float duration) {
    engine::Tweens& tweens = world().tweens();
    engine::tweenAlpha(tweens, *FadeImage, 0, 0.01f);
    co_await engine::WaitSeconds{0.2f};
    FadeImage->object().setActive(true);
    co_await engine::WaitSeconds{0.2f};
    engine::tweenAlpha(tweens, *FadeImage, 1, duration - 0.5f);
    co_await engine::WaitSeconds{duration};
    const engine::Handle<engine::Image> fade = FadeImage;
    engine::tweenAlpha(tweens, *FadeImage, 0, 1).then([fade] { fade->object().setActive(false); });
}

void UIManager::ActiveCutCameMidLevelEffect() {
    HideCurrentControlsUI();
    startRoutine(FadeEffect(1));
}

// ---- Sound cues and music -------------------------------------------------------------------------

void UIManager::EffectPlay(std::string value, float DelayTime) {
    // The table points at the clip fields, so a clip is copied only for the cue that matches. A
    // name found neither here nor in the horn test plays nothing.
    const std::pair<const char*, const std::shared_ptr<engine::AudioClip>*> cues[] = {
        {"LevelCompleteEffect", &LevelCompleteClip},
        {"LevelCompleteEffect2", &LevelCompleteClip2},
        {"CheckPoint", &CheckPointHit},
        {"CarEnter", &CarEnterSound},
        {"CarDoorOpen", &CarDoorOpenSound},
        {"CarDoorClose", &CarDoorCloseSound},
    };
    // This cue uses horn 0 whatever HornIndex says; CarHorn() is the one that follows the player's
    // index.
    if (value == "carhorn") {
        startRoutine(PlayEffect(engine::at(CarHorns, 0, "CarHorns"), DelayTime));
        return;
    }
    for (const auto& [name, clip] : cues)
        if (value == name) {
            startRoutine(PlayEffect(*clip, DelayTime));
            return;
        }
}

// The clip is taken by value, so the routine keeps it alive through the delay even if the field it
// came from changes.
engine::Routine UIManager::PlayEffect(std::shared_ptr<engine::AudioClip> clip, float DelayTime) {
    co_await engine::WaitSeconds{DelayTime};
    SoundSource->playOneShot(clip);
}

void UIManager::CarHorn() { SoundSource->playOneShot(engine::at(CarHorns, HornIndex, "CarHorns")); }

void UIManager::SetMusicbg(std::shared_ptr<engine::AudioClip> clip) {
    MusicSource->setClip(std::move(clip));
    MusicSource->play();
}

// StartGameplayMusic is a latch: after the first call this does nothing.
// StartSlowEffectVolumeDirect neither tests nor sets it.
void UIManager::StartSlowEffectVolume() {
    if (StartGameplayMusic) return;
    StartGameplayMusic = true;
    startRoutine(RaiseVolume(0.45f, 0.09f));
}

void UIManager::StartSlowEffectVolumeDirect() { startRoutine(RaiseVolume(0.6f, 0.1f)); }

void UIManager::MusicStopEffectVolume() { startRoutine(LowerVolume()); }

void UIManager::MusicVolumeSet(float value) { MusicSource->setVolume(value); }

engine::Routine UIManager::RaiseVolume(float ceiling, float perSecond) {
    while (MusicSource->volume() < ceiling) {
        MusicSource->setVolume(MusicSource->volume() + perSecond * world().time().deltaTime);
        co_await engine::NextFrame{};
    }
}

engine::Routine UIManager::LowerVolume() {
    constexpr float floor = 0.01f;
    while (MusicSource->volume() > floor) {
        // StopMusic is read on each frame, so setting it during the ramp jumps straight to the
        // floor. The source itself keeps playing.
        MusicSource->setVolume(StopMusic ? floor : MusicSource->volume() - 0.1f * world().time().deltaTime);
        co_await engine::NextFrame{};
    }
}
