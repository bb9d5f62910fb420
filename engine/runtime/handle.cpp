#include "engine/runtime/handle.hpp"

namespace engine {

HandleTable& HandleTable::instance() {
    static HandleTable table;
    return table;
}

HandleId HandleTable::allocate(void* target) {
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
    if (resolve(id) == nullptr) return;
    Slot& s = slots_[id.slot];
    s.target = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // skip the null generation on wrap-around
    free_.push_back(id.slot);
}

const char* handleTypeName(const SceneObject*) { return "scene object"; }
const char* handleTypeName(const Component*) { return "component"; }

}  // namespace engine
