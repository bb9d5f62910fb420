// HUD feedback: the fades, the typed objective, the sound cues and the music ramps.
#include <gtest/gtest.h>

#include "engine/base/errors.hpp"
#include "tests/gameplay/hud_fixture.hpp"

namespace {

using hudtest::HudWorld;
using hudtest::oneShotNames;

// Follows the HUD's timed feedback through what can be observed: the fade image's alpha and active
// flag, the list of one-shot sounds, the objective text and the music volume. Starting the HUD
// already launches a fade and the music, so the constructor sets the time mark right after
// start(), and tests that want a quiet HUD first wait 3 s. Sound effects share one audio source,
// which is why the typing sound can be cut off by stopping that source. Volume checks start from
// the music's level of 0.3.
class HudFeedbackTest : public ::testing::Test {
protected:
    HudFeedbackTest() {
        // Clear before start(), so a black image in the first frames is the work of the
        // level-start fade.
        h.ui->FadeImage->setAlpha(0);
        h.start();
        h.mark();
    }
    float fadeAlpha() const { return h.ui->FadeImage->alpha(); }
    bool fadeShown() const { return h.active("Fade"); }
    // A const accessor can still hand out a changeable source, since the constness covers the
    // HUD's pointer and not what it points to.
    engine::AudioSource& sound() const { return *h.ui->SoundSource; }
    engine::AudioSource& music() const { return *h.ui->MusicSource; }
    HudWorld h;
};

// The image is black at once, is still fully black at 0.68 s, is partly clear at 1.7 s and is gone
// by 2.75 s. The object is switched off at the end, so a transparent image does not stay in the
// scene.
TEST_F(HudFeedbackTest, LevelStartGoesBlackHoldsThenClearsAndStartsTheMusic) {
    EXPECT_TRUE(fadeShown());
    EXPECT_FALSE(h.active("GearSystem"));
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip(), h.ui->GameplayMusic);
    EXPECT_EQ(UIManager::instance.get(), h.ui);
    h.runTo(0.05);
    EXPECT_FLOAT_EQ(fadeAlpha(), 1);
    h.runTo(0.68);  // the hold
    EXPECT_FLOAT_EQ(fadeAlpha(), 1);
    h.runTo(1.7);
    EXPECT_GT(fadeAlpha(), 0);
    EXPECT_LT(fadeAlpha(), 1);
    EXPECT_TRUE(fadeShown());
    h.runTo(2.75);
    EXPECT_FLOAT_EQ(fadeAlpha(), 0);
    EXPECT_FALSE(fadeShown());
}

// Two waits of 0.2 s come first, with the image switched on between them at alpha 0. Fading in
// takes 2 s, so black is reached at 0.4 + 2 = 2.4 s. The argument counts from the second wait, so
// the hold ends at 0.4 + 2.5 = 2.9 s and the image is off before 3.95 s.
TEST_F(HudFeedbackTest, FadeOnOffRunsItsStepsOnTheirTimes) {
    h.seconds(3);  // the level-start fade is over
    h.mark();
    h.ui->OnShowFadeOnOffEffect(2.5f);
    h.runTo(0.15);
    EXPECT_FALSE(fadeShown());
    h.runTo(0.25);
    EXPECT_TRUE(fadeShown());
    EXPECT_FLOAT_EQ(fadeAlpha(), 0);
    h.runTo(1.4);
    EXPECT_GT(fadeAlpha(), 0);
    EXPECT_LT(fadeAlpha(), 1);
    h.runTo(2.45);  // 2 s of fading in after the second 0.2 s wait
    EXPECT_FLOAT_EQ(fadeAlpha(), 1);
    h.runTo(2.85);  // held until 2.5 s after that wait
    EXPECT_FLOAT_EQ(fadeAlpha(), 1);
    h.runTo(3.4);
    EXPECT_LT(fadeAlpha(), 1);
    EXPECT_TRUE(fadeShown());
    h.runTo(3.95);
    EXPECT_FALSE(fadeShown());
}

// One call combines the on-foot hide, which ends at half size, with a fade that is over by 2.5 s.
TEST_F(HudFeedbackTest, MidLevelCutSceneHidesTheControlsAndFades) {
    // Lets the level-start fade end first; otherwise the image would already be showing.
    h.seconds(3);
    h.tpsPanel->setActive(true);
    h.mark();
    h.ui->ActiveCutCameMidLevelEffect();
    h.runTo(0.25);
    EXPECT_TRUE(fadeShown());
    h.runTo(0.6);
    EXPECT_FLOAT_EQ(h.scaleOf(h.tpsPanel), 0.5f);
    h.runTo(2.5);
    EXPECT_FALSE(fadeShown());
}

// The click is a one-shot laid over the source's own clip, so both are checked. Traffic and a new
// fade start in the same call, with no frame in between.
TEST_F(HudFeedbackTest, ClosingTheObjectiveClicksFadesAndStartsTheTraffic) {
    h.seconds(3);
    h.object("ObjectivePanel").setActive(true);
    h.ui->HideObj();
    EXPECT_EQ(oneShotNames(sound()), (std::vector<std::string>{"BtnClickSound"}));
    EXPECT_TRUE(sound().isPlaying());  // its own scene clip
    EXPECT_FALSE(h.active("ObjectivePanel"));
    EXPECT_TRUE(fadeShown());
    EXPECT_TRUE(h.active("Traffic"));
    h.seconds(2.8);
    EXPECT_FALSE(fadeShown());
}

// Runs the objective routine with a text and a typing delay, recording each change of the text with
// its time after the panel was shown.
struct Typed {
    std::vector<std::pair<double, std::string>> texts;
    // -1 means not seen yet; the first frame that shows the event overwrites it, and later frames
    // leave it alone.
    double typingSoundAt = -1, stoppedAt = -1;
};

// Samples the HUD after every frame, so two text changes within one frame would be recorded as
// one. The sound source must have no one-shots beforehand, or the first frame would be taken for
// the start of typing.
Typed typeObjective(HudWorld& h, const std::string& text, float delay) {
    h.setObjective(text);
    h.ui->DelayTyping = delay;
    // A starting text unlike any objective, so that clearing it to an empty string counts as a
    // change of its own.
    h.ui->ObjectiveText->setText("(scene)");
    h.ui->SoundSource->play();  // something audible on the source, so stopping it shows
    Typed typed;
    h.mark();
    const double start = h.world.time().realTime;
    h.ui->ObjectivePanelShow();
    EXPECT_TRUE(h.active("ObjectivePanel"));
    std::string last = h.ui->ObjectiveText->text;
    for (int frame = 0; frame < 400; ++frame) {
        h.frames(1);
        const double t = h.world.time().realTime - start;
        // Stores the new text in last and in the record in one expression, so the next frame is
        // compared with it.
        if (h.ui->ObjectiveText->text != last) typed.texts.emplace_back(t, last = h.ui->ObjectiveText->text);
        if (typed.typingSoundAt < 0 && !h.ui->SoundSource->oneShots().empty()) typed.typingSoundAt = t;
        if (typed.stoppedAt < 0 && !h.ui->SoundSource->isPlaying()) typed.stoppedAt = t;
    }
    return typed;
}

// With a delay of 0.1 s, typing starts at 0.7 s with an empty text, "G" follows at 0.8 s and "Go"
// at 0.9 s. One more delay passes before the source is stopped at 1.0 s, so the typing sound lasts
// 0.3 s.
TEST_F(HudFeedbackTest, ObjectiveTypesOneCharacterPerDelayAndThenStopsTheTypingSound) {
    h.seconds(3);
    const Typed typed = typeObjective(h, "Go", 0.1f);
    EXPECT_EQ(oneShotNames(sound()), (std::vector<std::string>{"TextTypingS"}));
    EXPECT_NEAR(typed.typingSoundAt, 0.7, 0.015);
    // Ends the test on a wrong count, because the loop below indexes three entries.
    ASSERT_EQ(typed.texts.size(), 3u);
    const std::vector<std::string> expected{"", "G", "Go"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(typed.texts[i].second, expected[i]);
        EXPECT_NEAR(typed.texts[i].first, 0.7 + 0.1 * static_cast<double>(i), 0.025) << i;
    }
    EXPECT_NEAR(typed.stoppedAt, 1.0, 0.035);
    EXPECT_NEAR(sound().oneShots()[0].stoppedAt - sound().oneShots()[0].realTime, 0.3, 0.035)
        << "stopping the source cuts the typing sound off";
}

// The second letter takes two bytes in UTF-8. Typing byte by byte would show a broken half of it
// and add a fourth entry to the list.
TEST_F(HudFeedbackTest, ObjectiveTypingNeverSplitsACharacter) {
    h.seconds(3);
    const Typed typed = typeObjective(h, "añ", 0.05f);
    std::vector<std::string> shown;
    for (const auto& [t, text] : typed.texts) shown.push_back(text);
    EXPECT_EQ(shown, (std::vector<std::string>{"", "a", "añ"}));
}

// With nothing to type, the routine still clears the text, starts the sound at 0.7 s and waits one
// delay before stopping it at 0.8 s.
TEST_F(HudFeedbackTest, EmptyObjectiveStartsAndStopsTheTypingSound) {
    h.seconds(3);
    const Typed typed = typeObjective(h, "", 0.1f);
    EXPECT_EQ(oneShotNames(sound()), (std::vector<std::string>{"TextTypingS"}));
    ASSERT_EQ(typed.texts.size(), 1u);
    EXPECT_EQ(typed.texts[0].second, "");
    EXPECT_NEAR(typed.stoppedAt, 0.8, 0.035);
}

// The cues wait side by side, not in a queue: delays of 0.5 and 1.5 s give sounds 1 s apart. An
// unknown name is ignored without a sound.
TEST_F(HudFeedbackTest, SoundCuesPlayTheirClipsAfterTheirOwnDelays) {
    const double start = h.world.time().realTime;
    h.ui->EffectPlay("CheckPoint", 0.5f);
    h.ui->EffectPlay("CarDoorOpen", 1.5f);
    h.ui->EffectPlay("NoSuchCue", 0.1f);
    h.runTo(0.45);
    EXPECT_TRUE(sound().oneShots().empty());
    h.runTo(2);
    ASSERT_EQ(oneShotNames(sound()), (std::vector<std::string>{"CheckPointHit", "CarDoorOpenSound"}));
    EXPECT_NEAR(sound().oneShots()[0].realTime - start, 0.5, 0.015);
    EXPECT_NEAR(sound().oneShots()[1].realTime - sound().oneShots()[0].realTime, 1.0, 0.015);
}

// Names are matched with their case: "carhorn" plays the first horn, while "CarHorn" and an empty
// name play nothing.
TEST_F(HudFeedbackTest, EveryCueNameMapsToItsClip) {
    const std::vector<std::pair<std::string, std::string>> table{{"LevelCompleteEffect", "LevelCompleteClip"},
                                                                 {"LevelCompleteEffect2", "LevelCompleteClip2"},
                                                                 {"CheckPoint", "CheckPointHit"},
                                                                 {"CarEnter", "CarEnterSound"},
                                                                 {"CarDoorOpen", "CarDoorOpenSound"},
                                                                 {"CarDoorClose", "CarDoorCloseSound"},
                                                                 {"carhorn", "Horn0"},
                                                                 {"CarHorn", ""},
                                                                 {"", ""}};
    for (const auto& [cue, clipName] : table) {
        // The list of one-shots grows over the whole loop, so silence is measured against the
        // count before the cue.
        const std::size_t before = sound().oneShots().size();
        h.ui->EffectPlay(cue, 0);
        EXPECT_EQ(sound().oneShots().size(), before) << cue << ": a cue waits at least one frame";
        h.frames(1);
        const std::vector<std::string> names = oneShotNames(sound());
        if (clipName.empty())
            EXPECT_EQ(names.size(), before) << cue;
        else
            EXPECT_EQ(names.back(), clipName) << cue;
    }
}

// The horn sounds within the call itself, without the one-frame wait of a cue. Index 1 picks the
// second clip; index 2 has none and throws instead of staying silent.
TEST_F(HudFeedbackTest, HornPlaysTheChosenHornAndABadIndexIsASceneDataError) {
    h.ui->HornIndex = 1;
    h.ui->CarHorn();
    EXPECT_EQ(oneShotNames(sound()), (std::vector<std::string>{"Horn1"}));
    h.ui->HornIndex = 2;
    EXPECT_THROW(h.ui->CarHorn(), engine::SceneDataError);
}

TEST_F(HudFeedbackTest, MusicChangeRestartsFromTheBeginningAtTheSameVolume) {
    h.seconds(1);
    // Shows that the music had been running for a while, so the 0 below is a real restart.
    EXPECT_GT(music().time(), 0.9f);
    // Passing the clip that is already playing still restarts it.
    h.ui->SetMusicbg(h.ui->GameplayMusic);
    EXPECT_FLOAT_EQ(music().time(), 0);
    EXPECT_TRUE(music().isPlaying());
    h.ui->SetMusicbg(h.ui->PauseClip);
    EXPECT_EQ(music().clip(), h.ui->PauseClip);
    EXPECT_FLOAT_EQ(music().volume(), 0.3f);
}

// Each case starts its ramp the given number of times before any frame runs, then reads the volume
// after 1 s and again 10 s later, when it must have settled. The direct ramp, for example, goes
// from 0.3 to 0.5 and stays at 0.6.
TEST_F(HudFeedbackTest, MusicRamps) {
    struct Case {
        const char* name;
        void (UIManager::*ramp)();
        int calls;
        float afterOneSecond;  // from 0.3
        float settles;
    };
    for (const Case c : {Case{"slow", &UIManager::StartSlowEffectVolume, 2, 0.39f, 0.45f},
                         Case{"direct", &UIManager::StartSlowEffectVolumeDirect, 2, 0.5f, 0.6f},
                         Case{"down", &UIManager::MusicStopEffectVolume, 1, 0.2f, 0.01f}}) {
        HudWorld w;
        w.start();
        // The parentheses around the member pointer are required, because a call binds tighter
        // than ->*.
        for (int i = 0; i < c.calls; ++i) (w.ui->*c.ramp)();
        w.seconds(1);
        EXPECT_NEAR(w.ui->MusicSource->volume(), c.afterOneSecond, 0.003f) << c.name;
        w.seconds(10);
        EXPECT_NEAR(w.ui->MusicSource->volume(), c.settles, 0.003f) << c.name;
    }
}

// With StopMusic set, the volume drops to 0.01 within the call instead of sinking gradually. The
// routine is still alive at that point and ends in the next frame.
TEST_F(HudFeedbackTest, AfterAPassengerBoardedTheFadeDownCutsToTheFloor) {
    h.ui->StopMusic = true;
    // Other routines may be running, such as the level-start fade, so the count is compared with
    // this value and not with zero.
    const std::size_t routines = h.world.routines().count();
    h.ui->MusicStopEffectVolume();
    EXPECT_FLOAT_EQ(music().volume(), 0.01f);
    EXPECT_EQ(h.world.routines().count(), routines + 1);
    h.frames(1);  // the ramp ends on the frame after it cut the volume
    EXPECT_EQ(h.world.routines().count(), routines);
    EXPECT_FLOAT_EQ(music().volume(), 0.01f);
}

// The ramp follows game time: at time scale 0, two seconds leave the volume untouched, and the
// ramp carries on by itself once the scale is back at 1.
TEST_F(HudFeedbackTest, RampsChangeNothingWhileTheGameIsPaused) {
    h.ui->StartSlowEffectVolumeDirect();
    h.world.setTimeScale(0);
    const float held = music().volume();
    h.seconds(2);
    EXPECT_FLOAT_EQ(music().volume(), held);
    h.world.setTimeScale(1);
    h.seconds(1);
    EXPECT_GT(music().volume(), held + 0.09f);
}

}  // namespace
