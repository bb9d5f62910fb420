#pragma once
// A part of the engine that lives as long as its world and takes part in the frame: physics,
// navigation. The layers above the runtime define them; the world only knows this interface.
//
// World::system<S>() makes the world's one S on first use (S is constructed from the World&) and
// returns it afterwards; systems outlive every scene object, so a component may reach its system
// from any event, its destroyed event included. Phases run for each system in the order the systems
// were made.
//
// Systems that hand steps in from other threads (the SDK stand-ins) must stop those threads in
// worldEnding(), which runs before any scene object goes, so no step of theirs meets a destroyed
// component.
namespace engine {

class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    // Frame phase 3: the physics step and its trigger events.
    virtual void physicsPhase() {}
    // After a scene load, once the new scene's components are created and enabled.
    virtual void sceneLoaded() {}
    // Frame phase 9, right after the main-thread queue has run: a step handed to the queue from
    // here runs in the next frame.
    virtual void mainThreadPhase() {}
    // First thing when the world is destroyed, while every object and service still exists.
    virtual void worldEnding() {}
};

}  // namespace engine
