/*
 * Hands out and takes back slots of the handle table, and names target types for messages. A
 * released slot is reused under a new generation, so ids issued for its earlier target stop
 * resolving.
 */
#include "engine/runtime/handle.hpp"

#include "engine/runtime/component.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"

namespace engine {

HandleId HandleTable::allocate(void* target) {
    if (slots_.empty()) slots_.emplace_back();
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot].target = target;
    return {slot, slots_[slot].generation};
}

void HandleTable::release(HandleId id) {
    // An empty or stale id, or a second release of the same one, ends here, so no slot enters the
    // free list twice.
    if (resolve(id) == nullptr) return;
    Slot& s = slots_[id.slot];
    s.target = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // skip the null generation on wrap-around
    free_.push_back(id.slot);
}

std::string handleTargetName(const std::type_info& target) {
    if (target == typeid(SceneObject)) return "scene object";
    if (target == typeid(Component)) return "component";
    return TypeRegistry::global().nameOf(target);
}

}  // namespace engine
