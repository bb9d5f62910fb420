/*
 * Turns changes of a component's enabled flag and its object's active state into events, and
 * forwards timed calls and routines to the world's queues. refresh() compares the wanted state
 * with the delivered one, activeAndEnabled_, so repeated calls without a change deliver nothing.
 * The handle is held from construction to destruction, but object_ starts null, so world() and
 * transform() need an attached object.
 */
#include "engine/runtime/component.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

Component::Component() : id_(HandleTable::instance().allocate(this)) {}

Component::~Component() { HandleTable::instance().release(id_); }

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

const TypeInfo& Component::type() const {
    if (!type_) type_ = &TypeRegistry::global().ofComponent(*this);
    return *type_;
}

const std::string& Component::typeName() const { return type().name; }

void Component::setEnabled(bool enabled) {
    if (destroyed_ || enabled_ == enabled) return;
    enabled_ = enabled;
    refresh();
}

void Component::refresh() {
    if (destroyed_ || object_->pendingBuild_) return;
    World& w = world();
    if (!created_ && object_->activeInHierarchy()) {
        // Set before the event runs, so a refresh caused from inside onCreated cannot run it a
        // second time.
        created_ = true;
        w.guard(this, "created", [this] { onCreated(); });
    }
    // Worked out only after onCreated, which may have changed the flags: a component that disables
    // itself there gets no enabled event.
    const bool wanted = enabled_ && !destroyed_ && object_->activeInHierarchy();
    if (wanted && !activeAndEnabled_) {
        // Recorded before onEnabled, so a component that disables itself inside it still gets its
        // onDisabled.
        activeAndEnabled_ = true;
        if (!started_) w.queueFirstFrame(*this);
        w.syncDispatch(*this);
        w.guard(this, "enabled", [this] { onEnabled(); });
    } else if (!wanted && activeAndEnabled_) {
        activeAndEnabled_ = false;
        w.syncDispatch(*this);
        w.guard(this, "disabled", [this] { onDisabled(); });
    }
}

void Component::invoke(std::string_view operation, float seconds) {
    world().timedCalls().add(*this, operation, seconds);
}
void Component::cancelInvoke(std::string_view operation) { world().timedCalls().cancel(*this, operation); }
void Component::cancelInvoke() { world().timedCalls().cancelAll(*this); }
bool Component::isInvoking(std::string_view operation) const { return world().timedCalls().pending(*this, operation); }

RoutineHandle Component::startRoutine(Routine routine) { return world().routines().start(*this, std::move(routine)); }

void Component::stopRoutine(RoutineHandle& routine) {
    world().routines().stop(routine.id);
    routine = {};
}

void Component::stopAllRoutines() { world().routines().stopAll(*this); }

}  // namespace engine
