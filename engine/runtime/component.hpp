#pragma once
// Components: behaviour attached to a scene object. Every event is optional (override what you need):
//
//   onCreated      once, when the component first exists on an active-in-hierarchy object, or when
//                  its object is first activated (runs even if the component itself is disabled)
//   onEnabled      each time it becomes enabled on an active-in-hierarchy object
//   onDisabled     each time that stops (disable, deactivation, destruction)
//   onFirstFrame   once, at the start of the frame after it was first enabled, before onUpdate
//   onUpdate, onLateUpdate   every frame while enabled and active
//   onTriggerEnter / onTriggerExit   another collider started / stopped overlapping a trigger
//   onAppPause     the app went to the background (true) or came back (false)
//   onDestroyed    when the component or its object is destroyed (only if onCreated ran)
//
// Every event, timed call, routine step and tween completion runs inside the dispatch boundary: a
// SceneDataError (an empty required handle, an out-of-range scene-data index) aborts that call only
// and is logged as one error line naming the object, the component and what was missing.
//
// Delayed steps belong to the component:
//   invoke("Op", s)   runs the registered operation "Op" after s seconds of game time; it goes on while
//                     the object is inactive and ends when the component is destroyed.
//   startRoutine(r)   runs a Routine coroutine (see routine.hpp) until its first wait; it stops when the
//                     object is deactivated or the component destroyed.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

namespace engine {

class Collider;
class SceneObject;
class Transform;
class TypeInfo;
class World;
class Component;

// Whether T overrides a per-frame event: false only where T surely inherits Component's empty one.
template <class T>
constexpr bool overridesUpdate = !requires {
    requires std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>;
};
template <class T>
constexpr bool overridesLateUpdate = !requires {
    requires std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>;
};

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    HandleId handleId() const { return id_; }
    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& type() const;
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled on an active-in-hierarchy object, with its enabled event delivered.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    bool destroyed() const { return destroyed_; }

    // Timed calls by operation name (game time).
    void invoke(std::string_view operation, float seconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    // Routines. Starting one on an inactive object logs an error and returns an empty handle.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& routine);
    void stopAllRoutines();

    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onFirstFrame() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onAppPause(bool) {}
    virtual void onDestroyed() {}

    // Records which per-frame events the component's type T overrides, so frames skip the empty
    // defaults. SceneObject::addComponent<T> and the type registry's factory call it; a component
    // made any other way gets every per-frame call.
    template <class T>
    void notePerFrameEvents() {
        hasUpdate_ = overridesUpdate<T>;
        hasLateUpdate_ = overridesLateUpdate<T>;
    }

private:
    friend class SceneObject;
    friend class World;

    // Brings the delivered state in line with enabled + active-in-hierarchy, running the events.
    void refresh();

    bool activeAndEnabled_ = false;
    bool started_ = false;
    bool enabled_ = true;
    bool created_ = false;
    bool destroyed_ = false;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    bool dispatched_ = false;  // in the world's per-frame lists (active and enabled, and started)
    std::uint64_t order_ = 0;  // creation number in the world: the per-frame lists' order
    HandleId id_;
    SceneObject* object_ = nullptr;
    mutable const TypeInfo* type_ = nullptr;
};

}  // namespace engine
