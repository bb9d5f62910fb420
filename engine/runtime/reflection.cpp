/*
 * Stores the type and enum records that registration fills, and answers look-ups by name or by C++
 * type. Field and operation searches start at one record and climb through its registered bases. A
 * component type met before its registration gets an unregistered record, which a later add fills
 * in place, so pointers to it stay good.
 */
#include "engine/runtime/reflection.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/runtime/component.hpp"

namespace engine {
namespace {
// Turns a compiler type name into a readable one and keeps what follows the last "::", so
// "engine::Door" becomes "Door". If demangling fails, the raw name is used instead. The demangler
// allocates its result with malloc, hence the std::free deleter.
std::string demangled(std::type_index t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : t.name();
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}
}  // namespace

std::string FieldProblem::place() const {
    std::string at = field;
    if (index) at += "[" + std::to_string(*index) + "]";
    if (!key.empty()) at += "." + key;
    if (innerIndex) at += "[" + std::to_string(*innerIndex) + "]";
    if (!innerKey.empty()) at += "." + innerKey;
    return at;
}

const char* argKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None: return "nothing";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "scene object";
    case ArgKind::Component: return "component";
    }
    return "?";
}

const TypeInfo* TypeInfo::base() const {
    // typeid(void) marks a type without a base. A base that has no record also gives nullptr,
    // which ends the climb in the searches below.
    return baseType == typeid(void) ? nullptr : TypeRegistry::global().find(baseType);
}

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    // The most derived type is searched first, so its field hides a base's field of the same name.
    for (const TypeInfo* t = this; t; t = t->base())
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::findOperation(std::string_view opName) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const OperationInfo& o : t->operations)
            if (o.name == opName) return &o;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    // Recursion puts the root base's fields first. The pointers aim into each record's own vector,
    // so adding fields to a record afterwards can invalidate them.
    if (const TypeInfo* b = base()) out = b->allFields();
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    for (const auto& t : types_)
        if (t->type == type) return t.get();
    return nullptr;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    for (const auto& [t, info] : enums_)
        if (t == type) return &info;
    return nullptr;
}

std::string TypeRegistry::nameOf(std::type_index type) const {
    const TypeInfo* info = find(type);
    return info ? info->name : demangled(type);
}

TypeInfo& TypeRegistry::newRecord(std::string name, std::type_index type) {
    // Each record has its own allocation, so growth of types_ moves only the owning pointers, not
    // the records.
    TypeInfo& info = *types_.emplace_back(std::make_unique<TypeInfo>());
    info.name = std::move(name);
    info.type = type;
    return info;
}

TypeInfo* TypeRegistry::add(std::string name, std::type_index type) {
    const auto it = std::find_if(types_.begin(), types_.end(), [&](const auto& t) { return t->type == type; });
    // Only a registered record blocks the call; the nullptr makes the caller's TypeBuilder ignore
    // the whole repeated registration.
    if (it != types_.end() && (*it)->registered) return nullptr;
    TypeInfo& info = it != types_.end() ? **it : newRecord({}, type);  // a stand-in is taken over
    info.name = std::move(name);
    info.registered = true;
    return &info;
}

void TypeRegistry::addEnum(std::string name, std::type_index type, std::vector<std::string> values) {
    if (!findEnum(type)) enums_.emplace_back(type, EnumInfo{std::move(name), std::move(values)});
}

const TypeInfo& TypeRegistry::ofComponent(const Component& c) {
    // typeid on a reference to a polymorphic object gives its dynamic type, so a derived component
    // gets its own record rather than Component's.
    const std::type_index type = typeid(c);
    if (const TypeInfo* known = find(type)) return *known;
    // `registered` stays false here, which is what lets add take this record over later.
    TypeInfo& standIn = newRecord(demangled(type), type);
    standIn.isComponent = true;
    return standIn;
}

}  // namespace engine
