#pragma once
// Menu test worlds built from the scene files under tests/fixtures/menu/: the loading screens on their
// own (loading_screens.json), or the menu fixture scene (menu/scenes/main_menu.json) after a
// progress store and a rewarded-video manager stand-in (menu/stand_ins.json). Sprites that the
// scenes name are added to the asset table first. Time runs in fixed steps of 1/60 s.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"
#include "menu/main_menu_handler.hpp"
#include "tests/engine/fixture_scene.hpp"
#include "tests/gameplay/hud_stand_ins.hpp"
#include "tests/menu/menu_test_types.hpp"

namespace menutest {

class MenuWorld {
public:
    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();

    // `files` relative to tests/fixtures/, built as one scene; `prepare` runs before the build (device
    // facts, stored values).
    explicit MenuWorld(const std::vector<std::string>& files, const std::function<void(engine::World&)>& prepare = {}) {
        world.log().addSink(log);
        registerMenuTestTypes();
        for (const char* clip : {"Loading", "MenuMusic", "SettingMusic", "GarageMusic", "Indicator"}) {
            auto c = std::make_shared<engine::AudioClip>();
            c->name = clip;
            c->length = 30;
            world.assets().add(c);
        }
        for (const char* sprite : {"On", "Off", "Selected", "Open", "Locked"}) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = sprite;
            world.assets().add(s);
        }
        if (prepare) prepare(world);
        engine::testing::loadFixtureScene(world, files);
    }

    template <class T>
    T& component(const std::string& id) const {
        return engine::testing::componentById<T>(world, id);
    }
    engine::SceneObject& byId(const std::string& id) const { return engine::testing::objectById(world, id); }
    bool shown(const std::string& id) const { return byId(id).activeInHierarchy(); }
    std::string text(const std::string& id) const { return component<engine::Text>(id).text; }
    std::string sprite(const std::string& id) const {
        const auto& s = component<engine::Image>(id).sprite;
        return s ? s->name : "none";
    }
    int pref(std::string_view key) const { return const_cast<engine::World&>(world).prefs().getInt(key, -1); }

    void seconds(double s) { world.advanceSeconds(s); }
    void frames(int n) { world.advanceFrames(n); }

    std::vector<std::string> errors() const { return log->errors(); }
};

// The menu fixture scene on 5 March 2024 (unless `prepare` says otherwise), after the progress store
// and the rewarded-video stand-in. The stand-in serves rewards once `withAdManager()` plugs it in.
class MenuScene : public MenuWorld {
public:
    explicit MenuScene(const std::function<void(engine::World&)>& prepare = {})
        : MenuWorld({"menu/stand_ins.json", "menu/scenes/main_menu.json"}, [&prepare](engine::World& w) {
              w.device().overrideLocalDateTime({2024, 3, 5, 12, 0, 0});
              if (prepare) prepare(w);
          }) {}

    MainMenuHandler& menu() const { return component<MainMenuHandler>("menu"); }
    engine::AudioSource& music() const { return component<engine::AudioSource>("music"); }
    hudtest::FakeAdManager& withAdManager(bool analytics = false) {
        auto& ads = component<hudtest::FakeAdManager>("adManager");
        ads.object().setActive(true);
        ads.Check_Firebase = analytics;
        ads.plugIn();
        return ads;
    }
    void press(const std::string& id) { component<engine::Button>(id).click(); }
    std::string clipName() const { return music().clip() ? music().clip()->name : "none"; }
    std::string stored(std::string_view key) const {
        return const_cast<engine::World&>(world).prefs().getString(key, "none");
    }
};

}  // namespace menutest
