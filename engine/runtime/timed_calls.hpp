#pragma once
// Timed calls by operation name: Component::invoke("Op", seconds) runs the component's registered
// operation "Op" after that many game seconds. Due calls run in due-time order, then call order, no
// earlier than the next frame; a delay of 0, less or not a number runs at the next frame
// (due_queue.hpp). They go on while the object is inactive and end with the component.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/runtime/due_queue.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class Component;
struct OperationInfo;
class World;

class TimedCalls {
public:
    explicit TimedCalls(World& world) : world_(world) {}

    void add(Component& owner, std::string_view operation, float seconds);
    void cancel(const Component& owner, std::string_view operation);
    void cancelAll(const Component& owner);
    bool pending(const Component& owner, std::string_view operation) const;
    std::size_t count() const { return live_.size(); }
    void runDue();

private:
    struct Call {
        HandleId owner;
        const Component* ownerAddress;
        const OperationInfo* operation;
        std::size_t ownerPlace;  // its index in byOwner_[ownerAddress]
    };
    // Takes the call out of live_ and out of its owner's list; the owner's last call moves into its
    // place there, so a call that fires costs the same however many its owner has pending.
    void forget(std::unordered_map<std::uint64_t, Call>::iterator call);

    World& world_;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, Call> live_;
    // Each owner's pending calls, in no order; an owner's list goes when the owner does.
    std::unordered_map<const Component*, std::vector<std::uint64_t>> byOwner_;
    DueQueue due_;
};

}  // namespace engine
