#pragma once
// Handles: every reference to a scene object or component is a (slot, generation) pair into one
// process-wide table. Destroying the target bumps the slot's generation, so every handle to it reads
// as empty at once, like a presence test on a destroyed object. Main thread only.
//
//   Handle<Door> door = ...;
//   if (door) door->open();   // presence test: safe even after the door was destroyed
//   door->open();             // required reference: throws EmptyReferenceError when empty
//
// Class-wide singletons are handles too (`static Handle<GameManager> instance;`), so "if the manager
// exists" stays a safe test after the manager's object is destroyed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/errors.hpp"

namespace engine {

class Component;
class SceneObject;

struct HandleId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const HandleId&, const HandleId&) = default;
};

class HandleTable {
public:
    // Inline with the look-up below, so Handle::get(), the engine's most frequent call, is a load of
    // the slot and a compare. The table is built before the program starts (constant
    // initialisation) and so outlives every scene object, whatever static holds a world.
    static HandleTable& instance() { return table_; }
    HandleId allocate(void* target);
    void release(HandleId id);
    void* resolve(HandleId id) const {
        if (id.slot == 0 || id.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.generation == id.generation ? s.target : nullptr;
    }
    // Slots that point at a living object or component (the soak watches it stay flat over loads).
    std::size_t liveCount() const { return slots_.size() - 1 - free_.size(); }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    static HandleTable table_;

    std::vector<Slot> slots_;  // slot 0, made with the first, is never handed out: the empty handle
    std::vector<std::uint32_t> free_;
};

inline constinit HandleTable HandleTable::table_{};

// What an empty handle to `target` reads as in messages: "scene object", "component" (any
// component), else the component type's registered name ("GameManager").
std::string handleTargetName(const std::type_info& target);

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? target->handleId() : HandleId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const {
        void* p = HandleTable::instance().resolve(id_);
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(p));
        else
            return static_cast<T*>(p);
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &required(); }
    T& operator*() const { return required(); }
    T& required() const {
        T* p = get();
        if (!p) throw EmptyReferenceError(this, handleTargetName(typeid(T)));
        return *p;
    }
    HandleId id() const { return id_; }
    void reset() { id_ = {}; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    HandleId id_;
};

using ObjectRef = Handle<SceneObject>;

// A callback that runs `step(target)` only while the target still exists: for tween completions,
// reward callbacks and other steps that may outlive the object or component they act on.
template <class T, class F>
auto whileAlive(Handle<T> target, F step) {
    return [target, step = std::move(step)] {
        if (T* t = target.get()) step(*t);
    };
}
template <class T, class F>
auto whileAlive(T* target, F step) {
    return whileAlive(Handle<T>(target), std::move(step));
}

}  // namespace engine
