/*
 * Turns a scene file into a Plan and later builds that plan in a World. SceneReader::read loads
 * the file and its includes, gathers the templates, and flattens objects, instances and children
 * into objects_, applying overrides on the way; check then converts the values, since a reference
 * can be judged only when all ids are known. Problems collect in problems_ and are thrown
 * together, so a plan is returned only when there are none. Drafts point into the documents owned
 * by the reader; the plan is what outlives it, and build works from the plan.
 */
#include "engine/scene/scene_loader.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/runtime/world.hpp"
#include "engine/services/assets.hpp"

namespace engine {
namespace {

using json = SceneJson;
namespace fs = std::filesystem;

// Keys each kind of JSON object may have.
const std::vector<std::string> kSceneKeys = {"objects", "templates", "include"};
const std::vector<std::string> kTemplateFileKeys = {"templates", "include"};
// A key's position in this array is the slot number that Properties stores: "name" is 0, "tag" is
// 1 and "parent" is 8.
constexpr std::array<std::string_view, 9> kPropertyKeys = {"name",     "tag",      "layer", "active", "keepAcrossLoads",
                                                           "position", "rotation", "scale", "parent"};
const std::vector<std::string> kObjectKeys = {
    "id",       "name",     "tag",   "layer",  "active",     "keepAcrossLoads",
    "position", "rotation", "scale", "parent", "components", "children"};
const std::vector<std::string> kInstanceKeys = {
    "template", "id",    "name",   "tag",        "layer",    "active", "keepAcrossLoads", "position",
    "rotation", "scale", "parent", "components", "children", "fields", "overrides"};
// Narrower than an instance's keys: an override cannot set parent or keepAcrossLoads, nor add
// components or children.
const std::vector<std::string> kOverrideKeys = {"name",     "tag",      "layer", "active",
                                                "position", "rotation", "scale", "fields"};
const std::vector<std::string> kComponentKeys = {"type", "enabled", "fields"};

constexpr int kLayerCount = 32;
// Objects nested in each other (by children, templates or parent ids), and templates used inside
// each other; deeper is no scene of ours and would exhaust the stack that reads it.
constexpr std::size_t kMaxNesting = 100;

std::string nestingExpected() { return "objects nested at most " + std::to_string(kMaxNesting) + " deep"; }

// One number for all three axes of a scale, bounded as a vector's parts are.
const FieldType& uniformScaleType() {
    static const FieldType type = [] {
        FieldType t = detail::fieldTypeOf<float>();
        t.range = FieldType::Range{-1e6f, 1e6f};
        return t;
    }();
    return type;
}

// {"a", "b"} gives "a, b". No names give an empty text, so callers that may have nothing to list
// write "none" instead.
std::string joined(const std::vector<std::string>& names, const char* separator = ", ") {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : separator) + n;
    return out;
}

// Dumping through JSON adds the quotes and escapes special characters, so the text reads as it
// would in the file.
std::string quote(const std::string& text) { return json(text).dump(); }

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Drafts, templates and overrides keep pointers into doc, so a Source must neither move nor change
// once it is loaded.
struct Source {
    std::string name;  // as shown in problem lines
    fs::path path;
    json doc;
};

// A value of the file(s) with where it was written and the scope its references are read in.
struct Located {
    const json* value = nullptr;
    ScenePlace at;
    const std::string* scope = nullptr;  // one string for each template instance, kept by the reader
};

struct ComponentDraft {
    ScenePlace at;  // the places of "type" and "enabled" are worked out from it when reported
    const json* type = nullptr;
    // Null when the file does not give the key; the component is then enabled, by
    // PlannedComponent's default.
    const json* enabled = nullptr;
    // File order, overrides replacing in place; the names are keys of the documents read.
    std::vector<std::pair<std::string_view, Located>> fields;
    const TypeInfo* info = nullptr;  // once resolved
};

// The properties (kPropertyKeys) an object was given, each where it was written. Only the keys
// written are kept: most objects give few of them, and a town has tens of thousands of drafts.
class Properties {
public:
    // Takes every property key of the JSON object `def` (other keys are left alone).
    void takeFrom(const json& def, const ScenePlace& at, const std::string& scope) {
        for (const auto& [key, value] : def.items())
            if (const auto slot = slotOf(key)) set(*slot, Located{&value, at.key(key), &scope});
    }
    // Null when the property was not given. The pointer leads into given_, so it must not be kept
    // across a later takeFrom, which may grow the vector.
    const Located* find(std::string_view key) const {
        const auto slot = slotOf(key);
        if (!slot) return nullptr;
        for (const auto& [s, value] : given_)
            if (s == *slot) return &value;
        return nullptr;
    }

private:
    static std::optional<std::size_t> slotOf(std::string_view key) {
        const auto slot = std::find(kPropertyKeys.begin(), kPropertyKeys.end(), key);
        if (slot == kPropertyKeys.end()) return std::nullopt;
        return static_cast<std::size_t>(slot - kPropertyKeys.begin());
    }
    void set(std::size_t slot, Located value) {
        // Replacing the earlier value makes the last writer win. applyOverrides relies on this: a
        // position given by an instance takes the place of the one in the template's body.
        for (auto& [s, v] : given_)
            if (s == slot) {
                v = std::move(value);
                return;
            }
        given_.emplace_back(slot, std::move(value));
    }

    std::vector<std::pair<std::size_t, Located>> given_;  // each key once, a later write replacing it
};

// One object after templates are expanded and overrides applied.
struct ObjectDraft {
    std::string id;  // full id, empty when the object has none
    ScenePlace at;
    Properties properties;
    // Index in objects_ of the object this one is written under, or -1. A "parent" id does not
    // show here; it goes into PlannedObject::parent.
    int nestedIn = -1;
    // Counts nesting in the file only; chains made by "parent" ids are measured later, in
    // checkDepths.
    std::size_t depth = 1;  // 1 for a root
    std::vector<ComponentDraft> components;
};

struct TemplateDef {
    const json* body = nullptr;
    ScenePlace at;
};

struct Override {
    const json* value = nullptr;
    ScenePlace at;
    const std::string* scope = nullptr;  // as in Located: the values it gives point to it
    // Set when an object takes the override. One that is still false after the expansion named no
    // existing object and is reported.
    bool used = false;
};

// What a checked file builds.
struct PlannedComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    // The functions run later, each with a SceneTargets that answers for the objects it refers to;
    // until then a reference is an index, not a pointer.
    std::vector<std::pair<const FieldInfo*, FieldAssign>> fields;
};

struct PlannedObject {
    std::string id;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool keepAcrossLoads = false;
    Vec3 position{};
    Vec3 rotation{};
    Vec3 scale{1, 1, 1};
    // Index into Plan::objects, from nesting or from a "parent" id; -1 for a root.
    int parent = -1;
    std::vector<PlannedComponent> components;
};

struct Plan {
    std::vector<PlannedObject> objects;
    std::vector<std::size_t> buildOrder;  // parents before children, otherwise file order
};

// Answers reference lookups during the build with the same object indices the plan uses. The outer
// vectors get their full size at once, so build can fill them in any order; an object not made yet
// reads as null.
class BuiltScene : public SceneTargets {
public:
    explicit BuiltScene(std::size_t count) : objects_(count), components_(count) {}
    SceneObject* object(std::size_t o) const override { return objects_[o]; }
    Component* component(std::size_t o, std::size_t i) const override { return components_[o][i]; }

    std::vector<SceneObject*> objects_;
    std::vector<std::vector<Component*>> components_;
};

void build(const Plan& plan, World& world) {
    // A logic_error, not a SceneFileError: the fault lies with the calling code and not with the
    // file.
    if (!world.building()) throw std::logic_error("a scene file is built only inside a scene load");
    BuiltScene built(plan.objects.size());
    for (const std::size_t i : plan.buildOrder) {
        const PlannedObject& p = plan.objects[i];
        // buildOrder lists parents first, so the parent's entry in built is already filled.
        SceneObject& o = world.createObject(p.name, p.parent >= 0 ? built.objects_[p.parent] : nullptr);
        o.setTag(p.tag);
        o.setLayer(p.layer);
        o.transform().setLocalPosition(p.position);
        o.transform().setLocalEulerAngles(p.rotation);
        o.transform().setLocalScale(p.scale);
        for (const PlannedComponent& c : p.components) {
            Component& made = o.addComponent(c.type->create());
            made.setEnabled(c.enabled);
            // Pushed in plan order, so position k here matches p.components[k] in the next pass.
            built.components_[i].push_back(&made);
        }
        built.objects_[i] = &o;
    }
    // A separate pass, run once all objects and components exist, so that a field may refer to an
    // object that comes later in the order.
    for (const std::size_t i : plan.buildOrder) {
        const PlannedObject& p = plan.objects[i];
        for (std::size_t k = 0; k < p.components.size(); ++k) {
            const PlannedComponent& c = p.components[k];
            void* self = c.type->self(built.components_[i][k]);
            for (const auto& [field, assign] : c.fields) assign(built, field->address(self));
        }
    }
    // Flags come last, so activating one object does not happen while the fields of another are
    // still unset.
    for (const std::size_t i : plan.buildOrder) {
        const PlannedObject& p = plan.objects[i];
        SceneObject& o = *built.objects_[i];
        o.setActive(p.active);
        if (!p.id.empty()) world.setObjectId(p.id, o);
        if (p.keepAcrossLoads) world.keepAcrossLoads(o);
    }
}

// Reads one file and then has done its work: objects_, ids_ and the other maps are not cleared, so
// each file needs a new reader. It is also the SceneReferences that convertValue asks about ids,
// component types and assets while values are checked.
class SceneReader : public SceneReferences {
public:
    explicit SceneReader(AssetTable& assets) : assets_(assets) {}

    // The plan of the file; throws SceneFileError when it has problems.
    std::shared_ptr<const Plan> read(const fs::path& file) {
        // Set before anything is loaded, because collectTemplates measures each include against
        // it.
        folder_ = file.parent_path();
        const Source* scene = load(file, file.string(), ScenePlace{file.string()}, "scene file");
        if (scene) {
            checkKeys(scene->doc, ScenePlace{scene->name}, kSceneKeys, "a scene file");
            collectTemplates(*scene);
            const ScenePlace root{scene->name};
            if (!scene->doc.is_object() || !scene->doc.contains("objects"))
                problems_.add(root, "the key \"objects\"", "a scene file without it");
            else if (const json& objects = scene->doc["objects"]; !objects.is_array())
                problems_.add(root.key("objects"), "an array of objects", describeJson(objects));
            else
                for (std::size_t i = 0; i < objects.size(); ++i)
                    expand(objects[i], root.key("objects").index(i), interned(""), -1, nullptr);
            // Has to wait for the whole expansion, since any object made up to then may still take
            // an override.
            reportUnusedOverrides();
        }
        // Runs even when the expansion found problems, so that wrong values are reported in the
        // same throw as wrong structure.
        auto plan = check();
        if (!problems_.empty()) throw SceneFileError(problems_.lines());
        return plan;
    }

    std::optional<std::size_t> object(const std::string& id, const std::string& scope) const override {
        // Innermost scope first: "a/b/" tries "a/b/id", then "a/id", then "id".
        std::string s = scope;
        while (true) {
            if (auto it = ids_.find(s + id); it != ids_.end()) return it->second;
            // A template's root is stored under the instance's id, and its own id is kept as an
            // alias: if instance "car1" uses a body whose id is "body", then "car1/body" leads to
            // "car1". A dead alias ends the search instead of letting an outer object of the same
            // id answer.
            if (auto it = aliases_.find(s + id); it != aliases_.end()) {
                const auto target = ids_.find(it->second);  // gone when the instance could not be built
                return target == ids_.end() ? std::nullopt : std::optional(target->second);
            }
            if (s.empty()) return std::nullopt;
            // The scope ends in "/", so that slash goes first and the one before it is searched
            // for: "a/b/" becomes "a/b" and then "a/", while "a/" becomes empty and the next round
            // is the last.
            s.pop_back();
            const auto slash = s.rfind('/');
            s = slash == std::string::npos ? "" : s.substr(0, slash + 1);
        }
    }

    // Lists one sample for each component whose type was resolved, in draft order. checkObject
    // plans the same components in the same order, so a position in this list also fits
    // BuiltScene::component. It relies on check having set info for all objects first.
    std::vector<const Component*> components(std::size_t object) const override {
        std::vector<const Component*> out;
        for (const ComponentDraft& c : objects_[object].components)
            if (c.info) out.push_back(&sample(*c.info));
        return out;
    }

    AssetTable& assets() const override { return assets_; }

private:
    // The scope that Located values point to: the expand functions take only scopes made here.
    const std::string& interned(std::string scope) { return *scopes_.insert(std::move(scope)).first; }

    // A component of that type made once, only for type checks of references.
    const Component& sample(const TypeInfo& type) const {
        // The lookup inserts an empty pointer for a new type, which is then filled through the
        // same reference. samples_ is mutable because components() is const.
        auto& made = samples_[&type];
        if (!made) made = type.create();
        return *made;
    }

    // Null when the document could not be read. The returned pointer stays good while sources_
    // grows, because each Source is allocated separately and the vector moves only the owners.
    const Source* load(const fs::path& path, std::string name, const ScenePlace& namedAt, std::string_view what) {
        auto doc = readJsonFile(path, name, namedAt, what, problems_);
        if (!doc) return nullptr;
        sources_.push_back(std::make_unique<Source>(Source{std::move(name), path, std::move(*doc)}));
        return sources_.back().get();
    }

    // Reports and returns nothing, so a caller that goes on to read keys has to test is_object
    // itself.
    void checkKeys(const json& value, const ScenePlace& at, const std::vector<std::string>& allowed,
                   const std::string& what) {
        if (!value.is_object()) {
            problems_.add(at, "{...} for " + what, describeJson(value));
            return;
        }
        for (const auto& [key, v] : value.items())
            if (!contains(allowed, key))
                problems_.add(at.key(key), "a key of " + what + " (" + joined(allowed) + ")", quote(key));
    }

    // Templates of the file and of every file it includes (each file once).
    void collectTemplates(const Source& source) {
        // Marked before the includes are followed, so two files that include each other do not
        // recurse forever. The canonical form makes "a.json" and "./a.json" one file.
        included_.insert(fs::weakly_canonical(source.path));
        const ScenePlace root{source.name};
        if (!source.doc.is_object()) return;
        if (source.doc.contains("templates")) {
            const json& templates = source.doc["templates"];
            if (!templates.is_object())
                problems_.add(root.key("templates"), "an object of named templates", describeJson(templates));
            else
                for (const auto& [name, body] : templates.items()) {
                    const ScenePlace at = root.key("templates").key(name);
                    // The first definition stays in use and the later one is reported with the
                    // place of the first.
                    if (auto it = templates_.find(name); it != templates_.end())
                        problems_.add(
                            at, "a template name not defined before",
                            quote(name) + ", already defined at " + it->second.at.file() + ": " + it->second.at.path);
                    else
                        templates_[name] = TemplateDef{&body, at};
                }
        }
        if (!source.doc.contains("include")) return;
        const json& include = source.doc["include"];
        if (!include.is_array()) {
            problems_.add(root.key("include"), "an array of template file names", describeJson(include));
            return;
        }
        for (std::size_t i = 0; i < include.size(); ++i) {
            const ScenePlace at = root.key("include").index(i);
            if (!include[i].is_string()) {
                problems_.add(at, "a template file name", describeJson(include[i]));
                continue;
            }
            // Relative to the including file, while the test below uses the scene file's folder: a
            // template file in a subfolder can name its neighbours, but no include may leave
            // folder_.
            const fs::path path = source.path.parent_path() / include[i].get<std::string>();
            if (!isInsideFolder(path, folder_)) {
                problems_.add(at, "a template file inside the scene file's folder", describeJson(include[i]));
                continue;
            }
            // Not a problem: several template files may include the same one.
            if (included_.contains(fs::weakly_canonical(path))) continue;
            if (const Source* file = load(path, path.lexically_normal().string(), at, "template file")) {
                checkKeys(file->doc, ScenePlace{file->name}, kTemplateFileKeys, "a template file");
                collectTemplates(*file);
            }
        }
    }

    // An id as written: a non-empty string without "/" (which separates instance ids).
    std::optional<std::string> localId(const json& value, const ScenePlace& at) {
        // If a slash were let through, an object could be given the id "car1/door" and take the
        // place of the door inside instance car1.
        if (value.is_string() && !value.get<std::string>().empty() &&
            value.get<std::string>().find('/') == std::string::npos)
            return value.get<std::string>();
        problems_.add(at, "an id (a non-empty string without \"/\")", describeJson(value));
        return std::nullopt;
    }

    // Registers the id written at `objectAt` (an object or a template instance); false when taken.
    bool registerId(const std::string& id, std::size_t object, const ScenePlace& objectAt) {
        // The first holder keeps the id, and idPlaces_ supplies its place for the message.
        if (auto it = ids_.find(id); it != ids_.end()) {
            problems_.add(objectAt.key("id"), "an id not used before in this scene",
                          quote(id) + ", already the id of " + idPlaces_[id]);
            return false;
        }
        // The index may not be filled yet: both callers pass objects_.size() before the object is
        // pushed.
        ids_[id] = object;
        idPlaces_[id] = objectAt.path;
        return true;
    }

    // Expands one object definition (or template instance) at `at`, nested in object `nestedIn`.
    // `forcedId` is the instance id that a template's root object takes.
    void expand(const json& def, const ScenePlace& at, const std::string& scope, int nestedIn,
                const std::string* forcedId) {
        // An instance comes back to this function through its template's body, with forcedId set.
        if (def.is_object() && def.contains("template")) return instantiate(def, at, scope, nestedIn, forcedId);
        checkKeys(def, at, kObjectKeys, "an object");
        if (!def.is_object()) return;

        const std::size_t index = objects_.size();
        ObjectDraft draft;
        draft.at = at;
        draft.nestedIn = nestedIn;
        draft.depth = nestedIn < 0 ? 1 : objects_[static_cast<std::size_t>(nestedIn)].depth + 1;
        // This also stops the recursion, as expand and expandChildren call each other once for
        // each level. With the limit of 100, an object at depth 100 is kept; one at 101 is
        // reported and dropped along with its children.
        if (draft.depth > kMaxNesting) {
            problems_.add(at, nestingExpected(), "an object nested deeper");
            return;
        }
        std::optional<std::string> local;
        if (def.contains("id")) local = localId(def["id"], at.key("id"));
        // A template's root takes the instance's id, which instantiate has already registered. The
        // id written in the body becomes an alias, so references inside the template still find
        // the root.
        if (forcedId) {
            draft.id = *forcedId;
            if (local) aliases_[scope + *local] = *forcedId;
        } else if (local) {
            draft.id = scope + *local;
            registerId(draft.id, index, at);
        }
        draft.properties.takeFrom(def, at, scope);
        addComponents(draft, def, at, scope);
        objects_.push_back(std::move(draft));
        // Comes after the draft's own properties and components are in place: overrides replace
        // the former and look up the latter by type.
        applyOverrides(index);
        // Tested after the overrides, because a "parent" may also come from the instance that
        // places a template under another object.
        if (nestedIn >= 0)
            if (const Located* p = objects_[index].properties.find("parent"))
                problems_.add(p->at, "either nesting under a parent or a \"parent\" id, not both",
                              describeJson(*p->value));
        // Last, because the children need this object's index. An object therefore stands before
        // those nested in it, and nestedIn is smaller than the index of the object that holds it.
        expandChildren(def, at, scope, index);
    }

    // scope belongs to the text the children are written in: children in a template's body get the
    // instance's inner scope, and children added by the instance get the surrounding one.
    void expandChildren(const json& def, const ScenePlace& at, const std::string& scope, std::size_t parent) {
        if (!def.contains("children")) return;
        const json& children = def["children"];
        if (!children.is_array()) {
            problems_.add(at.key("children"), "an array of objects", describeJson(children));
            return;
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            expand(children[i], at.key("children").index(i), scope, static_cast<int>(parent), nullptr);
    }

    // The "components" array of an object or template instance, added to `draft`.
    void addComponents(ObjectDraft& draft, const json& def, const ScenePlace& at, const std::string& scope) {
        if (!def.contains("components")) return;
        const json& components = def["components"];
        if (!components.is_array()) {
            problems_.add(at.key("components"), "an array of components", describeJson(components));
            return;
        }
        // Can run more than once for a draft, for the template's body and again for what an
        // instance adds, so it reserves on top of what is there.
        draft.components.reserve(draft.components.size() + components.size());
        for (std::size_t i = 0; i < components.size(); ++i)
            addComponent(draft, components[i], at.key("components").index(i), scope);
    }

    void addComponent(ObjectDraft& draft, const json& def, const ScenePlace& at, const std::string& scope) {
        checkKeys(def, at, kComponentKeys, "a component");
        if (!def.is_object()) return;
        ComponentDraft c;
        c.at = at;
        // A component without a type is still added, with type left null; componentType then
        // returns null without reporting it a second time.
        if (!def.contains("type"))
            problems_.add(at, "the key \"type\"", "a component without it");
        else
            c.type = &def["type"];
        if (def.contains("enabled")) c.enabled = &def["enabled"];
        if (def.contains("fields")) {
            const json& fields = def["fields"];
            if (!fields.is_object())
                problems_.add(at.key("fields"), "an object of field values", describeJson(fields));
            else {
                c.fields.reserve(fields.size());
                for (const auto& [name, value] : fields.items())
                    c.fields.emplace_back(name, Located{&value, at.key("fields").key(name), &scope});
            }
        }
        draft.components.push_back(std::move(c));
    }

    // Places a template: claims the instance's id, queues the instance's own keys and its
    // overrides, expands the body in a scope of its own, then adds the instance's components and
    // children to the body's root. The queueing must come before the expansion, because expand
    // applies overrides to each object as it is made.
    void instantiate(const json& def, const ScenePlace& at, const std::string& scope, int nestedIn,
                     const std::string* forcedId) {
        checkKeys(def, at, kInstanceKeys, "a template instance");
        const json& nameValue = def["template"];
        const std::string name = nameValue.is_string() ? nameValue.get<std::string>() : std::string();
        const auto tpl = templates_.find(name);
        if (tpl == templates_.end()) {
            std::vector<std::string> known;
            for (const auto& [n, t] : templates_) known.push_back(n);
            problems_.add(at.key("template"),
                          "the name of a template (" + (known.empty() ? "none" : joined(known)) + ")",
                          describeJson(nameValue));
            return;
        }
        // The depth of objects does not bound this: a template whose body is itself an instance
        // adds a level here but no nested object. Up to 100 templates can be open at once, and the
        // next one is refused.
        if (templateStack_.size() >= kMaxNesting) {
            problems_.add(at.key("template"),
                          "templates used inside each other at most " + std::to_string(kMaxNesting) + " deep",
                          "a deeper use of " + quote(name));
            return;
        }
        // The stack holds only the templates being expanded at this moment, so car -> wheel -> car
        // is a cycle, while two wheels side by side in one car are not.
        if (contains(templateStack_, name)) {
            problems_.add(at.key("template"), "a template that does not use itself",
                          "the cycle " + joined(templateStack_, " -> ") + " -> " + name);
            return;
        }
        std::string id;
        // With forcedId, this instance is the body of another template, and both share one id. If
        // "taxi1" places a body that is an instance of car with the id "base", the root is "taxi1"
        // and "taxi1/base" becomes an alias of it.
        if (forcedId) {
            id = *forcedId;
            if (def.contains("id"))
                if (auto local = localId(def["id"], at.key("id"))) aliases_[scope + *local] = id;
        } else if (!def.contains("id")) {
            problems_.add(at, "the key \"id\"", "a template instance without it");
            return;
        } else if (auto local = localId(def["id"], at.key("id"))) {
            id = scope + *local;
            // A second instance under a taken id would share the first one's overrides: skip it.
            if (!registerId(id, objects_.size(), at)) return;
        } else {
            return;
        }
        // Ends in "/" as object() expects. A top-level instance "car1" gives "car1/", and an
        // instance "wheel" inside it gives "car1/wheel/".
        const std::string& inner = interned(id + "/");
        // Overrides written further out are applied later, so they win over a template's own.
        auto& rootOverrides = overrides_[id];
        // Goes to the front, since an outer instance is expanded before the one in its body and
        // must be applied after it. For taxi1 over car the queue is car's keys, then taxi1's, so a
        // position given in both ends up as taxi1's. It starts as used because these keys belong
        // to the instance itself and name no inner object. Both pointers must last: def lives in a
        // document and scope in scopes_.
        rootOverrides.insert(rootOverrides.begin(), Override{&def, at, &scope, true});
        if (def.contains("overrides")) {
            const json& overrides = def["overrides"];
            if (!overrides.is_object())
                problems_.add(at.key("overrides"), "an object of overrides by inner id", describeJson(overrides));
            else
                for (const auto& [innerId, o] : overrides.items()) {
                    const ScenePlace oat = at.key("overrides").key(innerId);
                    checkKeys(o, oat, kOverrideKeys, "an override");
                    // Queued under the full id: "door" written in instance "car1" becomes
                    // "car1/door", and "wheel/bolt" reaches into a nested instance as
                    // "car1/wheel/bolt".
                    auto& list = overrides_[inner + innerId];
                    list.insert(list.begin(), Override{&o, oat, &scope, false});
                }
        }
        // The body's root is the first object the expansion pushes, so if anything was added, it
        // sits at this index.
        const std::size_t root = objects_.size();
        templateStack_.push_back(name);
        expand(*tpl->second.body, tpl->second.at, inner, nestedIn, &id);
        templateStack_.pop_back();
        if (objects_.size() == root) {  // the template body had problems: nothing carries the id
            // The id was claimed for an index that nothing filled; left in place, it would lead to
            // whatever object is pushed next. An instance with forcedId leaves this to the outer
            // one that registered the id.
            if (auto it = ids_.find(id); !forcedId && it != ids_.end() && it->second == root) ids_.erase(it);
            return;
        }
        // Read in the surrounding scope, so references here name objects as the text around the
        // instance does. Field overrides have been applied by now, so they match the body's
        // components and not the ones added here.
        addComponents(objects_[root], def, at, scope);
        expandChildren(def, at, scope, root);
    }

    void applyOverrides(std::size_t index) {
        ObjectDraft& draft = objects_[index];
        const auto found = overrides_.find(draft.id);
        if (draft.id.empty() || found == overrides_.end()) return;
        for (Override& o : found->second) {
            // Marked before the value is looked at, so a malformed override, which checkKeys has
            // already reported, is not reported again as matching no object.
            o.used = true;
            if (!o.value->is_object()) continue;
            draft.properties.takeFrom(*o.value, o.at, *o.scope);
            if (!o.value->contains("fields")) continue;
            const json& byType = (*o.value)["fields"];
            const ScenePlace fat = o.at.key("fields");
            if (!byType.is_object()) {
                problems_.add(fat, "an object of field values by component type", describeJson(byType));
                continue;
            }
            for (const auto& [typeName, fields] : byType.items())
                overrideFields(draft, typeName, fields, fat.key(typeName), *o.scope);
        }
    }

    void overrideFields(ObjectDraft& draft, const std::string& typeName, const json& fields, const ScenePlace& at,
                        const std::string& scope) {
        // Compares with the type as the file gives it, because types are not resolved until check.
        // If an object has two components of one type, the first takes the values and the second
        // cannot be reached from here.
        auto named = [&](const ComponentDraft& c) { return c.type && *c.type == typeName; };
        const auto c = std::find_if(draft.components.begin(), draft.components.end(), named);
        if (c == draft.components.end()) {
            std::vector<std::string> types;
            for (const ComponentDraft& k : draft.components)
                if (k.type) types.push_back(describeJson(*k.type));
            problems_.add(at, "a component type of this object (" + (types.empty() ? "none" : joined(types)) + ")",
                          quote(typeName));
            return;
        }
        if (!fields.is_object()) {
            problems_.add(at, "an object of field values", describeJson(fields));
            return;
        }
        for (const auto& item : fields.items()) {
            // A reference to the key inside the document: the draft stores it as a string_view,
            // which would dangle if this were a local copy.
            const std::string& name = item.key();
            Located v{&item.value(), at.key(name), &scope};
            auto same = [&name](const auto& f) { return f.first == name; };
            if (auto f = std::find_if(c->fields.begin(), c->fields.end(), same); f != c->fields.end())
                f->second = v;
            else
                c->fields.emplace_back(name, v);
        }
    }

    void reportUnusedOverrides() {
        // The message shows the id without its first part: "car1/door" prints as "door" and
        // "car1/wheel/bolt" as "wheel/bolt".
        for (const auto& [id, list] : overrides_)
            for (const Override& o : list)
                if (!o.used)
                    problems_.add(o.at, "the id of an object inside the instance", quote(id.substr(id.find('/') + 1)));
    }

    // Second pass over the expanded objects: properties, types, fields, parents.
    std::shared_ptr<const Plan> check() {
        auto plan = std::make_shared<Plan>();
        // One plan entry for each draft at the same index, so the indices in ids_ and nestedIn
        // serve for both.
        plan->objects.resize(objects_.size());
        // Resolves the types of all objects before any value is converted, because a reference in
        // the first object may ask components() about the last one.
        for (ObjectDraft& draft : objects_)
            for (ComponentDraft& c : draft.components) c.info = componentType(c);
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            checkObject(i, plan->objects[i]);
            // Its field values are read into the plan: their drafts make room for the plan's.
            for (ComponentDraft& c : objects_[i].components) decltype(c.fields)().swap(c.fields);
        }
        // Must pass before place runs: a parent comes before its child in buildOrder only if no
        // chain of parents loops.
        checkParents(*plan);
        if (!problems_.empty()) return nullptr;
        std::vector<bool> placed(objects_.size(), false);
        for (std::size_t i = 0; i < objects_.size(); ++i) place(*plan, i, placed);
        checkDepths(*plan);
        if (!problems_.empty()) return nullptr;
        return plan;
    }

    // Adds object i after its ancestors that are not placed yet.
    static void place(Plan& plan, std::size_t i, std::vector<bool>& placed) {
        std::vector<std::size_t> chain;
        // Climbs to the first ancestor already placed, then appends the climb in reverse. If
        // object 0 has parent 2 and 2 is a root, i = 0 collects 0, 2 and appends 2, 0; i = 2 later
        // adds nothing.
        for (int at = static_cast<int>(i); at >= 0 && !placed[at]; at = plan.objects[at].parent) {
            placed[at] = true;
            chain.push_back(static_cast<std::size_t>(at));
        }
        plan.buildOrder.insert(plan.buildOrder.end(), chain.rbegin(), chain.rend());
    }

    // "parent" ids can chain objects deeper than nesting may; the first object of each chain past
    // the limit is reported.
    void checkDepths(const Plan& plan) {
        // Starts with 1, the depth of a root. As buildOrder puts parents first, a parent's depth
        // is final when its child is reached.
        std::vector<std::size_t> depth(plan.objects.size(), 1);
        for (const std::size_t i : plan.buildOrder) {
            const int parent = plan.objects[i].parent;
            if (parent >= 0) depth[i] = depth[static_cast<std::size_t>(parent)] + 1;
            // Equality keeps the report to one object for each descent: the one at 101 is named,
            // and those at 102 and below it are not.
            if (depth[i] == kMaxNesting + 1)
                problems_.add(objects_[i].at, nestingExpected(), "an object nested deeper");
        }
    }

    const TypeInfo* componentType(const ComponentDraft& c) {
        if (!c.type) return nullptr;
        const json& name = *c.type;
        const TypeInfo* type = name.is_string() ? TypeRegistry::global().find(name.get<std::string>()) : nullptr;
        // The registry holds record types as well, and a type may lack a create function; neither
        // can be added to an object.
        if (type && type->isComponent && type->create) return type;
        problems_.add(c.at.key("type"), "a registered component type", describeJson(name));
        return nullptr;
    }

    // Returns whether the file gave the property, even if its value could not be converted; out
    // then keeps its default. The empty BuiltScene is enough, because properties are plain values
    // that refer to no object.
    template <class T>
    bool assignProperty(const ObjectDraft& draft, const std::string& key, const FieldType& type, T& out) {
        const Located* found = draft.properties.find(key);
        if (!found) return false;
        const Located& v = *found;
        if (FieldAssign assign = convertValue(type, *v.value, v.at, *v.scope, *this, problems_))
            assign(BuiltScene(0), &out);
        return true;
    }

    // Values go straight into p, so a property that is not given keeps the default of
    // PlannedObject: layer 0, active, scale 1 on each axis. Only the name is required.
    void checkObject(std::size_t index, PlannedObject& p) {
        const ObjectDraft& draft = objects_[index];
        p.id = draft.id;
        if (!assignProperty(draft, "name", detail::fieldTypeOf<std::string>(), p.name))
            problems_.add(draft.at, "the key \"name\"", "an object without it");
        assignProperty(draft, "tag", detail::fieldTypeOf<std::string>(), p.tag);
        // When the conversion fails, p.layer is still 0 and passes the range test, so a bad value
        // gives no second problem here.
        if (assignProperty(draft, "layer", detail::fieldTypeOf<int>(), p.layer) &&
            (p.layer < 0 || p.layer >= kLayerCount))
            problems_.add(draft.properties.find("layer")->at, "a layer from 0 to " + std::to_string(kLayerCount - 1),
                          std::to_string(p.layer));
        assignProperty(draft, "active", detail::fieldTypeOf<bool>(), p.active);
        assignProperty(draft, "position", detail::fieldTypeOf<Vec3>(), p.position);
        assignProperty(draft, "rotation", detail::fieldTypeOf<Vec3>(), p.rotation);
        // A scale is three numbers, or one for all three axes; no axis may be 0 (a flat object that
        // cannot be scaled back).
        if (const Located* s = draft.properties.find("scale")) {
            // A scale of 2 is read into x and copied, giving 2, 2, 2. If it cannot be converted, x
            // stays 1 and the test for 0 below adds nothing.
            if (s->value->is_number()) {
                assignProperty(draft, "scale", uniformScaleType(), p.scale.x);
                p.scale.y = p.scale.z = p.scale.x;
            } else {
                assignProperty(draft, "scale", detail::fieldTypeOf<Vec3>(), p.scale);
            }
            if (p.scale.x == 0 || p.scale.y == 0 || p.scale.z == 0)
                problems_.add(s->at, "a scale without a 0 part", s->value->dump());
        }
        // Nesting comes first: a "parent" id on a nested object was reported by expand and is not
        // looked up here.
        p.parent = draft.nestedIn;
        if (const Located* parent = draft.properties.find("parent"); parent && draft.nestedIn < 0) {
            const Located& v = *parent;
            // Searched from the scope the key was written in, so a "parent" given by an instance
            // names an object near the instance and not one inside its template.
            const auto target = v.value->is_string() ? object(v.value->get<std::string>(), *v.scope) : std::nullopt;
            if (target)
                p.parent = static_cast<int>(*target);
            else
                problems_.add(v.at, "the id of an object of this scene", describeJson(*v.value));
        }
        // Tested only now because p.parent, whether from nesting or from an id, has just been
        // settled.
        if (assignProperty(draft, "keepAcrossLoads", detail::fieldTypeOf<bool>(), p.keepAcrossLoads) &&
            p.keepAcrossLoads && p.parent >= 0)
            problems_.add(draft.properties.find("keepAcrossLoads")->at, "keepAcrossLoads on a root object only",
                          "it on an object with a parent");
        // Components without a resolved type are passed over, as in components(), which keeps the
        // positions in both lists equal.
        for (const ComponentDraft& c : draft.components)
            if (c.info) p.components.push_back(checkComponent(c));
    }

    PlannedComponent checkComponent(const ComponentDraft& c) {
        PlannedComponent planned;
        planned.type = c.info;
        if (c.enabled) {
            if (c.enabled->is_boolean())
                planned.enabled = c.enabled->get<bool>();
            else
                problems_.add(c.at.key("enabled"), "true or false", describeJson(*c.enabled));
        }
        // Cleared when a value cannot be converted. The type's own check is then left out, as it
        // would judge a default in place of the value the file meant to give. An unknown field
        // name does not clear it.
        bool fieldsRead = true;
        for (const auto& [name, v] : c.fields) {
            const FieldInfo* field = c.info->findField(name);
            if (!field) {
                std::vector<std::string> names;
                for (const FieldInfo* f : c.info->allFields()) names.push_back(f->name);
                problems_.add(v.at,
                              "a field of " + c.info->name + " (" + (names.empty() ? "none" : joined(names)) + ")",
                              quote(std::string(name)));
                continue;
            }
            if (FieldAssign assign = convertValue(field->type, *v.value, v.at, *v.scope, *this, problems_))
                planned.fields.emplace_back(field, std::move(assign));
            else
                fieldsRead = false;
        }
        if (fieldsRead && c.info->check) runCheck(c, planned);
        return planned;
    }

    // The type's own check, on a component given the file's values (references read as empty).
    void runCheck(const ComponentDraft& c, const PlannedComponent& planned) {
        // The objects of the scene do not exist while the file is being checked, so lookups have
        // nothing to return.
        struct NoTargets : SceneTargets {
            SceneObject* object(std::size_t) const override { return nullptr; }
            Component* component(std::size_t, std::size_t) const override { return nullptr; }
        };
        const std::unique_ptr<Component> made = c.info->create();
        void* self = c.info->self(made.get());
        for (const auto& [field, assign] : planned.fields) assign(NoTargets{}, field->address(self));
        for (const FieldProblem& p : c.info->check(*made)) {
            // The problem is placed where the field was written, which may be inside an override.
            // A field that the file leaves out is placed under the component's own "fields".
            const auto written =
                std::find_if(c.fields.begin(), c.fields.end(), [&](const auto& f) { return f.first == p.field; });
            ScenePlace at = written != c.fields.end() ? written->second.at : c.at.key("fields").key(p.field);
            // Each part that is present narrows the place further: index 2 with key "speed" points
            // at "speed" in element 2 of the field.
            if (p.index) at = at.index(*p.index);
            if (!p.key.empty()) at = at.key(p.key);
            if (p.innerIndex) at = at.index(*p.innerIndex);
            if (!p.innerKey.empty()) at = at.key(p.innerKey);
            problems_.add(at, p.expected, p.found);
        }
    }

    std::string label(std::size_t i, const PlannedObject& p) const {
        return objects_[i].id.empty() ? quote(p.name) : objects_[i].id;
    }

    // Each cycle of parents is one problem, at the "parent" key of its first object that has one.
    void checkParents(const Plan& plan) {
        std::vector<int> state(plan.objects.size(), 0);  // 0 unseen, 1 on the current chain, 2 done
        for (std::size_t start = 0; start < plan.objects.size(); ++start) {
            std::vector<std::size_t> chain;
            int at = static_cast<int>(start);
            // Stops at a root, at an object finished by an earlier walk, or at one from this same
            // walk, which closes a cycle. Each object is entered once, so the whole check is a
            // single sweep.
            while (at >= 0 && state[at] == 0) {
                state[at] = 1;
                chain.push_back(static_cast<std::size_t>(at));
                at = plan.objects[at].parent;
            }
            if (at >= 0 && state[at] == 1) {
                // Objects before the repeated one merely lead into the cycle and are cut off: the
                // chain 4, 1, 2, 3 that returns to 1 leaves 1, 2, 3.
                const auto first = std::find(chain.begin(), chain.end(), static_cast<std::size_t>(at));
                std::vector<std::size_t> cycle(first, chain.end());
                std::vector<std::string> names;
                for (const std::size_t i : cycle) names.push_back(label(i, plan.objects[i]));
                // Repeats the first name at the end, so the text reads a -> b -> a.
                names.push_back(names.front());
                // Orders objects with a "parent" key before those without, then by index. At least
                // one in the cycle has the key: nesting leads to a smaller index, so nesting alone
                // cannot close a loop. The find below therefore does not return null.
                std::size_t reported = *std::min_element(cycle.begin(), cycle.end(), [&](std::size_t a, std::size_t b) {
                    const bool ha = objects_[a].properties.find("parent"), hb = objects_[b].properties.find("parent");
                    return ha != hb ? ha : a < b;
                });
                problems_.add(objects_[reported].properties.find("parent")->at,
                              "a parent chain that ends at a root object", "the cycle " + joined(names, " -> "));
            }
            for (const std::size_t i : chain) state[i] = 2;
        }
    }

    AssetTable& assets_;
    SceneProblems problems_;
    std::vector<std::unique_ptr<Source>> sources_;
    fs::path folder_;  // of the scene file: its includes stay inside it
    // Contains the scene file itself as well, so a template file that includes it back adds
    // nothing.
    std::set<fs::path> included_;
    std::map<std::string, TemplateDef> templates_;
    std::vector<std::string> templateStack_;
    // A std::set does not move its strings as it grows, so Located and Override can keep pointers
    // to them.
    std::set<std::string> scopes_;
    std::deque<ObjectDraft> objects_;  // grows without moving (and so without holding) the drafts twice
    // Full id, such as "car1/door", to the index in objects_.
    std::map<std::string, std::size_t> ids_;
    std::map<std::string, std::string> idPlaces_;  // id -> JSON path of the object or instance that took it
    std::map<std::string, std::string> aliases_;   // scope + a template root's own id -> the instance id
    // Full id to its overrides in the order they are applied, innermost first.
    std::map<std::string, std::vector<Override>> overrides_;
    mutable std::map<const TypeInfo*, std::unique_ptr<Component>> samples_;
};

}  // namespace

// Reading and checking happen in this call, which throws SceneFileError before a builder exists.
// The returned function shares ownership of the plan, so it can run after the reader and its
// documents are gone.
SceneBuilder prepareSceneFile(const fs::path& file, AssetTable& assets) {
    std::shared_ptr<const Plan> plan = SceneReader(assets).read(file);
    return [plan](World& world) { build(*plan, world); };
}

// Does the same reading as prepareSceneFile and drops the plan; an empty result means that no
// problem was found. Only SceneFileError is turned into lines, and other exceptions pass through.
std::vector<std::string> checkSceneFile(const fs::path& file, AssetTable& assets) {
    try {
        SceneReader(assets).read(file);
        return {};
    } catch (const SceneFileError& e) {
        return e.problems();
    }
}

}  // namespace engine
