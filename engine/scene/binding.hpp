#pragma once
// Bindings: a button click, slider change or named scene event calls
// `object + component type + operation + optional argument`, as authored in a scene file.
// Raising an event calls each binding in order, each inside the dispatch boundary; a binding whose
// target was destroyed logs an error and the others still run.
#include <string>
#include <vector>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/reflection.hpp"

namespace engine {

class World;

struct Binding {
    Handle<Component> target;
    const OperationInfo* operation = nullptr;
    Value argument;
    std::string description;  // "Canvas/Pause [UIManager].OnClickResume", for messages
};

// A list of bindings raised together (a button's click, a slider's change, a named scene event).
// Slider changes pass the new value to bindings authored without an argument of their own.
struct SceneEvent {
    std::vector<Binding> bindings;
    void raise(World& world) const;
    void raise(World& world, const Value& dynamicArgument) const;
    bool empty() const { return bindings.empty(); }
};

}  // namespace engine
