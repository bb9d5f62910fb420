/*
 * Holds delayed operation calls and runs them when their game time comes. add records a call in
 * live_, in its owner's list and in the due queue; cancelling touches only the first two, so
 * runDue drops popped ids that live_ no longer knows. Each id in live_ stands in its owner's list
 * at ownerPlace, and forget keeps that true.
 */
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
    std::vector<std::uint64_t>& owned = byOwner_[&owner];
    // The list size before the push is the index the new id is about to take.
    live_.emplace(id, Call{owner.handleId(), &owner, op, owned.size()});
    owned.push_back(id);
    due_.push(id, t.time, seconds, t.frameCount);
}

void TimedCalls::forget(std::unordered_map<std::uint64_t, Call>::iterator call) {
    std::vector<std::uint64_t>& owned = byOwner_.at(call->second.ownerAddress);
    const std::size_t place = call->second.ownerPlace;
    // Forgetting 4 in the list 4, 7, 9 puts 9 at place 0, updates the ownerPlace of 9 to 0 and
    // leaves 9, 7. The last call needs no move.
    if (place + 1 != owned.size()) {
        owned[place] = owned.back();
        live_.at(owned[place]).ownerPlace = place;
    }
    owned.pop_back();
    live_.erase(call);
}

void TimedCalls::cancel(const Component& owner, std::string_view operation) {
    const auto owned = byOwner_.find(&owner);
    if (owned == byOwner_.end()) return;
    // This reference stays valid across forget, which shrinks the list but leaves even an empty
    // one in byOwner_.
    const std::vector<std::uint64_t>& ids = owned->second;
    for (std::size_t i = 0; i < ids.size();) {
        const auto call = live_.find(ids[i]);
        if (call->second.operation->name == operation)
            forget(call);  // the last id moves into place i
        else
            ++i;
    }
}

void TimedCalls::cancelAll(const Component& owner) {
    const auto owned = byOwner_.find(&owner);
    if (owned == byOwner_.end()) return;
    // The whole list is dropped next, so the places need no upkeep here.
    for (const std::uint64_t id : owned->second) live_.erase(id);
    byOwner_.erase(owned);
}

bool TimedCalls::pending(const Component& owner, std::string_view operation) const {
    const auto owned = byOwner_.find(&owner);
    if (owned == byOwner_.end()) return false;
    for (const std::uint64_t id : owned->second)
        if (live_.at(id).operation->name == operation) return true;
    return false;
}

void TimedCalls::runDue() {
    const Time& t = world_.time();
    while (const std::optional<std::uint64_t> id = due_.popDue(t.time, t.frameCount)) {
        const auto it = live_.find(*id);
        if (it == live_.end()) continue;  // cancelled
        // The call is copied and forgotten before it runs, because the operation may add or cancel
        // calls and so invalidate the iterator. During the operation, pending no longer counts
        // this call.
        const Call call = it->second;
        forget(it);
        auto* owner = static_cast<Component*>(HandleTable::instance().resolve(call.owner));
        if (!owner) continue;
        world_.guard(owner, EventLabel("timed call", call.operation->name),
                     [&] { call.operation->call(*owner, Value{}); });
    }
}

}  // namespace engine
