#include "engine/runtime/timed_calls.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

void TimedCalls::add(Component& owner, std::string_view operation, float seconds) {
    const OperationInfo* op = owner.type().findOperation(operation);
    if (!op)
        throw SceneDataError("no operation \"" + std::string(operation) + "\" is registered on " + owner.typeName());
    if (op->arg != ArgKind::None)
        throw SceneDataError("operation \"" + std::string(operation) +
                             "\" takes an argument and cannot be invoked by name");
    const std::uint64_t id = nextId_++;
    const Time& t = world_.time();
    live_.emplace(id, Call{owner.handleId(), &owner, op});
    byOwner_[&owner].push_back(id);
    due_.push(id, t.time, seconds, t.frameCount);
}

void TimedCalls::cancel(const Component& owner, std::string_view operation) {
    const auto owned = byOwner_.find(&owner);
    if (owned == byOwner_.end()) return;
    std::erase_if(owned->second, [&](std::uint64_t seq) {
        const auto it = live_.find(seq);
        if (it == live_.end()) return true;
        if (it->second.operation->name != operation) return false;
        live_.erase(it);
        return true;
    });
    if (owned->second.empty()) byOwner_.erase(owned);
}

void TimedCalls::cancelAll(const Component& owner) {
    const auto owned = byOwner_.find(&owner);
    if (owned == byOwner_.end()) return;
    for (const std::uint64_t seq : owned->second) live_.erase(seq);
    byOwner_.erase(owned);
}

bool TimedCalls::pending(const Component& owner, std::string_view operation) const {
    const auto owned = byOwner_.find(&owner);
    if (owned == byOwner_.end()) return false;
    for (const std::uint64_t seq : owned->second)
        if (const auto it = live_.find(seq); it != live_.end() && it->second.operation->name == operation) return true;
    return false;
}

void TimedCalls::runDue() {
    const Time& t = world_.time();
    while (const std::optional<std::uint64_t> id = due_.popDue(t.time, t.frameCount)) {
        const auto it = live_.find(*id);
        if (it == live_.end()) continue;  // cancelled
        const Call call = it->second;
        live_.erase(it);
        if (auto owned = byOwner_.find(call.ownerAddress); owned != byOwner_.end()) {
            std::erase(owned->second, *id);
            if (owned->second.empty()) byOwner_.erase(owned);
        }
        auto* owner = static_cast<Component*>(HandleTable::instance().resolve(call.owner));
        if (!owner) continue;
        world_.guard(owner, "timed call " + call.operation->name, [&] { call.operation->call(*owner, Value{}); });
    }
}

}  // namespace engine
