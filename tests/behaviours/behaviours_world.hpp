#pragma once
// A bare world for the scene-behaviour tests: the game's types registered, time in fixed steps of
// 0.1 s, the log captured, and helpers for trigger zones and a player that walks into them.
#include <memory>
#include <string>
#include <vector>

#include "behaviours/behaviours_types.hpp"
#include "core/core_types.hpp"
#include "engine/engine_types.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/log.hpp"
#include "gameplay/gameplay_types.hpp"

namespace behaviourstest {

inline void registerTypes() {
    static const bool registered = [] {
        engine::registerEngineTypes();
        registerCoreTypes();
        registerGameplayTypes();
        registerBehavioursTypes();
        return true;
    }();
    (void)registered;
}

class BehavioursWorld {
public:
    static constexpr float kStep = 0.1f;

    BehavioursWorld() {
        registerTypes();
        world.setFixedStep(kStep);
        world.log().addSink(log);
    }

    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();

    engine::SceneObject& object(const std::string& name, bool active = true) {
        engine::SceneObject& o = world.createObject(name);
        o.setActive(active);
        return o;
    }
    // A switched-off object carrying T, so a test can set its fields before its enabled event.
    template <class T>
    T& dormant(const std::string& name) {
        return object(name, false).addComponent<T>();
    }
    // A 2 x 2 trigger zone with T on it, away from everything.
    template <class T>
    T& zone(const std::string& name) {
        engine::SceneObject& o = object(name);
        o.transform().setPosition({50, 0, 50});
        auto& box = o.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 2, 2};
        return o.addComponent<T>();
    }
    // Something that moves into zones: a kinematic body with a small ball, tagged `tag`.
    engine::SceneObject& mover(const std::string& name, const std::string& tag) {
        engine::SceneObject& o = object(name);
        o.setTag(tag);
        o.transform().setPosition({-50, 0, -50});
        o.addComponent<engine::RigidBody>().isKinematic = true;
        o.addComponent<engine::SphereCollider>().radius = 0.3f;
        return o;
    }
    // Puts `who` in the zone and runs the frame whose physics step sees it; `leave` takes it out.
    void enter(engine::SceneObject& who, const engine::Component& where) {
        who.transform().setPosition(where.transform().position());
        world.step();
    }
    void leave(engine::SceneObject& who) {
        who.transform().setPosition({-50, 0, -50});
        world.step();
    }

    void seconds(double s) { world.advanceSeconds(s); }
    void frames(int n) { world.advanceFrames(n); }
    std::vector<std::string> errors() const { return log->errors(); }
};

}  // namespace behaviourstest
