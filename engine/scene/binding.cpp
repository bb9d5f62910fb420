/*
 * Ends both forms of raise in one loop that picks each binding's argument and calls its operation
 * through World::guard; the form without an argument passes an empty Value.
 */
#include "engine/scene/binding.hpp"

#include "engine/runtime/world.hpp"

namespace engine {

void SceneEvent::raise(World& world) const { raise(world, Value{}); }

void SceneEvent::raise(World& world, const Value& dynamicArgument) const {
    for (const Binding& b : bindings) {
        Component* target = b.target.get();
        if (!target || !b.operation) {
            world.log().error("binding " + b.description + ": its target no longer exists");
            continue;
        }
        // A Value holding monostate means no argument was authored; an operation that takes none
        // gets that empty value.
        const bool useDynamic = std::holds_alternative<std::monostate>(b.argument) && b.operation->arg != ArgKind::None;
        const Value& arg = useDynamic ? dynamicArgument : b.argument;
        world.guard(target, "binding " + b.operation->name, [&] { b.operation->call(*target, arg); });
    }
}

}  // namespace engine
