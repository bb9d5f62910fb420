/*
 * Runs the frame loop and controls how long scene objects and components live. A step sets the
 * clock, applies a requested scene load, then calls components, systems and services in a fixed
 * order, passing component events through guard so that a scene-data error stops just that call.
 * Destruction has two stages: destroy and teardown run the events, set flags and release handles
 * at once, while freeDestroyed releases the memory at the end of the step. Raw pointers held
 * during a frame therefore stay valid until then. Loading uses the same path to clear the old
 * scene before building the new one.
 */
#include "engine/runtime/world.hpp"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/reflection.hpp"

namespace engine {
namespace {

// Looks for the handle at `address` among the fields stored at `owner` (records and arrays included)
// and returns its field path, e.g. "GameModes[0].GameLevels[3].LevelObject".
std::string fieldPathOf(const std::vector<const FieldInfo*>& fields, void* owner, const void* address);

// Searches depth first for the handle stored at the given address and returns its path, or an
// empty string when it is not here. A match on element 2 of an array field "Levels" gives
// "Levels[2]"; inside a record, the outer name and a dot are put in front.
std::string fieldPathIn(const FieldType& type, void* member, const void* address, const std::string& name) {
    switch (type.kind) {
    case FieldKind::Object:
    // Addresses are compared, not what the handles refer to, so two empty handles in one component
    // can be told apart.
    case FieldKind::Component: return member == address ? name : std::string();
    case FieldKind::Array:
        for (std::size_t i = 0; i < type.size(member); ++i) {
            std::string found =
                fieldPathIn(*type.element, type.elementAt(member, i), address, name + "[" + std::to_string(i) + "]");
            if (!found.empty()) return found;
        }
        return {};
    case FieldKind::Record:
        if (const TypeInfo* record = TypeRegistry::global().find(type.record)) {
            std::string found = fieldPathOf(record->allFields(), member, address);
            if (!found.empty()) return name + "." + found;
        }
        return {};
    default: return {};
    }
}

std::string fieldPathOf(const std::vector<const FieldInfo*>& fields, void* owner, const void* address) {
    for (const FieldInfo* f : fields) {
        std::string found = fieldPathIn(f->type, f->address(owner), address, f->name);
        if (!found.empty()) return found;
    }
    return {};
}

// Where the boundary met an error: "Canvas/Pause [UIManager] enabled".
std::string placeOf(const SceneObject* object, const Component* component, const EventLabel& what) {
    // The guard overload that takes a component passes no object, so the object is taken from the
    // component.
    if (!object && component) object = &component->object();
    std::string place = object ? object->path() : std::string("(no object)");
    if (component) place += " [" + component->typeName() + "]";
    return place + " " + what.text();
}

}  // namespace

// The device callback uses log_, which is declared before device_ and so is built first and
// destroyed later.
World::World(WorldOptions options)
    : options_(options),
      prefs_(PreferenceStore::open(":memory:")),
      device_([this](std::string_view problem) { log_.error(problem); }) {}

void World::openPreferences(const std::string& path) {
    // The assignment replaces the earlier store, so a reference taken from prefs() before this
    // call must not be used after it.
    prefs_ = PreferenceStore::open(path, [this](std::string_view problem) { log_.error(problem); });
}

World::~World() {
    for (const auto& [type, system] : systems_) system->worldEnding();
    // Tear everything down while the services still exist; destroyed events run as on a scene load.
    for (SceneObject* root : roots()) destroy(*root);
    // No further step will free the memory, so it happens here, while the services that components
    // may use still exist.
    freeDestroyed();
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    // Objects are held through unique_ptr, so references to them stay valid when the vector grows.
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    // Marks objects made while a scene builder runs; applyPendingLoad clears the mark once the
    // builder has returned.
    object.pendingBuild_ = building_;
    if (parent) {
        object.parent_ = parent->ref();
        parent->children_.push_back(object.ref());
    }
    return object;
}

void World::registerComponent(Component& component) {
    component.order_ = ++componentsMade_;
    components_.push_back(&component);
}

void World::syncDispatch(Component& c) {
    const bool wanted = c.activeAndEnabled_ && c.started_;
    // dispatched_ records whether the component is in the lists, so repeated calls neither add it
    // twice nor remove it twice.
    if (wanted == c.dispatched_) return;
    c.dispatched_ = wanted;
    if (c.hasUpdate_) wanted ? updates_.add(c, c.order_) : updates_.remove(c, c.order_);
    if (c.hasLateUpdate_) wanted ? lateUpdates_.add(c, c.order_) : lateUpdates_.remove(c, c.order_);
}

// The order matters: pending routines and timed calls stop first, then the disabled event runs,
// then the destroyed event. The handle is released last, so it still resolves during both events.
void World::teardown(Component& c) {
    routines_.stopAll(c);
    timedCalls_.cancelAll(c);
    if (c.activeAndEnabled_) {
        // Cleared before syncDispatch, which reads this flag to decide that the component must
        // leave the per-frame lists.
        c.activeAndEnabled_ = false;
        syncDispatch(c);
        guard(&c, "disabled", [&c] { c.onDisabled(); });
    }
    // A component that never had its created event gets no destroyed event either.
    if (c.created_) guard(&c, "destroyed", [&c] { c.onDestroyed(); });
    c.destroyed_ = true;
    HandleTable::instance().release(c.id_);
    anyDestroyed_ = true;
}

void World::destroy(Component& component) {
    if (!component.destroyed_) teardown(component);
}

void World::destroy(SceneObject& object) {
    if (object.destroyed_) return;
    // Collects the subtree level by level, parents before children: a root with children A and B,
    // where A has child C, gives root, A, B, C. The loop uses an index because the vector grows
    // while it is read.
    std::vector<SceneObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* child : subtree[i]->children()) subtree.push_back(child);
    // The whole subtree is marked before any event runs, so a handler that destroys one of these
    // objects again returns at once.
    for (SceneObject* o : subtree) o->destroyed_ = true;  // reads as inactive from here on
    for (SceneObject* o : subtree) {
        tweens_.cancelAll(o->ref());
        // The size is read again on each pass, so a component appended by one of these events is
        // torn down too.
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (!o->components_[i]->destroyed_) teardown(*o->components_[i]);
    }
    // Just the top object leaves its parent's list; links inside the subtree go away with the
    // objects.
    if (SceneObject* parent = object.parent()) std::erase(parent->children_, object.ref());
    // Object handles are released after all the events, so handlers can still reach other objects
    // of the subtree.
    for (SceneObject* o : subtree) HandleTable::instance().release(o->id_);
    anyDestroyed_ = true;
}

void World::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    // The mark goes on the root because applyPendingLoad checks roots alone when it decides what
    // to destroy.
    root->survivesLoads_ = true;
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->parent()) out.push_back(o.get());
    return out;
}

SceneObject* World::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* root : roots())
        if (root->name() == head) {
            if (slash == std::string_view::npos) return root;
            // Roots may share a name: if the rest of the path is not under this one, the search
            // goes on to the next.
            if (SceneObject* found = root->findChild(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

std::vector<SceneObject*> World::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

SceneObject* World::findById(const std::string& id) const {
    const auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second.get();
}

void World::step() { step(options_.fixedStep); }

void World::step(float realDelta) {
    ++time_.frameCount;
    time_.realDeltaTime = realDelta;
    // A time scale of 0.5 turns a real step of 0.02 into 0.01. The product is taken once here, so
    // a scale changed during the frame affects deltaTime from the next one.
    time_.deltaTime = realDelta * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realTime += realDelta;

    applyPendingLoad();
    runFirstFrames();
    // A system made during the phase (by a trigger event) waits for the next frame.
    for (std::size_t i = 0, n = systems_.size(); i < n; ++i) systems_[i].second->physicsPhase();
    // Components added during this frame wait for the next: they have not had their first frame.
    updates_.forEach([this](Component& c) { guard(&c, "per frame", [&c] { c.onUpdate(); }); });
    timedCalls_.runDue();
    routines_.runDue();
    tweens_.update();
    lateUpdates_.forEach([this](Component& c) { guard(&c, "late per frame", [&c] { c.onLateUpdate(); }); });
    mainThread_.drain([this](const MainThreadQueue::Step& step) {
        // The cast picks the object overload; a bare nullptr would match the component overload
        // equally well and not compile.
        guard(static_cast<const SceneObject*>(nullptr), "main-thread step", step);
    });
    for (std::size_t i = 0, n = systems_.size(); i < n; ++i) systems_[i].second->mainThreadPhase();
    if (renderHook_) renderHook_(*this);
    input_.endFrame();
    freeDestroyed();
    if (sceneReplaced_) {
        // The scene just replaced leaves its memory in the allocator's free lists, in pieces the next
        // load rarely fits; handing the free pages back keeps a run's resident size that of one scene.
        sceneReplaced_ = false;
        malloc_trim(0);
    }
}

void World::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void World::advanceSeconds(double seconds) {
    const long long count = framesCovering(seconds);
    for (long long i = 0; i < count; ++i) step();
}

long long World::framesCovering(double seconds) const {
    if (!(seconds > 0)) return 0;  // nothing to run, not a number included
    // Rounds up to whole frames: with a step of 0.25, 1.1 seconds gives 4.4 and so 5 frames. The
    // small subtraction keeps a quotient such as 60.0000005, off by rounding, from costing an
    // extra frame.
    const double frames = std::ceil(seconds / options_.fixedStep - 1e-6);
    constexpr auto most = std::numeric_limits<long long>::max();
    // As a double, the limit rounds up to 2^63, which does not fit a long long, so the strict
    // comparison keeps the cast in range. Infinity ends up at the limit.
    return frames < static_cast<double>(most) ? static_cast<long long>(frames) : most;
}

void World::runFirstFrames() {
    std::vector<HandleId> due;
    // Swapping the queue out means components queued by these events wait for the next frame.
    due.swap(firstFrameQueue_);
    for (const HandleId id : due) {
        auto* c = static_cast<Component*>(HandleTable::instance().resolve(id));
        // Handles of destroyed components resolve to null, and a component queued twice is skipped
        // the second time because started_ is set.
        if (!c || c->started_ || !c->activeAndEnabled_) continue;
        // Set before the event runs, so the component joins the per-frame lists in this same
        // frame, even if its first-frame event fails.
        c->started_ = true;
        syncDispatch(*c);
        guard(c, "first frame", [c] { c->onFirstFrame(); });
    }
}

void World::loadScene(std::string_view name) {
    if (!scenes_.find(name)) {
        log_.error("scene \"" + std::string(name) + "\" is not in the scene list");
        return;
    }
    // A newer request replaces one still waiting; an unknown name returns earlier and leaves the
    // waiting one in place.
    pendingLoad_ = std::make_shared<SceneLoadOperation>();
    pendingLoad_->scene = name;
}

void World::loadScene(int buildIndex) {
    if (const SceneEntry* entry = scenes_.find(buildIndex))
        loadScene(entry->name);
    else
        log_.error("no scene has build index " + std::to_string(buildIndex));
}

// Queues the load as loadScene does and shares its operation with the caller. The load stays
// pending until a frame starts with allowActivation set.
std::shared_ptr<SceneLoadOperation> World::loadSceneAsync(std::string_view name) {
    loadScene(name);
    if (pendingLoad_ && pendingLoad_->scene == name) pendingLoad_->progress = 0.9f;
    return pendingLoad_;
}

void World::applyPendingLoad() {
    if (!pendingLoad_ || !pendingLoad_->allowActivation) return;
    // Moved out first, so a load requested while this scene is being built is kept for the next
    // frame.
    const std::shared_ptr<SceneLoadOperation> load = std::move(pendingLoad_);
    const SceneEntry* entry = scenes_.find(load->scene);
    SceneBuilder build;
    try {
        // Preparation comes before anything is destroyed, so an exception here leaves the current
        // scene running.
        build = entry->prepare();
    } catch (const std::exception& e) {
        log_.error("scene \"" + load->scene + "\" was not loaded: " + e.what());
        return;
    }
    for (SceneObject* root : roots())
        if (!root->survivesLoads_) destroy(*root);
    activeScene_ = entry->name;
    activeBuildIndex_ = entry->buildIndex;

    // Destroyed objects stay in objects_ until the end of the step, so new ones start at this
    // index: with 5 old objects held, the first new one is at 5.
    const std::size_t first = objects_.size();
    building_ = true;
    try {
        build(*this);
    } catch (const std::exception& e) {
        // The old scene is already gone by now, so the load goes on with whatever was built before
        // the exception.
        log_.error("scene \"" + load->scene + "\" failed while building: " + e.what());
    }
    building_ = false;
    // All marks are cleared before the first refresh, so no component is refreshed while another
    // object of the new scene is still marked as pending.
    for (std::size_t i = first; i < objects_.size(); ++i) objects_[i]->pendingBuild_ = false;
    for (std::size_t i = first; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.activeInHierarchy()) continue;
        for (std::size_t k = 0; k < o.components_.size(); ++k) o.components_[k]->refresh();
    }
    for (std::size_t i = 0, n = systems_.size(); i < n; ++i) systems_[i].second->sceneLoaded();
    load->progress = 1;
    load->done = true;
    sceneReplaced_ = true;
}

void World::setAppPaused(bool paused) {
    const std::size_t count = components_.size();
    // The count is fixed up front, so components added by a handler do not get this event.
    // Destroyed ones stay in the list but are no longer active, so they are skipped.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->activeAndEnabled_)
            guard(c, paused ? "app paused" : "app resumed", [c, paused] { c->onAppPause(paused); });
    }
}

void World::freeDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    const auto gone = [](const Component* c) { return c->destroyed_; };
    // The raw pointers go first, because the test reads each component and must run before its
    // memory is freed.
    std::erase_if(components_, gone);
    for (const auto& o : objects_)
        if (!o->destroyed_) o->removeDestroyedComponents();
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

void World::reportSceneDataError(const SceneObject* object, const Component* component, const EventLabel& what,
                                 const SceneDataError& error) {
    std::string detail = error.what();
    // This error carries the address of the empty handle, which is searched for among the
    // component's fields to name the one at fault. If none matches, the plain message is logged.
    if (const auto* empty = dynamic_cast<const EmptyReferenceError*>(&error); empty && component) {
        const TypeInfo& type = component->type();
        if (type.self) {
            const std::string field =
                fieldPathOf(type.allFields(), type.self(const_cast<Component*>(component)), empty->handleAddress());
            if (!field.empty()) detail = field + " is an " + detail;
        }
    }
    log_.error(placeOf(object, component, what) + ": " + detail);
}

void World::reportInternalError(const SceneObject* object, const Component* component, const EventLabel& what,
                                const std::exception& error) {
    const std::string line = "internal error in " + placeOf(object, component, what) + ": " + error.what();
    log_.error(line);
    // Logged before the throw; outer guards pass an InternalError on untouched, so nested calls do
    // not log the fault again.
    if (options_.rethrowInternalErrors) throw InternalError(line);
}

}  // namespace engine
