/*
 * Copies a subtree in two passes that share one Cloner. copyTree makes the objects and components
 * and records in objects_ and components_ which source became which copy; copyFields then fills
 * the fields and looks references up in those maps. The order matters: a field may point at an
 * object that comes later in the tree, so it can be redirected only once the whole copy exists.
 * cloneObject runs both passes and sets the root's active flag last.
 */
#include "engine/scene/clone.hpp"

#include <unordered_map>
#include <unordered_set>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/binding.hpp"

namespace engine {
namespace {

// One copy in progress: which source object and component became which copy.
class Cloner {
public:
    explicit Cloner(World& world) : world_(world) {}

    // The root copy stays inactive while it is built, so no event runs before the fields are filled;
    // below it every object takes its source's flag at once.
    SceneObject& copyTree(SceneObject& source, SceneObject* parent, bool root) {
        SceneObject& copy = world_.createObject(source.name(), parent);
        // Recorded before the children are visited: when parent lies inside the source tree, the
        // walk below can meet this copy and must recognise it.
        objects_[&source] = &copy;
        copies_.insert(&copy);
        copy.setActive(!root && source.activeSelf());
        copy.setTag(source.tag());
        copy.setLayer(source.layer());
        copy.transform().setLocalPosition(source.transform().localPosition());
        copy.transform().setLocalRotation(source.transform().localRotation());
        copy.transform().setLocalScale(source.transform().localScale());
        for (const auto& c : source.components()) {
            if (c->destroyed()) continue;
            const TypeInfo& type = c->type();
            // Without a create function the component gets no entry in components_, so copyFields
            // does not visit it.
            if (!type.create) {
                world_.log().warning("clone of " + source.path() + ": component " + type.name +
                                     " has no registered type and is left out");
                continue;
            }
            Component& made = copy.addComponent(type.create());
            made.setEnabled(c->enabled());
            components_[c.get()] = &made;
        }
        // A copy placed inside its own source tree is not copied again.
        for (SceneObject* child : source.children())
            if (!copies_.contains(child)) copyTree(*child, &copy, false);
        return copy;
    }

    // Needs copyTree to be finished. The map gives its pairs in no fixed order, which does no
    // harm: each copy is filled from its own source and not from another copy.
    void copyFields() {
        for (const auto& [source, copy] : components_) {
            const TypeInfo& type = source->type();
            void* from = type.self(const_cast<Component*>(source));
            void* to = type.self(copy);
            for (const FieldInfo* f : type.allFields()) copyValue(f->type, f->address(from), f->address(to), *source);
        }
    }

private:
    // Gives the copy of an object inside the subtree and the same pointer for anything else, so
    // null stays null.
    SceneObject* mapped(SceneObject* o) const {
        const auto it = objects_.find(o);
        return it == objects_.end() ? o : it->second;
    }
    Component* mapped(Component* c) const {
        const auto it = components_.find(c);
        return it == components_.end() ? c : it->second;
    }

    // Calls itself for records and arrays, so a handle inside an array of records is redirected
    // just as a top-level field is. owner serves only to name the component in asset warnings.
    void copyValue(const FieldType& type, void* from, void* to, const Component& owner) {
        switch (type.kind) {
        case FieldKind::Int: assign<int>(from, to); break;
        case FieldKind::Float: assign<float>(from, to); break;
        case FieldKind::Bool: assign<bool>(from, to); break;
        case FieldKind::String: assign<std::string>(from, to); break;
        case FieldKind::Vec2: assign<Vec2>(from, to); break;
        case FieldKind::Vec3: assign<Vec3>(from, to); break;
        case FieldKind::Color: assign<Color>(from, to); break;
        case FieldKind::Object:
            *static_cast<ObjectRef*>(to) = ObjectRef(mapped(static_cast<ObjectRef*>(from)->get()));
            break;
        case FieldKind::Component: type.setComponent(to, mapped(type.getComponent(from))); break;
        case FieldKind::Asset: copyAsset(type, from, to, owner); break;
        case FieldKind::Enum: type.setEnum(to, type.getEnum(from)); break;
        // When the registry does not know the record type, the destination keeps the value it had.
        case FieldKind::Record:
            if (const TypeInfo* record = TypeRegistry::global().find(type.record))
                for (const FieldInfo* f : record->allFields())
                    copyValue(f->type, f->address(from), f->address(to), owner);
            break;
        case FieldKind::Array: {
            const std::size_t n = type.size(from);
            // Resized before the loop, because elementAt needs the element to exist: a source of 3
            // elements gives 3 here, whatever length the new component started with.
            type.resize(to, n);
            for (std::size_t i = 0; i < n; ++i)
                copyValue(*type.element, type.elementAt(from, i), type.elementAt(to, i), owner);
            break;
        }
        case FieldKind::Event: {
            auto& event = *static_cast<SceneEvent*>(to);
            // Copies operation, argument and description along with the targets; the loop then
            // replaces the targets alone.
            event = *static_cast<const SceneEvent*>(from);
            for (Binding& b : event.bindings) b.target = Handle<Component>(mapped(b.target.get()));
            break;
        }
        }
    }

    // An asset without a name becomes null silently, while a named one that the table lacks
    // becomes null with a warning.
    void copyAsset(const FieldType& type, const void* from, void* to, const Component& owner) {
        const std::string name = type.assetName(from);
        if (name.empty()) {
            type.setAsset(to, nullptr);
        } else if (world_.assets().contains(type.assetKind, name)) {
            type.setAsset(to, world_.assets().find(type.assetKind, name));
        } else {
            type.setAsset(to, nullptr);
            world_.log().warning("clone of " + owner.object().path() + ": " + type.assetKind + " \"" + name + "\" of " +
                                 owner.typeName() + " is not in the asset table and is left out");
        }
    }

    template <class T>
    static void assign(const void* from, void* to) {
        *static_cast<T*>(to) = *static_cast<const T*>(from);
    }

    World& world_;
    std::unordered_map<SceneObject*, SceneObject*> objects_;
    // Holds the objects made by this Cloner, for the test before copyTree descends into a child.
    std::unordered_set<const SceneObject*> copies_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace

SceneObject& cloneObject(SceneObject& source, SceneObject* parent, bool startInactive) {
    Cloner cloner(source.world());
    SceneObject& copy = cloner.copyTree(source, parent, true);
    cloner.copyFields();
    // An active source with startInactive true gives false; an inactive source gives false either
    // way.
    copy.setActive(!startInactive && source.activeSelf());
    return copy;
}

}  // namespace engine
