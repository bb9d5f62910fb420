#pragma once
// Reflection: each component type (and each plain record type that scene files fill) registers once
// its type name, its scene fields and its bindable operations.
//
//   registerComponent<GameManager>("GameManager")
//       .field("CurrentLevel", &GameManager::CurrentLevel)
//       .op("LoadScene", &GameManager::LoadScene);
//
// The registry serves scene files (fields), button and scene-event bindings (operations), timed calls
// by name (Component::invoke) and the scenario runner. Looking up a name that is not registered
// yields nullptr; callers turn that into an error at load time, never a silent no-op.
//
// Registration may run any number of times (the program registers once per world): the first
// registration of a type or enum holds and every later one is a no-op. Records are never moved or
// freed once made, so bindings, pending timed calls and components may keep pointers to type,
// field, operation and enum records for the whole run.
//
// Field kinds follow the member's C++ type: int, float, bool, std::string, Vec2, Vec3, Color,
// ObjectRef, Handle<SomeComponent>, std::shared_ptr<Asset> (Asset::kAssetKind names the asset table),
// registered enums, registered records, SceneEvent (bindings, see binding.hpp) and std::vector of any
// of these. A list of flags is a std::deque<bool>: its elements are plain bools that the loader can
// address, which std::vector<bool> does not offer.
// Operations take nothing or one int, float, bool, std::string, ObjectRef or component handle, or two
// arguments of which the second is an int, float, bool, std::string or ObjectRef. Bindings and timed
// calls give one argument at most, so a two-argument operation is for code and scenarios only.
// A returned int, float, bool, std::string, ObjectRef or component handle comes back from the call as
// a Value (the scenario runner shows it); any other return value, and none, comes back empty.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class Component;
class TypeInfo;
struct SceneEvent;

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Color,
    Object,
    Component,
    Asset,
    Enum,
    Record,
    Array,
    Event
};

struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string typeName;  // for messages: "int", "scene object", "GamePlayHandler", "GameMode", ...

    // Component: does a component fit this handle's target type? Set and get through the handle.
    std::type_index target = typeid(void);
    bool (*accepts)(const Component*) = nullptr;
    void (*setComponent)(void* member, Component*) = nullptr;
    Component* (*getComponent)(const void* member) = nullptr;

    // Asset: the asset table's kind name; assigns a shared asset.
    std::string assetKind;
    void (*setAsset)(void* member, std::shared_ptr<void>) = nullptr;
    std::string (*assetName)(const void* member) = nullptr;

    // Enum: read and write as int; Record: the registered record type.
    int (*getEnum)(const void* member) = nullptr;
    void (*setEnum)(void* member, int) = nullptr;
    std::type_index record = typeid(void);

    // Array: element type and type-erased vector operations.
    std::shared_ptr<const FieldType> element;
    std::size_t (*size)(const void* member) = nullptr;
    void (*resize)(void* member, std::size_t) = nullptr;
    void* (*elementAt)(void* member, std::size_t) = nullptr;

    // Float and vector3: the values a scene file may give it (each part of a vector3), when bounded
    // (a fill amount's 0 to 1).
    struct Range {
        float min;
        float max;
    };
    std::optional<Range> range;

    // A record's field that a scene file must write, and not as null (a track's target).
    bool required = false;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<void*(void* owner)> address;  // owner is the component or record itself
};

enum class ArgKind { None, Int, Float, Bool, String, Object, Component };

using Value = std::variant<std::monostate, int, float, bool, std::string, ObjectRef, Handle<Component>>;

const char* argKindName(ArgKind kind);

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;                  // the first argument
    std::type_index argComponent = typeid(void);  // for ArgKind::Component
    bool (*accepts)(const Component*) = nullptr;
    std::function<Value(Component&, const Value&)> call;  // operations of one argument or none
    // Operations of two arguments: the second one's kind (never Component), and the call that takes
    // both; `call` is empty for them. ArgKind::None for every other operation.
    ArgKind arg2 = ArgKind::None;
    std::function<Value(Component&, const Value&, const Value&)> callWithTwo;
};

// A problem that a component type's own check finds in the values a scene file gave it: at the
// field `field`, its element `index` when given and that element's record field `key` when not
// empty, one level further down that field's element `innerIndex` and its record field `innerKey`
// (a track's key's time); what was expected there and what was found.
struct FieldProblem {
    std::string field;
    std::optional<std::size_t> index;
    std::string key;
    std::string expected;
    std::string found;
    std::optional<std::size_t> innerIndex = std::nullopt;
    std::string innerKey = {};

    // Where it lies in the component, as "triangles[2]" or "transformTracks[0].keys[1].time".
    std::string place() const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::string> values;  // value i is named values[i]
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::type_index baseType = typeid(void);             // registered base whose fields and operations apply too
    std::function<std::unique_ptr<Component>()> create;  // components only
    void* (*self)(Component*) = nullptr;                 // component pointer -> address of the T object
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // The type's own check of values that depend on each other (a mesh's indices on its vertices),
    // run by the scene loader on a component given the file's values: each problem is reported at
    // its field's place in the file, so the scene does not load. Empty for most types.
    std::function<std::vector<FieldProblem>(const Component&)> check;
    bool registered = false;  // false while the record is a stand-in made by TypeRegistry::ofComponent

    const TypeInfo* base() const;
    const FieldInfo* findField(std::string_view fieldName) const;       // searches bases too
    const OperationInfo* findOperation(std::string_view opName) const;  // searches bases too
    std::vector<const FieldInfo*> allFields() const;                    // bases first
};

class TypeRegistry {
public:
    static TypeRegistry& global();

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;
    // The registered name of a type, else its C++ name without namespaces.
    std::string nameOf(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

    // The record to fill for a type registered for the first time (a stand-in made by ofComponent
    // is taken over in place), or nullptr when the type is registered already.
    TypeInfo* add(std::string name, std::type_index type);
    // Registers an enum once; later calls for the same type are no-ops.
    void addEnum(std::string name, std::type_index type, std::vector<std::string> values);

    // A component type that was never registered still gets a type record (its C++ name, no fields)
    // so it can carry routines, timed calls and error messages.
    const TypeInfo& ofComponent(const Component& c);

private:
    TypeInfo& newRecord(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::deque<std::pair<std::type_index, EnumInfo>> enums_;  // a deque: adding never moves a record
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsVector<std::deque<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

template <class T>
bool acceptsComponent(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
}

template <class M>
FieldType fieldTypeOf() {
    FieldType t;
    if constexpr (std::is_same_v<M, int>) {
        t.kind = FieldKind::Int, t.typeName = "int";
    } else if constexpr (std::is_same_v<M, float>) {
        t.kind = FieldKind::Float, t.typeName = "float";
    } else if constexpr (std::is_same_v<M, bool>) {
        t.kind = FieldKind::Bool, t.typeName = "bool";
    } else if constexpr (std::is_same_v<M, std::string>) {
        t.kind = FieldKind::String, t.typeName = "string";
    } else if constexpr (std::is_same_v<M, Vec2>) {
        t.kind = FieldKind::Vec2, t.typeName = "vector2";
    } else if constexpr (std::is_same_v<M, Vec3>) {
        t.kind = FieldKind::Vec3, t.typeName = "vector3";
    } else if constexpr (std::is_same_v<M, Color>) {
        t.kind = FieldKind::Color, t.typeName = "colour";
    } else if constexpr (std::is_same_v<M, SceneEvent>) {
        t.kind = FieldKind::Event, t.typeName = "event";
    } else if constexpr (std::is_same_v<M, ObjectRef>) {
        t.kind = FieldKind::Object, t.typeName = "scene object";
    } else if constexpr (IsHandle<M>::value) {
        using C = typename IsHandle<M>::Target;
        t.kind = FieldKind::Component, t.typeName = "component";
        t.target = typeid(C);
        t.accepts = &acceptsComponent<C>;
        t.setComponent = [](void* m, Component* c) { *static_cast<M*>(m) = M(dynamic_cast<C*>(c)); };
        t.getComponent = [](const void* m) -> Component* { return static_cast<const M*>(m)->get(); };
    } else if constexpr (IsShared<M>::value) {
        using A = typename IsShared<M>::Target;
        t.kind = FieldKind::Asset, t.typeName = A::kAssetKind, t.assetKind = A::kAssetKind;
        t.setAsset = [](void* m, std::shared_ptr<void> a) { *static_cast<M*>(m) = std::static_pointer_cast<A>(a); };
        t.assetName = [](const void* m) -> std::string {
            const auto& a = *static_cast<const M*>(m);
            return a ? a->name : std::string();
        };
    } else if constexpr (std::is_enum_v<M>) {
        t.kind = FieldKind::Enum, t.typeName = "enum";
        t.record = typeid(M);
        t.getEnum = [](const void* m) { return static_cast<int>(*static_cast<const M*>(m)); };
        t.setEnum = [](void* m, int v) { *static_cast<M*>(m) = static_cast<M>(v); };
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        t.kind = FieldKind::Array;
        t.element = std::make_shared<const FieldType>(fieldTypeOf<E>());
        t.typeName = "array of " + t.element->typeName;
        t.size = [](const void* m) { return static_cast<const M*>(m)->size(); };
        t.resize = [](void* m, std::size_t n) { static_cast<M*>(m)->resize(n); };
        t.elementAt = [](void* m, std::size_t i) -> void* { return &(*static_cast<M*>(m))[i]; };
    } else {
        static_assert(std::is_class_v<M>, "unsupported field type");
        t.kind = FieldKind::Record, t.typeName = "record";
        t.record = typeid(M);
    }
    return t;
}

template <class A>
ArgKind argKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<D, ObjectRef>)
        return ArgKind::Object;
    else {
        static_assert(IsHandle<D>::value, "unsupported operation argument");
        return ArgKind::Component;
    }
}

template <class A>
std::decay_t<A> argFrom(const Value& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, std::string_view>)
        return std::get<std::string>(v);
    else if constexpr (IsHandle<D>::value && !std::is_same_v<D, ObjectRef>) {
        using C = typename IsHandle<D>::Target;
        return D(dynamic_cast<C*>(std::get<Handle<Component>>(v).get()));
    } else
        return std::get<D>(v);
}

// What an operation returned, as a Value when it is one of the argument kinds.
template <class R>
Value resultOf(R&& result) {
    using D = std::decay_t<R>;
    if constexpr (std::is_same_v<D, double>)
        return static_cast<float>(result);
    else if constexpr (std::is_same_v<D, int> || std::is_same_v<D, float> || std::is_same_v<D, bool> ||
                       std::is_same_v<D, std::string> || std::is_same_v<D, ObjectRef>)
        return Value(std::forward<R>(result));
    else if constexpr (IsHandle<D>::value)
        return Value(std::in_place_type<Handle<Component>>, result.get());
    else
        return {};
}

// Calls `fn` and returns what it gave as a Value (empty for void).
template <class Fn>
Value callFor(Fn&& fn) {
    if constexpr (std::is_void_v<std::invoke_result_t<Fn>>) {
        fn();
        return {};
    } else {
        return resultOf(fn());
    }
}

}  // namespace detail

// Fluent registration shared by components and records. Built on nullptr (the type is registered
// already), every call is a no-op.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo* info) : info_(info) {}

    // `member` may be declared in a base class of T.
    template <class M, class B>
    requires std::is_base_of_v<B, T> TypeBuilder& field(std::string name, M B::*member) {
        if (!info_) return *this;
        info_->fields.push_back({std::move(name), detail::fieldTypeOf<M>(),
                                 [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
        return *this;
    }

    // Bounds the float (or vector3, part by part) field registered last: a scene value outside
    // [min, max] is a problem.
    TypeBuilder& range(float min, float max) {
        if (info_) info_->fields.back().type.range = FieldType::Range{min, max};
        return *this;
    }

    // Makes the record field registered last required (FieldType::required).
    TypeBuilder& required() {
        if (info_) info_->fields.back().type.required = true;
        return *this;
    }

    template <class R>
    TypeBuilder& op(std::string name, R (T::*fn)()) {
        if (!info_) return *this;
        OperationInfo info;
        info.name = std::move(name);
        info.call = [fn](Component& c, const Value&) {
            return detail::callFor([&]() -> R { return (self(c).*fn)(); });
        };
        info_->operations.push_back(std::move(info));
        return *this;
    }

    template <class R, class A>
    TypeBuilder& op(std::string name, R (T::*fn)(A)) {
        if (!info_) return *this;
        OperationInfo info = firstArgument<A>(std::move(name));
        info.call = [fn](Component& c, const Value& v) {
            return detail::callFor([&]() -> R { return (self(c).*fn)(detail::argFrom<A>(v)); });
        };
        info_->operations.push_back(std::move(info));
        return *this;
    }

    template <class R, class A, class B>
    TypeBuilder& op(std::string name, R (T::*fn)(A, B)) {
        static_assert(std::is_same_v<std::decay_t<B>, ObjectRef> || !detail::IsHandle<std::decay_t<B>>::value,
                      "the second argument of an operation cannot be a component");
        if (!info_) return *this;
        OperationInfo info = firstArgument<A>(std::move(name));
        info.arg2 = detail::argKindOf<B>();
        info.callWithTwo = [fn](Component& c, const Value& a, const Value& b) {
            return detail::callFor([&]() -> R { return (self(c).*fn)(detail::argFrom<A>(a), detail::argFrom<B>(b)); });
        };
        info_->operations.push_back(std::move(info));
        return *this;
    }

    // Inherit the fields and operations registered for a base class. Only a component base: a
    // field's address is taken from the component's own address, which another base (a second one,
    // at an offset inside T) does not share; register such a base's fields on T itself.
    template <class B>
    requires std::is_base_of_v<Component, B> && std::is_base_of_v<B, T> TypeBuilder& base() {
        if (info_) info_->baseType = typeid(B);
        return *this;
    }

    // Sets the type's check (TypeInfo::check): `fn(const T&)` returns the problems it finds.
    template <class Fn>
    TypeBuilder& check(Fn fn) {
        if (info_) info_->check = [fn](const Component& c) { return fn(static_cast<const T&>(c)); };
        return *this;
    }

private:
    static T& self(Component& c) { return static_cast<T&>(c); }

    // An operation record named `name` whose first argument is an A.
    template <class A>
    static OperationInfo firstArgument(std::string name) {
        OperationInfo info;
        info.name = std::move(name);
        info.arg = detail::argKindOf<A>();
        if constexpr (detail::IsHandle<std::decay_t<A>>::value && !std::is_same_v<std::decay_t<A>, ObjectRef>) {
            using C = typename detail::IsHandle<std::decay_t<A>>::Target;
            info.argComponent = typeid(C);
            info.accepts = &detail::acceptsComponent<C>;
        }
        return info;
    }

    TypeInfo* info_;
};

template <class T>
TypeBuilder<T> registerComponent(std::string name) {
    TypeInfo* info = TypeRegistry::global().add(std::move(name), typeid(T));
    if (info) {
        info->isComponent = true;
        info->create = [] {
            auto c = std::make_unique<T>();
            c->template notePerFrameEvents<T>();
            return std::unique_ptr<Component>(std::move(c));
        };
        info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    }
    return TypeBuilder<T>(info);
}

template <class T>
TypeBuilder<T> registerRecord(std::string name) {
    return TypeBuilder<T>(TypeRegistry::global().add(std::move(name), typeid(T)));
}

template <class E>
void registerEnum(std::string name, std::vector<std::string> values) {
    TypeRegistry::global().addEnum(std::move(name), typeid(E), std::move(values));
}

}  // namespace engine
