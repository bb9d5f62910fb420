#pragma once
// A minimal gameplay HUD world for the HUD tests, built from scene files under tests/fixtures/: the
// HUD with every required reference (gameplay/hud.json), a fuel timer on its own switched-off object
// and a rewarded-video manager (stand-ins here, gameplay/hud_stand_ins.json), a bare level controller
// (switched off, so it starts no level) carrying the engine-sound object and a car
// (gameplay/hud_level.json), and a progress store (switched off, so its start-up grant and schedule
// stay out of the way). The ad manager serves rewards only once a test asks for it.
//
// Time runs in fixed steps of 0.01 s.
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "engine/kits/traffic/traffic.hpp"
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/ui_manager.hpp"
#include "tests/engine/fixture_scene.hpp"
#include "tests/gameplay/hud_stand_ins.hpp"
#include "tests/gameplay/test_types.hpp"

namespace hudtest {

inline std::shared_ptr<engine::AudioClip> clip(std::string name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = std::move(name);
    c->length = 30;
    return c;
}

// The HUD world with the fuel timer and the ad manager of the test binary: the stand-ins here, the
// real timer in the fuel-timer tests. `Ads` serves rewards after `plugIn()`.
template <class Timer, class Ads>
class BasicHudWorld {
public:
    static constexpr float kStep = 0.01f;

    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    UIManager* ui = nullptr;
    Timer* timer = nullptr;
    GamePlayHandler* level = nullptr;
    GameManager* progress = nullptr;
    Ads* ads = nullptr;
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

    // The ad manager switched on and serving rewards; `mediation` routes shows to the (absent)
    // mediation manager.
    Ads& withAdManager(bool mediation = false) {
        ads = &engine::testing::componentById<Ads>(world, "adManager");
        ads->Ads_Googel_Max = mediation;
        ads->object().setActive(true);
        ads->plugIn();
        return *ads;
    }

    // The objective the level controller hands out.
    void setObjective(std::string text) { level->currentLevelData().ObjectiveTask = std::move(text); }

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
    bool logged(const std::string& text) const {
        for (const auto& line : log->lines())
            if (line.text == text) return true;
        return false;
    }
    // The error lines logged so far (scene-data errors caught at the dispatch boundary).
    std::vector<std::string> errors() const { return log->errors(); }

protected:
    // Builds the world from `files` (relative to tests/fixtures/, built as one scene in order) once
    // `registerTypes` has registered every component type they name.
    BasicHudWorld(void (*registerTypes)(), const std::vector<std::string>& files) {
        world.setFixedStep(kStep);
        world.log().addSink(log);
        registerTypes();
        addClips();
        engine::testing::loadFixtureScene(world, files);
        findParts();
    }

    template <class T>
    T& component(const std::string& id) const {
        return engine::testing::componentById<T>(world, id);
    }
    engine::SceneObject& byId(const std::string& id) const { return engine::testing::objectById(world, id); }

private:
    double mark_ = 0;

    // The sounds the HUD's scene names.
    void addClips() {
        for (const char* name : {"SoundSourceClip", "GameplayMusic", "PauseClip", "LevelCompleteClip",
                                 "LevelCompleteClip2", "CarEnterSound", "CheckPointHit", "CarDoorOpenSound",
                                 "CarDoorCloseSound", "BtnClickSound", "TextTypingS", "Horn0", "Horn1"})
            world.assets().add(clip(name));
    }

    void findParts() {
        ui = &component<UIManager>("hud");
        timer = &component<Timer>("fuelTimer");
        level = &component<GamePlayHandler>("level");
        progress = &component<GameManager>("progress");
        car = &component<engine::CarController>("car");
        hud = &byId("hud");
        tpsPanel = &byId("tpsPanel");
        vehPanel = &byId("vehPanel");
        carSound = &byId("carSound");
        dashboardInputs = &component<engine::DashboardInputs>("dashboard");
        dashboardDisplay = &component<engine::DashboardDisplay>("dashboard");
        mobileButtons = &component<engine::MobileButtons>("dashboard");
        for (const char* id : {"gas", "brake", "left", "right", "handBrake"})
            pedals.push_back(&component<engine::PedalButton>(id));
        // The HUD and the timer come from separate files, as the timer differs between test binaries.
        ui->timerForAD = timer;
        // The controller's object starts switched off in most of these worlds, so it has not claimed
        // the class-wide slot itself.
        GamePlayHandler::instance = level;
    }
};

class HudWorld : public BasicHudWorld<FakeFuelTimer, FakeAdManager> {
public:
    HudWorld() : HudWorld("gameplay/hud_level.json") {}

protected:
    // The HUD world with another level-controller file (one that places "level", "car" and "carSound").
    explicit HudWorld(const std::string& levelFile)
        : BasicHudWorld(gameplaytest::registerGameplayTestTypes,
                        {levelFile, "gameplay/hud_stand_ins.json", "gameplay/hud.json"}) {}
};

// The names of the clips played one-shot on a source, in order.
inline std::vector<std::string> oneShotNames(const engine::AudioSource& source) {
    std::vector<std::string> names;
    for (const engine::OneShot& shot : source.oneShots()) names.push_back(shot.clip->name);
    return names;
}

}  // namespace hudtest
