#pragma once
// A scene object: name, tag, physics layer, active flag, parent and children, a transform and its
// components. Active-in-hierarchy is its own flag and all its parents'.
//
// setActive runs the enabled / disabled events synchronously, inside the call, for this object and
// every descendant whose active-in-hierarchy changes (created runs first where it had not yet run),
// and stops the routines of every object that goes inactive. Objects are created and destroyed
// through World.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/transform.hpp"

namespace engine {

class World;

class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return world_; }
    HandleId handleId() const { return id_; }
    ObjectRef ref() { return ObjectRef(this); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_.get(); }
    // Re-parents the object (nullptr makes it a root). keepWorld keeps its world position and rotation.
    void setParent(SceneObject* parent, bool keepWorld = true);
    std::vector<SceneObject*> children() const;
    // Finds a descendant by a "/"-separated path of names below this object.
    SceneObject* findChild(std::string_view path) const;
    // "Root/Child/Grandchild", for messages.
    std::string path() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        c.template notePerFrameEvents<T>();
        attach(std::move(owned));
        return c;
    }
    // Adds a component made elsewhere (by the scene loader from a registered type).
    Component& addComponent(std::unique_ptr<Component> component) { return attach(std::move(component)); }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed())
                if (auto* t = as<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed())
                if (auto* t = as<T>(c.get())) out.push_back(t);
        return out;
    }
    // The component as a T, or nullptr. A final component type is told by comparing types, without
    // the search through the class tree that a cast makes.
    template <class T>
    static T* as(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    // Depth-first over this object and its descendants; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        auto all = getComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const SceneObject& o) {
            auto mine = o.getComponents<T>();
            out.insert(out.end(), mine.begin(), mine.end());
        });
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent())
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    friend class Transform;  // marks the transforms below its own out of date

    template <class F>
    void visit(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy()) return;
        f(*this);
        for (const ObjectRef& c : children_)
            if (SceneObject* child = c.get()) child->visit(includeInactive, f);
    }
    Component& attach(std::unique_ptr<Component> component);
    // Runs created / enabled / disabled on every object of the subtree whose state changed.
    void refreshHierarchy(bool wasActiveInHierarchy);
    void removeDestroyedComponents();

    World& world_;
    HandleId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool survivesLoads_ = false;
    bool pendingBuild_ = false;  // built by a scene load whose events have not run yet
    ObjectRef parent_;
    std::vector<ObjectRef> children_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
