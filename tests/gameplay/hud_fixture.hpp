#pragma once
// A minimal gameplay HUD world for the HUD and fuel-timer tests: the HUD with every required
// reference, the fuel timer on its own switched-off object, a bare level controller (switched off, so
// it starts no level) carrying the engine-sound object and a car, a progress store (switched off, so
// its start-up grant and schedule stay out of the way) and, on request, a stand-in primary ad manager
// whose rewarded videos the test completes by hand.
//
// Time runs in fixed steps of 0.01 s.
#include <memory>
#include <string>
#include <vector>

#include "ads/admob_ads_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/kits/traffic/traffic.hpp"
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/ui_manager.hpp"
#include "missions/timer_for_ad.hpp"

namespace hudtest {

// The primary ad manager as reward buttons see it: it remembers the loads asked for and the reward
// handed to its last rewarded show, which the test runs to "earn" the reward.
class FakeAdManager : public AdmobAdsManager {
public:
    int loads = 0;
    RewardUserDelegate pendingReward;

    bool IsRewardedAdReady() override { return true; }
    bool IsMediumBannerReady() override { return false; }
    bool IsSmallBannerReady() override { return false; }
    bool IsInterstitialAdReady() override { return false; }
    void LoadSmallBanner() override {}
    void LoadMediumBanner() override {}
    void LoadInterstitial() override {}
    void LoadRewardedVideo() override { ++loads; }
    void LoadAppOpenAd() override {}
    void ShowInterstitial() override {}
    void ShowSmallBanner(AdPosition) override {}
    void ShowMediumBanner(AdPosition) override {}
    void HideSmallBannerEvent() override {}
    void HideMediumBannerEvent() override {}
    void ShowRewardedVideo(RewardUserDelegate reward) override { pendingReward = std::move(reward); }
    void ShowAppOpenAd() override {}
    void SHowBannerAfterAppOpenAd() override {}
    void showLoading() override {}

    // The player watched the video to the end.
    bool earn() {
        if (!pendingReward) return false;
        auto reward = std::move(pendingReward);
        pendingReward = nullptr;
        reward();
        return true;
    }
};

inline std::shared_ptr<engine::AudioClip> clip(std::string name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = std::move(name);
    c->length = 30;
    return c;
}

class HudWorld {
public:
    static constexpr float kStep = 0.01f;

    HudWorld() {
        world.setFixedStep(kStep);
        world.log().addSink(log);
        buildLevelController();
        buildTimer();
        buildHud();
        buildProgressStore();
    }

    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    UIManager* ui = nullptr;
    TimerForAD* timer = nullptr;
    GamePlayHandler* level = nullptr;
    GameManager* progress = nullptr;
    FakeAdManager* ads = nullptr;
    engine::CarController* car = nullptr;

    engine::SceneObject* hud = nullptr;  // the HUD's own object (off until start())
    engine::SceneObject* tpsPanel = nullptr;
    engine::SceneObject* vehPanel = nullptr;
    engine::SceneObject* carSound = nullptr;
    engine::DashboardInputs* dashboardInputs = nullptr;
    engine::DashboardDisplay* dashboardDisplay = nullptr;
    engine::MobileButtons* mobileButtons = nullptr;
    std::vector<engine::PedalButton*> pedals;  // gas, brake, left, right, hand brake

    // Switches the HUD on: its level-start fade and music begin.
    UIManager& start() {
        hud->setActive(true);
        return *ui;
    }

    // The progress store of a game launched from the menu.
    GameManager& withProgressStore() {
        GameManager::instance = progress;
        world.keepAcrossLoads(progress->object());  // as the real one does when it is created
        return *progress;
    }

    // A primary ad manager; `mediation` routes shows to the (absent) mediation manager.
    FakeAdManager& withAdManager(bool mediation = false) {
        ads = &world.createObject("AdManager").addComponent<FakeAdManager>();
        ads->Ads_Googel_Max = mediation;
        AdmobAdsManager::Instance = ads;
        RewardRequest::provider = ads;  // as the real manager does when it starts
        return *ads;
    }

    void seconds(double s) { world.advanceSeconds(s); }
    // Times measured on real time from the last mark, so they run on while the game is paused.
    void mark() { mark_ = world.time().realTime; }
    void runTo(double sinceMark) {
        while (world.time().realTime - mark_ < sinceMark - 1e-6) world.step();
    }
    void frames(int n) { world.advanceFrames(n); }
    engine::SceneObject& object(const std::string& path) const { return *world.find(path); }
    bool active(const std::string& path) const { return world.find(path)->activeSelf(); }
    float scaleOf(const engine::SceneObject* o) const { return o->transform().localScale().x; }

private:
    double mark_ = 0;

    engine::SceneObject& make(const std::string& name, engine::SceneObject* parent, bool on = true) {
        engine::SceneObject& o = world.createObject(name, parent);
        o.setActive(on);
        return o;
    }

    void buildLevelController() {
        engine::SceneObject& root = make("Level", nullptr, false);
        level = &root.addComponent<GamePlayHandler>();
        GamePlayHandler::instance = level;
        carSound = &make("CarSound", nullptr);
        level->CarSound = carSound;
        level->CarSoundCheck = true;
        engine::SceneObject& carObject = make("Car", nullptr);
        carObject.addComponent<engine::RigidBody>();
        car = &carObject.addComponent<engine::CarController>();
        car->useFuelConsumption = true;
        car->fuelTankCapacity = 50;
        car->fuelTank = 20;
        level->CurrentPlayerCar = car;
        level->TrafficSystem = &make("Traffic", nullptr, false).addComponent<engine::TrafficSystem>();
        level->TrafficHolder = make("TrafficCars", nullptr).ref();
        level->Environment = make("Environment", nullptr).ref();
        Level record;
        record.CurrentLevel = make("LevelRoot", nullptr).ref();
        record.ObjectiveTask = "Drive to the garage";
        level->GameModes = {GameMode{{record}}};
    }

public:
    // The objective the level controller hands out.
    void setObjective(std::string text) { level->currentLevelData().ObjectiveTask = std::move(text); }

private:
    void buildTimer() {
        engine::SceneObject& gauge = make("FuelGauge", nullptr);
        engine::SceneObject& t = make("FuelTimer", nullptr, false);
        timer = &t.addComponent<TimerForAD>();
        timer->FuleSliderGameplay = &make("Slider", &gauge).addComponent<engine::Slider>();
        timer->FuleFuleImageGameplay = gauge.ref();
        timer->FuleFillImage = &make("Fill", nullptr).addComponent<engine::Image>();
        timer->FuleImage = &make("FuelIcon", nullptr).addComponent<engine::Animator>();
        engine::SceneObject& display = make("TimerObj", nullptr, false);
        timer->TimerObj = display.ref();
        timer->TimerText = &make("TimerText", &display).addComponent<engine::Text>();
        timer->HandIndicator = make("Hand", nullptr, false).ref();
        engine::SceneObject& alarm = make("Alarm", nullptr);
        timer->AlarmBtn = &alarm.addComponent<engine::Button>();
        timer->Alarm_Anim = &alarm.addComponent<engine::Animator>();
        timer->Alarm_Anim->setEnabled(false);
        timer->AlarmSound = &alarm.addComponent<engine::AudioSource>();
        engine::SceneObject& dialog = make("FulePanel", nullptr, false);
        timer->FulePanel = dialog.ref();
        timer->FuleRemaingPanel = make("Remaining", &dialog, false).ref();
        timer->FuleEndPanel = make("End", &dialog, false).ref();
        timer->RewardPanel = make("Reward", &dialog, false).ref();
        timer->InnerPanel = make("Inner", &dialog).ref();
    }

    void buildHud() {
        hud = &make("HUD", nullptr, false);
        ui = &hud->addComponent<UIManager>();
        UIManager& u = *ui;
        tpsPanel = &make("TPS", nullptr, false);
        vehPanel = &make("Veh", nullptr, false);
        make("Part0", vehPanel, false);
        make("Part1", vehPanel);
        u.TPS_ControlsPanel = tpsPanel->ref();
        u.Veh_ControlsPanel = vehPanel->ref();
        for (const char* name :
             {"GearSystem", "EnterCarBtn", "EnterCarBtnFade", "SkipBtn", "PetrolFilling", "SwipeHint", "JoystickHint",
              "LevelCompletePanel", "PausePanel", "LevelLabel", "WalkingPeople", "ObjectivePanel",
              "LevelCompleteAdInter", "AdLoading", "FuelGaugeGroup"})
            make(name, nullptr, false);
        object("WalkingPeople").setActive(true);
        u.GearSystem = object("GearSystem").ref();
        object("GearSystem").setActive(true);
        u.EnterCarBtn = object("EnterCarBtn").ref();
        u.EnterCarBtnwithFadeSystem = object("EnterCarBtnFade").ref();
        u.SkipBtn = object("SkipBtn").ref();
        u.PetrolFilling = object("PetrolFilling").ref();
        u.SwiptIndicatorMark = object("SwipeHint").ref();
        u.JoySticIndicator = object("JoystickHint").ref();
        u.LevelCompeletPanel = object("LevelCompletePanel").ref();
        u.PausePanel = object("PausePanel").ref();
        u.CurrentLevelObj = object("LevelLabel").ref();
        u.WalkingPeople = object("WalkingPeople").ref();
        u.ObjectivePanel = object("ObjectivePanel").ref();
        u.LevelCompleteAdInter = object("LevelCompleteAdInter").ref();
        u.AdLoadingPanel = object("AdLoading").ref();
        u.FuleImage = object("FuelGaugeGroup").ref();
        timer->AdLoadingPanel = u.AdLoadingPanel;

        u.TouchControl = &make("Joystick", nullptr).addComponent<engine::TouchJoystick>();
        engine::SceneObject& pedalRow = make("Pedals", nullptr);
        for (const char* name : {"Gas", "Brake", "Left", "Right", "HandBrake"})
            pedals.push_back(&make(name, &pedalRow).addComponent<engine::PedalButton>());
        u.GasInput = pedals[0];
        u.BreakInput = pedals[1];
        u.LeftTurnInput = pedals[2];
        u.RightTurnInput = pedals[3];
        u.HandBreak = pedals[4];

        engine::SceneObject& canvas = make("CarCanvas", nullptr);
        engine::SceneObject& dash = make("Dashboard", &canvas);
        dashboardInputs = &dash.addComponent<engine::DashboardInputs>();
        dashboardDisplay = &dash.addComponent<engine::DashboardDisplay>();
        mobileButtons = &dash.addComponent<engine::MobileButtons>();
        u.CanvesControls = canvas.ref();

        u.CurrentLevel = &make("LevelNumber", nullptr).addComponent<engine::Text>();
        u.LevelRewardText = &make("RewardText", nullptr).addComponent<engine::Text>();
        u.TotalScoreText = &make("TotalText", nullptr).addComponent<engine::Text>();
        u.ObjectiveText = &make("ObjectiveText", nullptr).addComponent<engine::Text>();
        u.FadeImage = &make("Fade", nullptr, false).addComponent<engine::Image>();
        u.timerForAD = timer;

        auto& music = make("Music", nullptr).addComponent<engine::AudioSource>();
        music.playOnAwake = false;
        music.setVolume(0.3f);
        auto& sound = make("Sound", nullptr).addComponent<engine::AudioSource>();
        sound.playOnAwake = false;
        sound.setClip(clip("SoundSourceClip"));
        u.MusicSource = &music;
        u.SoundSource = &sound;
        u.GameplayMusic = clip("GameplayMusic");
        u.PauseClip = clip("PauseClip");
        u.LevelCompleteClip = clip("LevelCompleteClip");
        u.LevelCompleteClip2 = clip("LevelCompleteClip2");
        u.CarEnterSound = clip("CarEnterSound");
        u.CheckPointHit = clip("CheckPointHit");
        u.CarDoorOpenSound = clip("CarDoorOpenSound");
        u.CarDoorCloseSound = clip("CarDoorCloseSound");
        u.BtnClickSound = clip("BtnClickSound");
        u.TextTypingS = clip("TextTypingS");
        u.CarHorns = {clip("Horn0"), clip("Horn1")};
    }

    void buildProgressStore() {
        engine::SceneObject& store = make("GameManager", nullptr, false);
        progress = &store.addComponent<GameManager>();
    }
};

// The names of the clips played one-shot on a source, in order.
inline std::vector<std::string> oneShotNames(const engine::AudioSource& source) {
    std::vector<std::string> names;
    for (const engine::OneShot& shot : source.oneShots()) names.push_back(shot.clip->name);
    return names;
}

}  // namespace hudtest
