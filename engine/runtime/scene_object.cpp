/*
 * Keeps the object tree and turns changes in it into component events. setActive and setParent
 * compare activeInHierarchy before and after the change and call refreshHierarchy only when it
 * differs, which walks down the subtree. While pendingBuild_ is set, neither refreshHierarchy nor
 * attach runs events.
 */
#include "engine/runtime/scene_object.hpp"

#include <algorithm>

#include "engine/runtime/world.hpp"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), id_(HandleTable::instance().allocate(this)), name_(std::move(name)) {}

SceneObject::~SceneObject() { HandleTable::instance().release(id_); }

// A destroyed object or ancestor counts as inactive, whatever its own flag says.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    // Under an inactive parent both readings are false, so the flag changes without any event.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    if (was != activeInHierarchy()) refreshHierarchy(was);
}

void SceneObject::refreshHierarchy(bool wasActiveInHierarchy) {
    if (pendingBuild_) return;
    if (wasActiveInHierarchy && !activeInHierarchy())
        for (const auto& c : components_) world_.routines().stopAll(*c);
    // Index loops: events may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->refresh();
    // A child with its own flag off was inactive before and stays so, which lets its whole subtree
    // be skipped.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (SceneObject* child = children_[i].get(); child && child->activeSelf_)
            child->refreshHierarchy(wasActiveInHierarchy);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == this->parent() || parent == this) return;
    // Walking up from the new parent finds a cycle before anything is changed, so a throw leaves
    // the tree as it was.
    for (const SceneObject* p = parent; p; p = p->parent())
        if (p == this) throw SceneDataError("cannot parent " + path() + " under its own descendant");
    // The world pose must be read while the old parent is still linked. With unrotated, unscaled
    // parents, an object at x 12 moved under a parent at x 10 ends with local x 2. World scale is
    // not preserved.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const bool was = activeInHierarchy();
    if (SceneObject* old = this->parent()) {
        auto& siblings = old->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), ref()), siblings.end());
    }
    parent_ = ObjectRef(parent);
    if (parent) parent->children_.push_back(ref());
    transform_.moved();
    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
    }
    if (was != activeInHierarchy()) refreshHierarchy(was);
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    for (const ObjectRef& c : children_)
        if (SceneObject* child = c.get()) out.push_back(child);
    return out;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // For "Body/Arm", the first child named "Body" decides the result; later siblings of that name
    // are not tried.
    for (SceneObject* child : children())
        if (child->name_ == head)
            return slash == std::string_view::npos ? child : child->findChild(path.substr(slash + 1));
    return nullptr;
}

std::string SceneObject::path() const { return parent() ? parent()->path() + "/" + name_ : name_; }

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The component needs its object before it is registered and before refresh can run its
    // events.
    c.object_ = this;
    components_.push_back(std::move(component));
    world_.registerComponent(c);
    if (!pendingBuild_) c.refresh();
    return c;
}

void SceneObject::removeDestroyedComponents() {
    // Erasing shifts later components down, so this must not run while refreshHierarchy walks
    // components_ by index.
    std::erase_if(components_, [](const auto& c) { return c->destroyed(); });
}

}  // namespace engine
