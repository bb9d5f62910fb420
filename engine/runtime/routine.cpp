/*
 * Runs coroutines step by step on behalf of components. start takes over a coroutine and resumes
 * it at once; a co_await in its body reaches schedule, which files the routine's id in one of four
 * wait lists, and runDue later resumes the ids whose wait is over. live_ owns the coroutine frames
 * and byOwner_ groups the same ids by component, so both must change together. Ids of ended
 * routines may linger in the wait lists and are skipped because live_ no longer holds them.
 */
#include "engine/runtime/routine.hpp"

#include <algorithm>

#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

void Routine::Awaiter::await_suspend(CoHandle h) {
    promise_type& p = h.promise();
    p.routines->schedule(p.id, *this);
}

Routines::~Routines() {
    for (auto& [id, record] : live_) record.handle.destroy();
}

RoutineHandle Routines::start(Component& owner, Routine routine) {
    if (!owner.object().activeInHierarchy()) {
        world_.log().error(owner.object().path() + " [" + owner.typeName() +
                           "]: a routine cannot start while the object is inactive");
        return {};
    }
    const std::uint64_t id = nextId_++;
    Routine::CoHandle handle = routine.release();
    // The first co_await reads both fields in await_suspend, so they must be set before resume.
    handle.promise().routines = this;
    handle.promise().id = id;
    live_.emplace(id, Record{handle, &owner, owner.handleId()});
    byOwner_[&owner].push_back(id);
    resume(id);
    // A routine that ran to its end in this first step has already left live_, so the caller gets
    // an empty handle.
    return running(id) ? RoutineHandle{id} : RoutineHandle{};
}

void Routines::schedule(std::uint64_t id, const Routine::Awaiter& awaiter) {
    const Time& t = world_.time();
    switch (awaiter.kind) {
    case Routine::Awaiter::Kind::Game: gameWaits_.push(id, t.time, awaiter.seconds, t.frameCount); break;
    case Routine::Awaiter::Kind::Real: realWaits_.push(id, t.realTime, awaiter.seconds, t.frameCount); break;
    case Routine::Awaiter::Kind::Frame: frameWaits_.emplace_back(id, t.frameCount); break;
    case Routine::Awaiter::Kind::Until: untilWaits_.emplace_back(id, t.frameCount, awaiter.condition); break;
    }
}

void Routines::resume(std::uint64_t id) {
    auto it = live_.find(id);
    if (it == live_.end() || it->second.stopped) return;
    Record& record = it->second;
    if (!HandleTable::instance().resolve(record.ownerId)) {
        finish(id);
        return;
    }
    record.running = true;
    Component* owner = record.owner;
    Routine::CoHandle handle = record.handle;
    world_.guard(owner, "routine", [handle] {
        handle.resume();
        // unhandled_exception parked the body's exception in the promise; rethrowing it here lets
        // it surface inside the guard.
        if (handle.promise().error) std::rethrow_exception(std::exchange(handle.promise().error, nullptr));
    });
    // An insertion can rehash live_ and invalidate the iterator. The entry itself is still there,
    // because finish only marks a running routine.
    it = live_.find(id);  // the step may have started other routines
    it->second.running = false;
    if (it->second.stopped || handle.done()) finish(id);
}

void Routines::finish(std::uint64_t id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    if (it->second.running) {  // stopped from inside its own step: free it once the step returns
        it->second.stopped = true;
        return;
    }
    Routine::CoHandle handle = it->second.handle;
    if (auto owned = byOwner_.find(it->second.owner); owned != byOwner_.end()) {
        std::erase(owned->second, id);
        if (owned->second.empty()) byOwner_.erase(owned);
    }
    // The record goes before the frame: destroy runs the destructors of the coroutine's locals,
    // and those must find the tables already consistent if they call back.
    live_.erase(it);
    handle.destroy();
}

void Routines::stop(std::uint64_t id) { finish(id); }

void Routines::stopAll(const Component& owner) {
    const auto owned = byOwner_.find(&owner);
    if (owned == byOwner_.end()) return;
    // finish removes ids from this list and erases it once empty, so the loop walks a copy.
    const std::vector<std::uint64_t> ids = owned->second;
    for (const std::uint64_t id : ids) finish(id);
}

void Routines::runQueue(DueQueue& queue, double now, std::uint64_t frame) {
    while (const std::optional<std::uint64_t> id = queue.popDue(now, frame))
        if (live_.count(*id)) resume(*id);
}

void Routines::runDue() {
    const Time& t = world_.time();
    runQueue(gameWaits_, t.time, t.frameCount);
    runQueue(realWaits_, t.realTime, t.frameCount);

    std::vector<std::pair<std::uint64_t, std::uint64_t>> frames;
    // Resumed routines may append to frameWaits_, so the loop works on a swapped-out list. A wait
    // filed in frame 10 is put back while frameCount is 10 and resumed at 11.
    frames.swap(frameWaits_);
    for (const auto& [id, frame] : frames) {
        if (frame >= t.frameCount)
            frameWaits_.emplace_back(id, frame);
        else
            resume(id);
    }

    decltype(untilWaits_) waits;
    waits.swap(untilWaits_);
    for (auto& wait : waits) {
        auto& [id, frame, condition] = wait;
        if (!live_.count(id)) continue;
        bool ready = false;
        if (frame < t.frameCount) {
            const Record& record = live_.at(id);
            world_.guard(record.owner, "routine condition", [&wait, &ready] { ready = std::get<2>(wait)(); });
        }
        // The condition may have stopped its own routine, so live_ is checked again before the
        // wait is put back.
        if (ready)
            resume(id);
        else if (live_.count(id))
            untilWaits_.emplace_back(id, frame, std::move(condition));
    }
}

}  // namespace engine
