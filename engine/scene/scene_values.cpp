/*
 * Turns JSON values of scene files into closures that write typed members later, and reads the
 * JSON files under size, depth and string limits. readJsonFile parses the text under a guard that
 * stops at the first breach; convertValue then checks a value against a field type. Checking and
 * writing are separate: while checking, objects are known only by index, and a closure looks up
 * the real ones through the SceneTargets it is given when it runs. Problems collect in a shared
 * SceneProblems, so one pass can report many, and an empty closure tells the caller that its value
 * was refused.
 */
#include "engine/scene/scene_values.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/errors.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/scene/binding.hpp"
#include "engine/services/assets.hpp"

namespace engine {
namespace {

using json = SceneJson;

// Decides between the two path forms of ScenePlace::key: the key speed is written .speed, while
// 2nd or a key with a space goes in brackets and quotes. The casts to unsigned char are needed
// because the ctype functions are undefined for negative char values, which bytes of UTF-8 text
// can be.
bool isPlainKey(std::string_view name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

std::string quote(std::string_view text) { return json(std::string(text)).dump(); }

// A type that is not registered has no name to show, so the caller supplies the words to print
// instead.
std::string typeNameOf(std::type_index type, std::string_view fallback) {
    const TypeInfo* info = TypeRegistry::global().find(type);
    return info ? info->name : std::string(fallback);
}

std::string componentNames(const std::vector<const Component*>& components) {
    std::vector<std::string> names;
    for (const Component* c : components) names.push_back(c->typeName());
    return names.empty() ? "no components" : "components " + joined(names);
}

// Reads two hex digits of either case as one byte scaled to 0..1. For 80 the value goes 0, 8, 128
// and the result is 128 / 255, about 0.502. The caller must make sure that at + 1 lies inside the
// text.
std::optional<float> hexByte(std::string_view text, std::size_t at) {
    unsigned value = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value =
            value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
    }
    return static_cast<float>(value) / 255.0f;
}

// The allowed lengths 7 and 9 are odd, so after the # the digits split into whole pairs and
// hexByte stays inside the text. "#ff8000" gives 1, about 0.502 and 0, with an alpha of 1.
std::optional<Color> parseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::vector<float> parts;
    for (std::size_t at = 1; at < text.size(); at += 2) {
        const auto part = hexByte(text, at);
        if (!part) return std::nullopt;
        parts.push_back(*part);
    }
    return Color{parts[0], parts[1], parts[2], parts.size() == 4 ? parts[3] : 1.0f};
}

std::optional<float> asFloat(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    // Tested as a double, before the cast, because converting a double beyond the float range is
    // undefined; 1e39 stops here.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

// Vector parts are positions, angles and sizes of a city: metres, degrees or pixels.
constexpr float kMaxVectorPart = 1e6f;

// Numbers of a JSON array of exactly `sizes` numbers, each within [-limit, limit], or nothing.
std::optional<std::vector<float>> numbers(const json& value, std::initializer_list<std::size_t> sizes, float limit) {
    // A wrong count, an element that is not a number and one beyond the limit all give the same
    // empty result, so a caller that wants a more exact message must look at the value again.
    if (!value.is_array() || std::find(sizes.begin(), sizes.end(), value.size()) == sizes.end()) return std::nullopt;
    std::vector<float> out;
    for (const json& v : value) {
        const auto f = asFloat(v);
        if (!f || std::fabs(*f) > limit) return std::nullopt;
        out.push_back(*f);
    }
    return out;
}

// Stream formatting keeps the limits in messages short: 0.5 stays 0.5, where std::to_string would
// give 0.500000.
std::string numberText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <class T>
FieldAssign assignConstant(T value) {
    // The void pointer carries no type, so T must be exactly the member's type. The value is
    // captured by copy and does not depend on the JSON it came from.
    return [value](const SceneTargets&, void* member) { *static_cast<T*>(member) = value; };
}

// Holds only references, so it must not outlive the scope, the references and the problem list
// given to it. The closures it returns capture values and pointers to type information, not the
// converter, so they may outlive it.
class Converter {
public:
    Converter(const std::string& scope, const SceneReferences& refs, SceneProblems& problems)
        : scope_(scope), refs_(refs), problems_(problems) {}

    // The contract all kinds share: a closure for an accepted value, or an empty one after at
    // least one problem was added. Records and arrays come back here for their parts. The pointer
    // later given to the closure must point to a member of the type that `type` describes.
    FieldAssign convert(const FieldType& type, const json& value, const ScenePlace& at) {
        switch (type.kind) {
        case FieldKind::Int: return integer(value, at);
        case FieldKind::Float: return floating(type, value, at);
        case FieldKind::Bool:
            if (value.is_boolean()) return assignConstant(value.get<bool>());
            return fail(at, "true or false", value);
        case FieldKind::String:
            if (value.is_string()) return assignConstant(value.get<std::string>());
            return fail(at, "a string", value);
        case FieldKind::Vec2:
            if (auto n = numbers(value, {2}, kMaxVectorPart)) return assignConstant(Vec2{(*n)[0], (*n)[1]});
            return failVector(at, "vector2 [x, y]", value);
        case FieldKind::Vec3: return vector3(type, value, at);
        case FieldKind::Color: return colour(value, at);
        case FieldKind::Object: return object(type, value, at);
        case FieldKind::Component: return component(type, value, at);
        case FieldKind::Asset: return asset(type, value, at);
        case FieldKind::Enum: return enumeration(type, value, at);
        case FieldKind::Record: return record(type, value, at);
        case FieldKind::Array: return array(type, value, at);
        case FieldKind::Event: return event(value, at);
        }
        // Each case above returns, so only a kind without a case gets here; it is refused with a
        // problem instead of being left unset in silence.
        return fail(at, "a known field kind", value);
    }

private:
    // The empty closure lets a conversion report and give up in one statement; callers with
    // another return type ignore it and use only the report.
    FieldAssign fail(const ScenePlace& at, std::string_view expected, const json& value) {
        problems_.add(at, expected, describeJson(value));
        return {};
    }

    FieldAssign integer(const json& value, const ScenePlace& at) {
        // Unsigned is tested first because the library counts unsigned numbers as integers too:
        // read as long long, 18446744073709551615 would turn into -1 and pass. A number written
        // with a fraction or exponent is a float to the library, so 3.0 is refused.
        const bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <= INT_MAX
                          : value.is_number_integer()
                              ? value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX
                              : false;
        if (!fits) return fail(at, "an int", value);
        return assignConstant(static_cast<int>(value.get<long long>()));
    }

    // A short array is shown as written, so that the part out of bounds can be seen.
    FieldAssign failVector(const ScenePlace& at, std::string_view shape, const json& value) {
        problems_.add(at, "a " + std::string(shape) + " with parts from -1e6 to 1e6",
                      value.is_array() && value.size() <= 4 ? value.dump() : describeJson(value));
        return {};
    }

    // A bounded vector3 (a collider's size) keeps every part within the field's range.
    FieldAssign vector3(const FieldType& type, const json& value, const ScenePlace& at) {
        const auto n = numbers(value, {3}, kMaxVectorPart);
        if (!n) return failVector(at, "vector3 [x, y, z]", value);
        // The limit of 1e6 has already been applied, so a wider field range does not lift it. Both
        // ends are allowed: with a range of 0 to 10, [0, 5, 10] passes and [0, 5, -1] is refused.
        if (type.range &&
            std::any_of(n->begin(), n->end(), [&](float p) { return p < type.range->min || p > type.range->max; })) {
            problems_.add(
                at, "a vector3 with parts from " + numberText(type.range->min) + " to " + numberText(type.range->max),
                value.dump());
            return {};
        }
        return assignConstant(Vec3{(*n)[0], (*n)[1], (*n)[2]});
    }

    FieldAssign floating(const FieldType& type, const json& value, const ScenePlace& at) {
        const auto f = asFloat(value);
        // The limit on vector parts does not apply to single floats: without a range, a number
        // only has to fit a float.
        if (!type.range) {
            if (f) return assignConstant(*f);
            return fail(at, "a float", value);
        }
        if (f && *f >= type.range->min && *f <= type.range->max) return assignConstant(*f);
        return fail(at, "a float from " + numberText(type.range->min) + " to " + numberText(type.range->max), value);
    }

    FieldAssign colour(const json& value, const ScenePlace& at) {
        std::optional<Color> c;
        if (value.is_array()) {
            // Read with the widest limit, not 1, so that [255, 0, 0] is recognised as a colour out
            // of range and shown as written. With a limit of 1 it would get the general message
            // and appear only as an array of 3 items.
            auto parts = numbers(value, {3, 4}, std::numeric_limits<float>::max());
            const bool inRange =
                parts && std::all_of(parts->begin(), parts->end(), [](float p) { return p >= 0 && p <= 1; });
            if (parts && !inRange) {
                problems_.add(at, "a colour with parts from 0 to 1", value.dump());
                return {};
            }
            if (parts) c = Color{(*parts)[0], (*parts)[1], (*parts)[2], parts->size() == 4 ? (*parts)[3] : 1.0f};
        }
        if (value.is_string()) c = parseHexColor(value.get<std::string>());
        if (!c) return fail(at, "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"", value);
        return assignConstant(*c);
    }

    // The lookup starts from the scope of the value, so the same text can name different objects
    // in different template instances. The result is an index, which becomes an object only
    // through SceneTargets.
    std::optional<std::size_t> objectId(const json& value, const ScenePlace& at) {
        if (!value.is_string()) {
            fail(at, "an object id", value);
            return std::nullopt;
        }
        auto found = refs_.object(value.get<std::string>(), scope_);
        if (!found) fail(at, "the id of an object of this scene", value);
        return found;
    }

    FieldAssign object(const FieldType& type, const json& value, const ScenePlace& at) {
        // null means no object, which a required field refuses. It has to be handled before
        // objectId, which accepts strings only.
        if (value.is_null() && type.required) return fail(at, "an object id", value);
        if (value.is_null()) return assignConstant(ObjectRef());
        const auto target = objectId(value, at);
        if (!target) return {};
        return [o = *target](const SceneTargets& targets, void* member) {
            *static_cast<ObjectRef*>(member) = ObjectRef(targets.object(o));
        };
    }

    // A component reference: "objectId" or {"object": id, "component": "Type"}; `fits` tells which
    // components the field or argument can hold. Returns (object, component index).
    std::optional<std::pair<std::size_t, std::size_t>> componentRef(const json& value, const ScenePlace& at,
                                                                    bool (*fits)(const Component*),
                                                                    const std::string& fitsName) {
        const json* id = &value;
        const TypeInfo* named = nullptr;
        // The place of the id itself, so that a problem with it points at the "object" key in the
        // long form and at the whole value in the short form.
        ScenePlace idAt = at;
        if (value.is_object()) {
            // Unknown keys and a bad component type are gathered in `ok`, so both are reported
            // before giving up. A missing "object" ends the check at once, as there is nothing to
            // look up, and operator[] on a const JSON object requires that the key exists.
            bool ok = true;
            for (const auto& [key, v] : value.items())
                if (key != "object" && key != "component") {
                    fail(at.key(key), "the key \"object\" or \"component\"", json(key));
                    ok = false;
                }
            if (!value.contains("object")) {
                problems_.add(at, "the key \"object\"", "a component reference without it");
                return std::nullopt;
            }
            id = &value["object"];
            idAt = at.key("object");
            if (value.contains("component")) {
                named = componentType(value["component"], at.key("component"));
                ok = ok && named;
            }
            if (!ok) return std::nullopt;
        } else if (!value.is_string()) {
            fail(at, "an object id or {\"object\": id, \"component\": type}", value);
            return std::nullopt;
        }
        const auto target = objectId(*id, idAt);
        if (!target) return std::nullopt;
        return componentOn(*target, *id, named, fits, fitsName, idAt);
    }

    // The first component of object `target` (written as `id`) that is of type `named` (when given)
    // and that `fits` accepts (when given).
    std::optional<std::pair<std::size_t, std::size_t>> componentOn(std::size_t target, const json& id,
                                                                   const TypeInfo* named,
                                                                   bool (*fits)(const Component*),
                                                                   const std::string& fitsName, const ScenePlace& at) {
        // Matching by base lets a file name a base type and reach a derived component. With
        // several matches the first one wins. The index returned is the position in this list, so
        // SceneTargets::component must count the components in the same order.
        const std::vector<const Component*> components = refs_.components(target);
        for (std::size_t i = 0; i < components.size(); ++i)
            if ((!named || isTypeOrBase(components[i]->type(), *named)) && (!fits || fits(components[i])))
                return std::pair{target, i};
        // When the file names another type than the field holds, both are shown: Door for a field
        // of Collider reads "Door (for Collider)".
        const std::string wanted =
            named && named->name != fitsName ? named->name + " (for " + fitsName + ")" : fitsName;
        problems_.add(at, "an object with a component " + wanted,
                      describeJson(id) + " with " + componentNames(components));
        return std::nullopt;
    }

    const TypeInfo* componentType(const json& name, const ScenePlace& at) {
        // Records are looked up in the same registry, so being registered is not enough;
        // isComponent keeps a record's name from passing as a component type.
        const TypeInfo* type = name.is_string() ? TypeRegistry::global().find(name.get<std::string>()) : nullptr;
        if (type && type->isComponent) return type;
        fail(at, "a registered component type", name);
        return nullptr;
    }

    FieldAssign component(const FieldType& type, const json& value, const ScenePlace& at) {
        // Copied out because the closures outlive this call, while `type` may be a local of the
        // caller, as it is in argument().
        auto set = type.setComponent;
        if (value.is_null() && type.required)
            return fail(at, "an object id or {\"object\": id, \"component\": type}", value);
        if (value.is_null()) return [set](const SceneTargets&, void* member) { set(member, nullptr); };
        const auto target = componentRef(value, at, type.accepts, typeNameOf(type.target, "any component"));
        if (!target) return {};
        return [set, t = *target](const SceneTargets& targets, void* member) {
            set(member, targets.component(t.first, t.second));
        };
    }

    FieldAssign asset(const FieldType& type, const json& value, const ScenePlace& at) {
        auto set = type.setAsset;
        if (value.is_null()) return [set](const SceneTargets&, void* member) { set(member, nullptr); };
        // The asset is found during the check, and the closure shares its ownership, so it stays
        // alive until it is assigned. A value that is not a string leaves `found` empty and gets
        // the same message as an unknown name.
        std::shared_ptr<void> found;
        if (value.is_string()) found = refs_.assets().find(type.assetKind, value.get<std::string>());
        if (!found)
            return fail(at, "the name of " + withArticle(type.assetKind) + " in the asset table, or null", value);
        return [set, found](const SceneTargets&, void* member) { set(member, found); };
    }

    FieldAssign enumeration(const FieldType& type, const json& value, const ScenePlace& at) {
        const EnumInfo* info = TypeRegistry::global().findEnum(type.record);
        if (!info) return fail(at, "an enum type that is registered", value);
        if (value.is_string()) {
            const auto it = std::find(info->values.begin(), info->values.end(), value.get<std::string>());
            if (it != info->values.end()) {
                // The setter receives the position in the registered list, not the text: with the
                // values off, on, auto, the string "auto" gives 2.
                const int index = static_cast<int>(it - info->values.begin());
                auto set = type.setEnum;
                return [set, index](const SceneTargets&, void* member) { set(member, index); };
            }
        }
        return fail(at, "one of " + info->name + " " + joined(info->values), value);
    }

    FieldAssign record(const FieldType& type, const json& value, const ScenePlace& at) {
        const TypeInfo* info = TypeRegistry::global().find(type.record);
        if (!info) return fail(at, "a record type that is registered", value);
        if (!value.is_object()) return fail(at, "an object with fields of " + info->name, value);
        std::vector<std::pair<const FieldInfo*, FieldAssign>> fields;
        bool ok = true;
        for (const auto& [key, v] : value.items()) {
            const FieldInfo* field = info->findField(key);
            if (!field) {
                problems_.add(at.key(key), "a field of " + info->name + " (" + fieldNames(*info) + ")", quote(key));
                ok = false;
                continue;
            }
            // Converted before `ok` is tested: inside that condition, a first failure would skip
            // the remaining keys and their problems would go unreported.
            FieldAssign assign = convert(field->type, v, at.key(key));
            ok = ok && assign;
            fields.emplace_back(field, std::move(assign));
        }
        // A key whose value was refused still counts as present, so it is not reported a second
        // time as missing.
        for (const FieldInfo* field : info->allFields())
            if (field->type.required && !value.contains(field->name)) {
                problems_.add(at, "the key " + quote(field->name), "a " + info->name + " without it");
                ok = false;
            }
        if (!ok) return {};
        // Fields the file leaves out are not touched and keep the value the member already has.
        // The FieldInfo pointers must stay valid until the closure runs.
        return [fields](const SceneTargets& targets, void* member) {
            for (const auto& [field, assign] : fields) assign(targets, field->address(member));
        };
    }

    FieldAssign array(const FieldType& type, const json& value, const ScenePlace& at) {
        if (!value.is_array()) return fail(at, "an array of " + type.element->typeName, value);
        std::vector<FieldAssign> elements;
        bool ok = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            elements.push_back(convert(*type.element, value[i], at.index(i)));
            ok = ok && elements.back();
        }
        if (!ok) return {};
        auto resize = type.resize;
        auto elementAt = type.elementAt;
        // The resize comes first so that elementAt has an element to point to. An empty JSON array
        // gives a closure too, which resizes the member to 0.
        return [elements, resize, elementAt](const SceneTargets& targets, void* member) {
            resize(member, elements.size());
            for (std::size_t i = 0; i < elements.size(); ++i) elements[i](targets, elementAt(member, i));
        };
    }

    using ArgMaker = std::function<Value(const SceneTargets&)>;

    // Applies the field rules to arguments: the closure that would fill a member fills a local T,
    // which is then wrapped in a Value. T must be the type that `type` describes, since the
    // closure writes through a void pointer. The Value is made when the scene is filled, because
    // references have no objects before that.
    template <class T>
    ArgMaker argOf(const FieldType& type, const json& value, const ScenePlace& at) {
        FieldAssign assign = convert(type, value, at);
        if (!assign) return {};
        return [assign](const SceneTargets& targets) {
            T v{};
            assign(targets, &v);
            return Value(std::move(v));
        };
    }

    ArgMaker argument(const OperationInfo& op, const json& value, const ScenePlace& at) {
        switch (op.arg) {
        case ArgKind::None: break;
        case ArgKind::Int: return argOf<int>(detail::fieldTypeOf<int>(), value, at);
        case ArgKind::Float: return argOf<float>(detail::fieldTypeOf<float>(), value, at);
        case ArgKind::Bool: return argOf<bool>(detail::fieldTypeOf<bool>(), value, at);
        case ArgKind::String: return argOf<std::string>(detail::fieldTypeOf<std::string>(), value, at);
        case ArgKind::Object: return argOf<ObjectRef>(detail::fieldTypeOf<ObjectRef>(), value, at);
        // There is no field to describe this argument, so a FieldType is put together from the
        // operation. Its setter casts to Handle<Component>, which must remain the type that argOf
        // is given below.
        case ArgKind::Component: {
            FieldType t;
            t.kind = FieldKind::Component;
            t.target = op.argComponent;
            t.accepts = op.accepts;
            t.setComponent = [](void* m, Component* c) { *static_cast<Handle<Component>*>(m) = Handle<Component>(c); };
            return argOf<Handle<Component>>(t, value, at);
        }
        }
        // Reached for ArgKind::None; binding() turns such an argument away earlier, with a message
        // that names the operation.
        fail(at, "no argument", value);
        return {};
    }

    // A binding that passed the checks but has no live target yet. It keeps indices in place of
    // pointers, and the closure of event() makes the Binding from it. `op` points into the type
    // information, which must outlive the closure.
    struct PlannedBinding {
        std::size_t object = 0;
        std::size_t component = 0;
        std::string componentName;
        const OperationInfo* op = nullptr;
        ArgMaker arg;  // empty: the event's own value (a slider's) or none
    };

    std::optional<PlannedBinding> binding(const json& value, const ScenePlace& at) {
        if (!value.is_object()) {
            fail(at, "a binding {\"target\": id, \"component\": type, \"op\": name}", value);
            return std::nullopt;
        }
        // All key problems are reported together. The steps after that stop at the first problem,
        // because each needs an earlier result: the operation needs the type, and the component
        // needs both the type and the object.
        bool ok = true;
        for (const auto& [key, v] : value.items())
            if (key != "target" && key != "component" && key != "op" && key != "arg") {
                fail(at.key(key), "one of the keys target, component, op, arg", json(key));
                ok = false;
            }
        for (const char* key : {"target", "component", "op"})
            if (!value.contains(key)) {
                problems_.add(at, std::string("the key \"") + key + "\"", "a binding without it");
                ok = false;
            }
        if (!ok) return std::nullopt;

        const TypeInfo* type = componentType(value["component"], at.key("component"));
        if (!type) return std::nullopt;
        const json& opName = value["op"];
        // Looked up in the type the file names, not in the component found on the object, so an
        // operation that only a derived type has needs that derived type in "component".
        const OperationInfo* op = opName.is_string() ? type->findOperation(opName.get<std::string>()) : nullptr;
        if (!op) {
            fail(at.key("op"), "an operation of " + type->name + " (" + operationNames(*type) + ")", opName);
            return std::nullopt;
        }
        if (op->arg2 != ArgKind::None) {
            fail(at.key("op"), "an operation of one argument or none (" + type->name + "." + op->name + " takes two)",
                 opName);
            return std::nullopt;
        }
        const json& id = value["target"];
        const auto object = objectId(id, at.key("target"));
        if (!object) return std::nullopt;
        // The type named in the file is the whole demand, so no `fits` is given, and passing its
        // name as `fitsName` makes the message show it once.
        const auto target = componentOn(*object, id, type, nullptr, type->name, at.key("target"));
        if (!target) return std::nullopt;

        PlannedBinding b{target->first, target->second, type->name, op, {}};
        // Leaving out "arg" is accepted even when the operation takes one; the binding then gets
        // no argument of its own.
        if (value.contains("arg")) {
            if (op->arg == ArgKind::None) {
                fail(at.key("arg"), "no argument for " + type->name + "." + op->name, value["arg"]);
                return std::nullopt;
            }
            b.arg = argument(*op, value["arg"], at.key("arg"));
            if (!b.arg) return std::nullopt;
        }
        return b;
    }

    FieldAssign event(const json& value, const ScenePlace& at) {
        if (!value.is_array()) return fail(at, "an array of bindings", value);
        std::vector<PlannedBinding> bindings;
        bool ok = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // A refused binding also clears `ok`, so an event gets either a closure for its whole
            // list or none at all.
            auto b = binding(value[i], at.index(i));
            if (b) bindings.push_back(std::move(*b));
            ok = ok && b;
        }
        if (!ok) return {};
        return [bindings](const SceneTargets& targets, void* member) {
            auto& e = *static_cast<SceneEvent*>(member);
            // The file's list replaces what the event held, so running the closure twice does not
            // double the bindings.
            e.bindings.clear();
            for (const PlannedBinding& p : bindings) {
                Component* target = targets.component(p.object, p.component);
                if (!target) continue;  // a type's check reads references as empty
                Binding b;
                b.target = Handle<Component>(target);
                b.operation = p.op;
                if (p.arg) b.argument = p.arg(targets);
                // Needs the live object for its path. The type shown is the one written in the
                // file, which may be a base of the component's real type: for a path P it reads "P
                // [Door].open".
                b.description = target->object().path() + " [" + p.componentName + "]." + p.op->name;
                e.bindings.push_back(std::move(b));
            }
        };
    }

    static std::string fieldNames(const TypeInfo& type) {
        std::vector<std::string> names;
        for (const FieldInfo* f : type.allFields()) names.push_back(f->name);
        return joined(names);
    }

    // Goes from the type up through its bases, so inherited operations are offered in the message
    // after the type's own.
    static std::string operationNames(const TypeInfo& type) {
        std::vector<std::string> names;
        for (const TypeInfo* t = &type; t; t = t->base())
            for (const OperationInfo& op : t->operations) names.push_back(op.name);
        return joined(names);
    }

    const std::string& scope_;
    const SceneReferences& refs_;
    SceneProblems& problems_;
};

}  // namespace

ScenePlace ScenePlace::key(std::string_view name) const {
    return {file, path + (isPlainKey(name) ? "." + std::string(name) : "[" + quote(name) + "]")};
}

ScenePlace ScenePlace::index(std::size_t i) const { return {file, path + "[" + std::to_string(i) + "]"}; }

void SceneProblems::add(const ScenePlace& at, std::string_view expected, std::string_view found) {
    std::string line =
        at.file + ": " + at.path + ": expected " + std::string(expected) + ", found " + std::string(found);
    // The set drops a line that was already reported, while the vector keeps the order of first
    // reports. The set takes a copy, so the line can still be moved afterwards.
    if (seen_.insert(line).second) lines_.push_back(std::move(line));
}

namespace {

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

constexpr std::uintmax_t kMaxJsonFileBytes = 64u << 20;
// With 256 arrays and objects open, opening one more is refused. This also bounds how deep code
// that walks the parsed value has to go.
constexpr std::size_t kMaxJsonDepth = 256;
// 1,048,576 bytes, counted after escapes are decoded; keys are held to it as well as string
// values.
constexpr std::size_t kMaxStringBytes = 1u << 20;

// What the parser's callback refuses; reported at `at`.
struct JsonRefused {
    ScenePlace at;
    std::string expected;
    std::string found;
};

// Follows the parser's events so that, before any value is built, nesting past kMaxJsonDepth, a key
// given twice in one object and a string that is too long or holds a NUL stop the read. Places are
// built per object and array only; a scalar's place is built when it is refused.
class JsonGuard {
public:
    explicit JsonGuard(std::string file) : root_{std::move(file)} {}

    bool operator()(int, json::parse_event_t event, json& parsed) {
        using Event = json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start: {
            // Taken before the depth check, so that a refusal names the value that went too deep
            // and not its parent.
            ScenePlace at = nextPlace();
            if (frames_.size() >= kMaxJsonDepth)
                throw JsonRefused{std::move(at), "values nested at most " + std::to_string(kMaxJsonDepth) + " deep",
                                  event == Event::array_start ? "a deeper array" : "a deeper object"};
            frames_.push_back(Frame{std::move(at), event == Event::array_start, 0, {}, {}});
            break;
        }
        case Event::object_end:
        case Event::array_end: frames_.pop_back(); break;
        case Event::key: {
            // A key event comes only inside an object, so a frame exists. The key is stored before
            // it is checked because it also gives the place of the value that follows.
            Frame& object = frames_.back();
            object.key = parsed.get<std::string>();
            checkString(object.key, [&] { return object.at.key(object.key); });
            // The parser itself would accept a repeated key and keep just one of the values
            // without a word.
            if (!object.keys.insert(object.key).second)
                throw JsonRefused{object.at.key(object.key), "each key once in an object",
                                  quote(object.key) + " a second time"};
            break;
        }
        case Event::value:
            if (parsed.is_string()) {
                const std::string& text = parsed.get_ref<const std::string&>();
                checkString(text, [&] { return placeOfValue(); });
            }
            // Scalars are counted here, after their check; nested arrays and objects were already
            // counted by nextPlace when they started. In [[7], 8] the inner array takes index 0
            // and leaves `next` at 1, so 8 is placed at [1].
            if (!frames_.empty() && frames_.back().isArray) ++frames_.back().next;
            break;
        }
        // On false the parser would only drop the value and go on, so a refusal is thrown instead.
        return true;
    }

private:
    struct Frame {
        ScenePlace at;
        bool isArray = false;
        std::size_t next = 0;  // arrays: the index of the next element
        std::string key;       // objects: the key of the value being read
        std::set<std::string> keys;
    };

    // The place of a value that is starting, counted as the next element of an enclosing array.
    ScenePlace nextPlace() {
        if (frames_.empty()) return root_;
        Frame& f = frames_.back();
        return f.isArray ? f.at.index(f.next++) : f.at.key(f.key);
    }

    // The place of the scalar value being read (not counted yet).
    ScenePlace placeOfValue() const {
        if (frames_.empty()) return root_;
        const Frame& f = frames_.back();
        return f.isArray ? f.at.index(f.next) : f.at.key(f.key);
    }

    template <class PlaceOf>
    static void checkString(const std::string& text, PlaceOf placeOf) {
        // The place comes as a callable, so no path is built for a string that passes. A text of
        // a, NUL and b is reported with the NUL at byte 1.
        if (text.size() > kMaxStringBytes)
            throw JsonRefused{placeOf(), "a string of at most " + std::to_string(kMaxStringBytes) + " bytes",
                              "one of " + std::to_string(text.size()) + " bytes"};
        if (const auto nul = text.find('\0'); nul != std::string::npos)
            throw JsonRefused{placeOf(), "a string without NUL characters",
                              "one with a NUL at byte " + std::to_string(nul)};
    }

    ScenePlace root_;
    // One frame for each open array or object, the innermost last; empty while the outermost value
    // has not started, which is when the root place is used.
    std::vector<Frame> frames_;
};

// The file's bytes, or nothing with the reason in `why`.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::string& why) {
    std::error_code ec;
    // A folder or device is refused before it is opened. A path that does not exist goes on to the
    // open, whose failure gives the reason. The error_code forms keep these calls from throwing.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        why = "not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Compared before reading, so that an oversized file is refused without being loaded into
    // memory.
    if (!ec && size > kMaxJsonFileBytes) {
        why = std::to_string(size) + " bytes, more than the " + std::to_string(kMaxJsonFileBytes) + " a file may have";
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file puts the string stream in a failed state, but str() still gives an empty
    // string, which the parser then refuses as invalid JSON.
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The base class is built first, so joinLines reads the list before it is moved into problems_.
SceneFileError::SceneFileError(std::vector<std::string> problems)
    : std::runtime_error(joinLines(problems)), problems_(std::move(problems)) {}

std::optional<json> readJsonFile(const std::filesystem::path& path, const std::string& name, const ScenePlace& namedAt,
                                 std::string_view what, SceneProblems& problems) {
    std::string why;
    const std::optional<std::string> text = readSmallFile(path, why);
    if (!text) {
        // A file that is reported under its own name shows just the reason. When another file
        // names it, namedAt lies in that other file, so the unreadable name is added.
        problems.add(namedAt, "a readable " + std::string(what),
                     namedAt.file == name ? why : quote(name) + " (" + why + ")");
        return std::nullopt;
    }
    try {
        JsonGuard guard(name);
        // std::ref makes the parser call this one guard instead of copies with frames of their
        // own. The two flags ask for exceptions, which the handlers below turn into problems, and
        // for comments in the file to be skipped.
        return json::parse(*text, std::ref(guard), true, true);
    } catch (const JsonRefused& refused) {
        problems.add(refused.at, refused.expected, refused.found);
        return std::nullopt;
    } catch (const json::exception& e) {  // a syntax error, or a number too large for a double
        // The library's text starts with a tag such as [json.exception.parse_error.101]; it is cut
        // off up to the bracket and the space after it. A text without a tag is used whole.
        std::string message = e.what();
        if (const auto end = message.find("] "); end != std::string::npos) message = message.substr(end + 2);
        problems.add(ScenePlace{name}, "valid JSON", message);
        return std::nullopt;
    }
}

// Both paths are resolved first, so a link inside the folder that leads elsewhere counts as
// outside. weakly_canonical accepts parts that do not exist, and a failure to resolve gives false.
bool isInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    // Compares whole path parts, not characters: for the folder /data/city, the file
    // /data/city2/a.json differs at the third part and is outside. The folder is not inside
    // itself, since no part of the file would be left over.
    const auto [baseEnd, fileAt] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    // A trailing separator of the folder leaves one empty part behind.
    return (baseEnd == base.end() || baseEnd->empty()) && fileAt != resolved.end();
}

// Keeps problem lines short by reducing arrays to a count and objects to their kind. Other values
// are shown as JSON, so the string "5" keeps its quotes and differs from the number 5.
std::string describeJson(const json& value) {
    if (value.is_array()) {
        if (value.empty()) return "an empty array";
        return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " item" : " items");
    }
    if (value.is_object()) return "an object";
    return value.dump();
}

// Compares addresses, so both arguments must be the registered TypeInfo objects and not copies.
// The walk starts at the type itself, which therefore counts as a match.
bool isTypeOrBase(const TypeInfo& type, const TypeInfo& named) {
    for (const TypeInfo* t = &type; t; t = t->base())
        if (t == &named) return true;
    return false;
}

// `problems` may already hold lines from other values, so an empty result, not a filled list,
// tells that this value was refused. `value` and `scope` are needed only during the call.
FieldAssign convertValue(const FieldType& type, const json& value, const ScenePlace& at, const std::string& scope,
                         const SceneReferences& refs, SceneProblems& problems) {
    return Converter(scope, refs, problems).convert(type, value, at);
}

}  // namespace engine
