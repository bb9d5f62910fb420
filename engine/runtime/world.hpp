#pragma once
// The world: owns every scene object, the frame loop, time, the scene list and the engine services.
//
// One frame (World::step), in this order:
//   1. apply a pending scene load      2. first-frame calls          3. physics step, trigger events
//   4. per-frame calls                 5. due timed calls            6. due routine steps
//   7. tweens                          8. late per-frame calls       9. main-thread queue
//  10. render hook                    11. input advances            12. free what was destroyed
//
// Step 9 ends with the world systems' main-thread phase (world_system.hpp). Step 3 is the world
// systems' physics phase (world_system.hpp): the physics step moves the bodies
// and delivers the trigger enter / exit events (engine/physics/physics.hpp). Input (11): touches and
// keys fed before the frame are what the frame sees; at its end touch phases advance, deltas reset
// and "pressed this frame" clears (input.hpp).
//
// Loading a scene: surviving objects stay; every other object is disabled and destroyed; the new
// scene's objects are built, then each active object's components get created and enabled in build
// (file) order; their first-frame calls come at the start of the next frame. Then each world system
// hears of the load (the navigation mesh is rebuilt: engine/nav/nav_service.hpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/random.hpp"
#include "engine/base/time.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/dispatch_list.hpp"
#include "engine/runtime/event_label.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/scenes.hpp"
#include "engine/runtime/timed_calls.hpp"
#include "engine/runtime/tween.hpp"
#include "engine/runtime/world_system.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/assets.hpp"
#include "engine/services/device.hpp"
#include "engine/services/input.hpp"
#include "engine/services/log.hpp"
#include "engine/services/main_thread_queue.hpp"
#include "engine/services/preference_store.hpp"

namespace engine {

struct WorldOptions {
    float fixedStep = 1.0f / 60.0f;  // the real delta of World::step() without an argument
    // What the dispatch boundary does with an exception that is not a scene-data error (an engine
    // fault): it always logs an internal error line, then rethrows it when this is set, so a fault
    // fails the test that met it. On by default, so every test world has it; the shipped game
    // (app/game_world.cpp) turns it off to log and go on.
    bool rethrowInternalErrors = true;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects. A new object is active and belongs to the active scene.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Disables the object and its descendants at once, runs their destroyed events, makes every handle
    // to them read empty; the memory is freed at the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // Marks the object's root to survive scene loads.
    void keepAcrossLoads(SceneObject& object);

    std::vector<SceneObject*> roots() const;
    // "/"-separated names from a root: "Canvas/Pause/Resume". Inactive objects are found too.
    SceneObject* find(std::string_view path) const;
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    // Scene-file object ids, registered by the scene loader.
    void setObjectId(const std::string& id, SceneObject& object) { ids_[id] = object.ref(); }
    SceneObject* findById(const std::string& id) const;

    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (Component* c : components_)
            if (!c->destroyed() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // Frames.
    void step();
    void step(float realDelta);
    void advanceFrames(int frames);
    void advanceSeconds(double seconds);  // whole frames of the fixed step covering `seconds` (none for <= 0, NaN)
    long long framesCovering(double seconds) const;  // how many frames advanceSeconds(seconds) runs
    const Time& time() const { return time_; }
    // Below 0, or not a number, counts as 0.
    void setTimeScale(float scale) { time_.timeScale = scale > 0 ? scale : 0; }
    float fixedStep() const { return options_.fixedStep; }
    void setFixedStep(float step) { options_.fixedStep = step; }

    // Scenes. Loads are applied at the start of the next frame.
    SceneRegistry& scenes() { return scenes_; }
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneBuildIndex() const { return activeBuildIndex_; }
    bool building() const { return building_; }

    // The app's life (quitting is a device request: device().requestQuit()).
    void setAppPaused(bool paused);
    void setRenderHook(std::function<void(World&)> hook) { renderHook_ = std::move(hook); }

    // Services.
    Log& log() { return log_; }
    // The preference store; in memory until openPreferences names a file. Problems opening the file
    // are logged as errors.
    PreferenceStore& prefs() { return *prefs_; }
    void openPreferences(const std::string& path);
    Device& device() { return device_; }
    // Steps handed in from other threads; drained in the frame's main-thread phase.
    MainThreadQueue& mainThread() { return mainThread_; }
    Routines& routines() { return routines_; }
    TimedCalls& timedCalls() { return timedCalls_; }
    Tweens& tweens() { return tweens_; }
    Input& input() { return input_; }
    // The world's one S (physics, navigation, ...), made on first use: see world_system.hpp.
    template <class S>
    S& system() {
        static_assert(std::is_base_of_v<WorldSystem, S>);
        for (const auto& [type, system] : systems_)
            if (*type == typeid(S)) return static_cast<S&>(*system);
        systems_.emplace_back(&typeid(S), std::make_unique<S>(*this));
        return static_cast<S&>(*systems_.back().second);
    }
    // Clips, sprites, materials, ... for the whole run of the world (they outlive scene loads).
    AssetTable& assets() { return assets_; }
    // Analytics events reported by the game, in order.
    Analytics& analytics() { return analytics_; }
    // The random sequence every random choice of the game draws from (seeded by the app).
    Random& random() { return random_; }

    // The dispatch boundary: runs f; a scene-data error (errors.hpp) aborts f only and is logged
    // naming the object, the component and what failed. Any other exception is an engine fault:
    // logged as "internal error in OBJECT [COMPONENT] WHAT: ...", then rethrown as an InternalError
    // when the world's options say so (an outer boundary passes that on untouched). Returns whether
    // f completed. `what` names the call in those lines (event_label.hpp).
    template <class F>
    bool guard(const Component* component, const EventLabel& what, F&& f) {
        return guard(nullptr, component, what, std::forward<F>(f));
    }
    template <class F>
    bool guard(const SceneObject* object, const EventLabel& what, F&& f) {
        return guard(object, nullptr, what, std::forward<F>(f));
    }

private:
    friend class SceneObject;
    friend class Component;

    void registerComponent(Component& component);
    // Puts the component in, or takes it out of, the per-frame lists of the events its type
    // overrides: it belongs there while it is active and enabled and has had its first frame.
    void syncDispatch(Component& component);
    void queueFirstFrame(Component& component) { firstFrameQueue_.push_back(component.handleId()); }
    void teardown(Component& component);
    void applyPendingLoad();
    void runFirstFrames();
    void freeDestroyed();
    template <class F>
    bool guard(const SceneObject* object, const Component* component, const EventLabel& what, F&& f) {
        try {
            f();
            return true;
        } catch (const SceneDataError& e) {
            reportSceneDataError(object, component, what, e);
        } catch (const InternalError&) {
            throw;
        } catch (const std::exception& e) {
            reportInternalError(object, component, what, e);
        }
        return false;
    }
    void reportSceneDataError(const SceneObject* object, const Component* component, const EventLabel& what,
                              const SceneDataError& error);
    // Logs the line, and throws it as an InternalError when the options ask for it.
    void reportInternalError(const SceneObject* object, const Component* component, const EventLabel& what,
                             const std::exception& error);

    WorldOptions options_;
    Time time_;
    Log log_;
    std::unique_ptr<PreferenceStore> prefs_;
    Device device_;
    MainThreadQueue mainThread_;
    SceneRegistry scenes_;
    Routines routines_{*this};
    TimedCalls timedCalls_{*this};
    Tweens tweens_{*this};
    Input input_;
    // Declared before the objects, so they outlive every component.
    std::vector<std::pair<const std::type_info*, std::unique_ptr<WorldSystem>>> systems_;
    AssetTable assets_;
    Analytics analytics_;
    Random random_;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    std::vector<Component*> components_;                 // creation order
    std::uint64_t componentsMade_ = 0;
    DispatchList updates_, lateUpdates_;
    std::vector<HandleId> firstFrameQueue_;
    std::unordered_map<std::string, ObjectRef> ids_;
    bool anyDestroyed_ = false;
    bool sceneReplaced_ = false;  // a load this frame: the old scene's memory goes back once freed

    std::string activeScene_;
    int activeBuildIndex_ = -1;
    std::shared_ptr<SceneLoadOperation> pendingLoad_;
    bool building_ = false;
    std::function<void(World&)> renderHook_;
};

}  // namespace engine
