#pragma once
// A part of the engine that lives as long as its world and takes part in the frame: physics,
// navigation. The layers above the runtime define them; the world only knows this interface.
//
// World::system<S>() makes the world's one S on first use (S is constructed from the World&) and
// returns it afterwards; systems outlive every scene object, so a component may reach its system
// from any event, its destroyed event included. Phases run for each system in the order the systems
// were made.
namespace engine {

class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    // Frame phase 3: the physics step and its trigger events.
    virtual void physicsPhase() {}
    // After a scene load, once the new scene's components are created and enabled.
    virtual void sceneLoaded() {}
};

}  // namespace engine
