#pragma once
// Resumable routines: C++20 coroutines that wait between their steps.
//
//   Routine Fade(float seconds) {
//       co_await WaitSeconds{seconds};      // game time: frozen while the time scale is 0
//       co_await WaitRealSeconds{1.0f};     // real time: runs on while paused
//       co_await NextFrame{};               // exactly one frame
//       co_await WaitUntil{[this] { return ready; }};   // checked once per frame
//   }
//   RoutineHandle h = startRoutine(Fade(2));   // runs synchronously up to the first wait
//
// A wait of any length (even 0, less, or not a number) resumes no earlier than the next frame. A routine
// stops when its object is deactivated or its component destroyed (component.hpp). Routines take their
// parameters by value: the coroutine outlives the caller's stack frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/runtime/due_queue.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class Component;
class World;
class Routines;

struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    struct Awaiter {
        enum class Kind { Game, Real, Frame, Until } kind;
        float seconds = 0;
        std::function<bool()> condition;
        bool await_ready() const noexcept { return false; }
        void await_suspend(CoHandle h);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Routines* routines = nullptr;
        std::uint64_t id = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        Awaiter await_transform(WaitSeconds w) { return {Awaiter::Kind::Game, w.seconds, {}}; }
        Awaiter await_transform(WaitRealSeconds w) { return {Awaiter::Kind::Real, w.seconds, {}}; }
        Awaiter await_transform(NextFrame) { return {Awaiter::Kind::Frame, 0, {}}; }
        Awaiter await_transform(WaitUntil w) { return {Awaiter::Kind::Until, 0, std::move(w.condition)}; }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    CoHandle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(CoHandle h) : handle_(h) {}
    CoHandle handle_;
};

// Names a started routine; stopping it through Component::stopRoutine clears it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The world's routine scheduler (phase "due routine steps" of the frame).
class Routines {
public:
    explicit Routines(World& world) : world_(world) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(std::uint64_t id);
    void stopAll(const Component& owner);
    bool running(std::uint64_t id) const { return live_.count(id) != 0; }
    std::size_t count() const { return live_.size(); }
    void runDue();

private:
    friend struct Routine::Awaiter;
    struct Record {
        Routine::CoHandle handle;
        Component* owner;
        HandleId ownerId;
        bool running = false;
        bool stopped = false;
    };
    void schedule(std::uint64_t id, const Routine::Awaiter& awaiter);
    void resume(std::uint64_t id);
    void finish(std::uint64_t id);
    void runQueue(DueQueue& queue, double now, std::uint64_t frame);

    World& world_;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, Record> live_;
    std::unordered_map<const Component*, std::vector<std::uint64_t>> byOwner_;
    DueQueue gameWaits_, realWaits_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> frameWaits_;  // (id, frame scheduled)
    std::vector<std::tuple<std::uint64_t, std::uint64_t, std::function<bool()>>> untilWaits_;
};

}  // namespace engine
