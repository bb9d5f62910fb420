/*
 * Runs scenario scripts against a fresh game world for each file, printing PASS, FAIL and value
 * lines and gathering totals for the process exit code. The runner parses the text first, builds a
 * world with a capturing log, then hands the commands in order to a Session, which turns each into
 * a world call or a check. Paths lead to objects, live components and, through the registered type
 * data, to the address of a single field. The Session remembers how far each list subject has been
 * checked, and the value of the last call. A failed check is counted and the run goes on, while a
 * thrown exception ends that file.
 */
#include "app/scenario/runner.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/scenario/numbers.hpp"
#include "app/scenario/object_readings.hpp"
#include "app/scenario/readings.hpp"
#include "app/scenario/script.hpp"
#include "app/scenario/sdk_settings.hpp"
#include "engine/media/animation.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_values.hpp"
#include "engine/sdk/ad_overlay.hpp"
#include "engine/sdk/delivery.hpp"

namespace app {
namespace {

using engine::Component;
using engine::SceneObject;
using engine::World;

// Collects borrowed pointers in the object's own component order. LiveObjects uses positions in
// this list as component indices, so a change to the order or to the filter changes which
// component an index means.
std::vector<const Component*> liveComponents(const SceneObject& o) {
    std::vector<const Component*> out;
    for (const auto& c : o.components())
        if (!c->destroyed()) out.push_back(c.get());
    return out;
}

// Used in error messages to show what the object does have, for example "Button, Image".
std::string typeList(const SceneObject& o) {
    std::string out;
    for (const Component* c : liveComponents(o)) out += (out.empty() ? "" : ", ") + c->typeName();
    return out.empty() ? "none" : out;
}

// Dumping the text as a JSON string adds the quotes and escapes inner quotes, backslashes and line
// breaks, so one value stays on one output line.
std::string quote(const std::string& text) { return engine::SceneJson(text).dump(); }

// A word that was quoted in the script is shown quoted again, so a PASS or FAIL line repeats the
// condition in the form it was written.
std::string shownToken(const Token& t) { return t.quoted ? quote(t.text) : t.text; }

// The numbers of words that the script check let through.
float floatOf(const Token& t) {
    const auto n = scenarioNumber(t.text);
    if (!n) throw ScenarioError("\"" + t.text + "\" is not a number that a float holds");
    return static_cast<float>(*n);
}

// Throws instead of rounding or wrapping, so a caller gets exactly the number written or the run
// of the file ends.
int intOf(const Token& t) {
    const auto n = scenarioInt(t.text);
    if (!n) throw ScenarioError("\"" + t.text + "\" is not a 32-bit whole number");
    return *n;
}

// Objects named by paths and ids in scenario values ("#id" or "Root/Child"), for engine::convertValue.
class LiveObjects : public engine::SceneReferences, public engine::SceneTargets {
public:
    explicit LiveObjects(World& world) : world_(world) {}

    // A leading '#' limits the search to ids. Any other text is tried as a path first and as an id
    // second, so when a word could be both, the path wins. Returns null when nothing matches.
    SceneObject* find(const std::string& path) const {
        if (!path.empty() && path[0] == '#') return world_.findById(path.substr(1));
        if (SceneObject* o = world_.find(path)) return o;
        return world_.findById(path);
    }

    // Hands out a position in objects_ as the object's number, which the overrides below take
    // back: the first object resolved is 0, the next 1. Resolving the same object twice gives two
    // numbers, and both stay usable because entries are not removed.
    std::optional<std::size_t> object(const std::string& id, const std::string&) const override {
        SceneObject* o = find(id);
        if (!o) return std::nullopt;
        objects_.push_back(o);
        return objects_.size() - 1;
    }
    // The order here must match component() below, since an index chosen from this list is looked
    // up there. Both build the live list anew, so the index holds only while no component of the
    // object is destroyed in between.
    std::vector<const Component*> components(std::size_t o) const override { return liveComponents(*objects_[o]); }
    engine::AssetTable& assets() const override { return world_.assets(); }
    SceneObject* object(std::size_t o) const override { return objects_[o]; }
    Component* component(std::size_t o, std::size_t i) const override {
        return const_cast<Component*>(liveComponents(*objects_[o])[i]);
    }

private:
    World& world_;
    // Mutable because the lookups are const overrides but still have to record what they found.
    mutable std::vector<SceneObject*> objects_;
};

// A field reached from a component: "Probe.stops[1].wait".
struct FieldSlot {
    // The type says how to read or write what lies at the address, so the two are set together.
    // Both are null until the first field name has been resolved.
    const engine::FieldType* type = nullptr;
    void* address = nullptr;
};

// One file's run.
class Session {
public:
    // `log` is already attached to the world's log (by the factory, before the world opened anything).
    Session(World& world, std::shared_ptr<engine::CaptureSink> log, const std::string& file, std::ostream& out,
            int& passed, int& failed)
        : world_(world), file_(file), out_(out), passed_(passed), failed_(failed), live_(world), log_(std::move(log)) {
        // The SDK stand-ins answer at frame ends, so a file's output is the same on every run.
        world_.system<engine::sdk::Delivery>().setMode(engine::sdk::DeliveryMode::Deterministic);
    }

    // The line number is stored before anything else because where() builds the FILE:LINE prefix
    // of reports and problems from it. Arguments are read by position, which relies on the parser
    // having checked how many words each verb has.
    void execute(const Command& c) {
        line_ = c.line;
        const auto& a = c.args;
        switch (c.verb) {
        case Verb::Load: load(a[0].text); break;
        case Verb::AdvanceFrames: world_.advanceFrames(intOf(a[0])); break;
        case Verb::AdvanceSeconds: advanceSeconds(a[0]); break;
        case Verb::TimeScale: world_.setTimeScale(floatOf(a[0])); break;
        case Verb::Device: device(a); break;
        case Verb::PrefsSet: prefsSet(a); break;
        case Verb::PrefsClear: world_.prefs().clear(); break;
        case Verb::Press: press(a[0].text); break;
        case Verb::Slide: control<engine::Slider>(a[0].text, "Slider").setValueByPlayer(floatOf(a[1])); break;
        case Verb::Touch: touch(a); break;
        // "down" and "hold" both press the key and any other word releases it. Nothing here
        // releases a held key, so the script has to do it with a later line.
        case Verb::Key:
            if (a[0].text == "down" || a[0].text == "hold")
                world_.input().keyDown(a[1].text);
            else
                world_.input().keyUp(a[1].text);
            break;
        case Verb::Call: call(a); break;
        case Verb::Set: set(a); break;
        case Verb::Activate: object(a[0].text).setActive(a[1].text == "on"); break;
        case Verb::Place: place(a); break;
        case Verb::Enable: component(object(a[0].text), a[1].text, a[0].text).setEnabled(a[2].text == "on"); break;
        case Verb::Event: event(a[0].text, a[1].text); break;
        case Verb::Print: print(c.subject); break;
        case Verb::Expect: expect(c); break;
        case Verb::WaitUntil: waitUntil(c); break;
        case Verb::Ads: applySdkLine(world_, "ads", a); break;
        case Verb::Consent: applySdkLine(world_, "consent", a); break;
        }
    }

private:
    // set() cuts this prefix and the two characters after it off a problem line, so a change of
    // this format must be matched there.
    std::string where() const { return file_ + ":" + std::to_string(line_); }

    // `advance S s`, refusing more frames than `advance N frames` may run.
    void advanceSeconds(const Token& text) {
        const double seconds = floatOf(text);
        // The quotient is compared as floating point, before anything is turned into a frame
        // count. With a step of 0.02 s, 1 s gives 50 frames, and the limit of 2147483647 frames is
        // reached at about 42.9 million seconds.
        if (seconds / world_.fixedStep() > INT_MAX)
            throw ScenarioError("advance " + text.text + " s would run more than " + std::to_string(INT_MAX) +
                                " frames at the frame step");
        world_.advanceSeconds(seconds);
    }

    SceneObject& object(const std::string& path) {
        SceneObject* o = live_.find(path);
        if (!o) throw ScenarioError("no object at \"" + path + "\"");
        return *o;
    }

    // Separates two mistakes: a name that is no registered component type, and a known type that
    // this object lacks. The path is passed in only for the message.
    Component& component(SceneObject& o, const std::string& typeName, const std::string& path) {
        const engine::TypeInfo* type = engine::TypeRegistry::global().find(typeName);
        if (!type || !type->isComponent) throw ScenarioError("unknown component type \"" + typeName + "\"");
        // A base type name also matches a derived component, and the first match in component
        // order is taken when there are several.
        for (const Component* c : liveComponents(o))
            if (engine::isTypeOrBase(c->type(), *type)) return const_cast<Component&>(*c);
        throw ScenarioError(path + " has no " + typeName + " (it has " + typeList(o) + ")");
    }

    // T decides which component is found; typeName only words the error, so the two have to be
    // kept in step at each call.
    template <class T>
    T& control(const std::string& path, const char* typeName) {
        SceneObject& o = object(path);
        T* c = o.getComponent<T>();
        if (!c) throw ScenarioError(path + " has no " + typeName + " (it has " + typeList(o) + ")");
        return *c;
    }

    // "Component.field", then ".field" into records and "[index]" into arrays, on the object at `path`.
    FieldSlot field(const std::string& path, const std::string& member) {
        // For "Probe.stops[1].wait" the component is "Probe" and the loop starts at position 6. It
        // reads "stops", then "[1]" moves the slot to the second element, then ".wait" enters that
        // record. Each pass narrows the slot, and the last one is the result.
        const auto dot = member.find('.');
        Component& c = component(object(path), member.substr(0, dot), path);
        // Without a self function there is no base address to resolve fields from, so this must be
        // checked before it is called below.
        if (!c.type().self) throw ScenarioError(c.typeName() + " has no registered fields");
        const engine::TypeInfo* owner = &c.type();
        void* ownerAddress = c.type().self(&c);
        FieldSlot slot;
        std::size_t i = dot + 1;
        while (i < member.size()) {
            // The part of the path resolved before this pass, so that an error names the place
            // where the walk stopped.
            const std::string reached = member.substr(0, i);
            if (member[i] == '[') {
                const auto close = member.find(']', i);
                std::size_t index = 0;
                // Parsing ends at the bracket, or at the end of the text when there is no closing
                // one. The whole stretch must be digits: "[]", "[-1]" and "[1x]" are all refused,
                // the last because parsing stops before the bracket.
                const char* last = member.data() + (close == std::string::npos ? member.size() : close);
                const auto [end, ec] = std::from_chars(member.data() + i + 1, last, index);
                if (close == std::string::npos || ec != std::errc() || end != last)
                    throw ScenarioError("\"" + member + "\" has a bad [index]");
                // Catches a bracket directly after the component, as in "Probe.[0]", where no
                // array has been reached yet.
                if (!slot.type) throw ScenarioError("\"" + member + "\" names no field before its [index]");
                if (slot.type->kind != engine::FieldKind::Array) throw ScenarioError(reached + " is not an array");
                const std::size_t size = slot.type->size(slot.address);
                // The range is checked before elementAt is asked for an address. An array of 2
                // items takes the indices 0 and 1, and an empty array takes none.
                if (index >= size)
                    throw ScenarioError("index " + std::to_string(index) + " is outside " + reached + " (" +
                                        std::to_string(size) + " items)");
                slot = {slot.type->element.get(), slot.type->elementAt(slot.address, index)};
                i = close + 1;
                continue;
            }
            // The first name is looked up in the component itself and has no slot yet. From the
            // second name on, the owner becomes the record just reached, and the '.' before the
            // name is skipped.
            if (slot.type) {  // a field inside the record reached so far
                if (member[i] != '.' || slot.type->kind != engine::FieldKind::Record)
                    throw ScenarioError(reached + " has no fields");
                // The lookup can give null for an unregistered record. The code below allows for
                // that and then names the path reached instead of the type.
                owner = engine::TypeRegistry::global().find(slot.type->record);
                ownerAddress = slot.address;
                ++i;
            }
            // A name runs to the next '.' or '['. When neither follows, the search gives npos, and
            // min turns that into the end of the text.
            const std::size_t end = std::min(member.find_first_of(".[", i), member.size());
            const std::string name = member.substr(i, end - i);
            const engine::FieldInfo* f = owner ? owner->findField(name) : nullptr;
            if (!f) throw ScenarioError((owner ? owner->name : reached) + " has no field \"" + name + "\"");
            slot = {&f->type, f->address(ownerAddress)};
            i = end;
        }
        return slot;
    }

    // Takes a scene name or its number in the scene list. A name match wins, so a scene called "2"
    // is found before the scene with index 2.
    void load(const std::string& scene) {
        const engine::SceneEntry* entry = world_.scenes().find(scene);
        int index = 0;
        const auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
        // The number counts only when the whole word was parsed, so "2b" is reported as an unknown
        // scene and not taken as scene 2.
        if (!entry && ec == std::errc() && end == scene.data() + scene.size()) entry = world_.scenes().find(index);
        if (!entry) {
            std::string names;
            for (const engine::SceneEntry& e : world_.scenes().all()) names += (names.empty() ? "" : ", ") + e.name;
            throw ScenarioError("no scene \"" + scene + "\" in the scene list (" + names + ")");
        }
        // Remembers the log length so that a failure quotes only the errors logged during this
        // load, not older ones.
        const std::size_t before = log_->lines().size();
        const auto operation = world_.loadSceneAsync(entry->name);
        // One frame is run to let the load finish, so the command moves the world on by a frame. A
        // load that is not done after it counts as failed.
        world_.step();
        if (!operation->done) {
            std::string why;
            for (std::size_t i = before; i < log_->lines().size(); ++i)
                if (log_->lines()[i].level == engine::LogLevel::Error) why += "\n" + log_->lines()[i].text;
            throw ScenarioError("scene \"" + entry->name + "\" did not load" + why);
        }
    }

    void device(const std::vector<Token>& args) {
        for (const Token& t : args) {
            // Splits at the first '=', so the value itself may contain more of them. Settings are
            // applied one by one, and those before a refused one stay in place.
            const auto eq = t.text.find('=');
            std::string error;
            if (!world_.device().setOverride(t.text.substr(0, eq), t.text.substr(eq + 1), error))
                throw ScenarioError("device " + t.text + ": " + error);
        }
    }

    void prefsSet(const std::vector<Token>& a) {
        const std::string& key = a[1].text;
        if (a[2].text == "int")
            world_.prefs().setInt(key, intOf(a[3]));
        else if (a[2].text == "float")
            world_.prefs().setFloat(key, floatOf(a[3]));
        else
            world_.prefs().setString(key, a[3].text);
    }

    void press(const std::string& path) { control<engine::Button>(path, "Button").click(); }

    void touch(const std::vector<Token>& a) {
        // The touch id tells fingers apart and is needed in each form. The coordinates are read
        // only for down, hold and move, as the other forms have none.
        const int id = intOf(a[1]);
        const std::string& what = a[0].text;
        engine::Input& input = world_.input();
        if (what == "down" || what == "hold")
            input.touchDown(id, {floatOf(a[2]), floatOf(a[3])});
        else if (what == "move")
            input.touchMove(id, {floatOf(a[2]), floatOf(a[3])});
        else if (what == "cancel")
            input.touchCancel(id);
        else
            input.touchUp(id);
    }

    // The argument of `kind` for the operation, from the word `arg`.
    engine::Value argument(engine::ArgKind kind, const engine::OperationInfo& op, const std::string& member,
                           const Token* arg) {
        using engine::ArgKind;
        // An operation without an argument refuses a given word instead of ignoring it, and then
        // receives an empty value.
        if (kind == ArgKind::None) {
            if (arg) throw ScenarioError(member + " takes no argument");
            return {};
        }
        if (!arg) throw ScenarioError(member + " needs an argument (" + engine::argKindName(kind) + ")");
        const std::string& t = arg->text;
        switch (kind) {
        case ArgKind::Int:
        case ArgKind::Float: {
            const auto n = scenarioNumber(t);
            // A float takes any number that scenarioNumber accepts. An int must also lie in the
            // 32-bit range and have no fraction, so 3 fits but 2.5 and 3000000000 do not. The test
            // has to come before the cast, which would otherwise drop the fraction silently.
            const bool fits = n && (kind == ArgKind::Float || (*n >= INT_MIN && *n <= INT_MAX && *n == std::floor(*n)));
            if (!fits) throw ScenarioError(member + " takes " + engine::argKindName(kind) + ", not \"" + t + "\"");
            if (kind == ArgKind::Int) return static_cast<int>(*n);
            return static_cast<float>(*n);
        }
        case ArgKind::Bool:
            if (t != "true" && t != "false") throw ScenarioError(member + " takes true or false, not \"" + t + "\"");
            return t == "true";
        case ArgKind::String: return t;
        case ArgKind::Object: return engine::ObjectRef(&object(t));
        case ArgKind::Component: {
            SceneObject& o = object(t);
            // Picks the first live component that the operation accepts. When the operation has no
            // filter, that is simply the first live one on the object.
            for (const Component* c : liveComponents(o))
                if (!op.accepts || op.accepts(c)) return engine::Handle<Component>(const_cast<Component*>(c));
            throw ScenarioError(t + " has no component that " + member + " takes (it has " + typeList(o) + ")");
        }
        case ArgKind::None: break;
        }
        return {};
    }

    // Calls the operation and keeps what it returned for the `result` subject (none when the call
    // returned nothing or did not finish).
    void call(const std::vector<Token>& a) {
        const std::string& member = a[1].text;
        const auto dot = member.find('.');
        Component& c = component(object(a[0].text), member.substr(0, dot), a[0].text);
        // The operation is looked up on the type named in the script, not on the component's
        // actual type, which may be derived from it. The pointer is not null here, because
        // component() has already thrown for an unknown name.
        const engine::TypeInfo* type = engine::TypeRegistry::global().find(member.substr(0, dot));
        const engine::OperationInfo* op = type->findOperation(member.substr(dot + 1));
        if (!op) throw ScenarioError(type->name + " has no operation \"" + member.substr(dot + 1) + "\"");
        // Cleared before the call because the assignment happens only once the operation has
        // returned. Otherwise the `result` subject would still show the value of an earlier call.
        result_ = {};
        if (op->arg2 == engine::ArgKind::None) {
            if (a.size() > 3) throw ScenarioError(member + " takes one argument at most");
            // The argument is converted outside the guard, so a bad word in the script raises its
            // error directly and stops the file. Only the operation and the reading of its result
            // run inside the guard.
            const engine::Value arg = argument(op->arg, *op, member, a.size() > 2 ? &a[2] : nullptr);
            world_.guard(&c, "scenario call " + op->name, [&] { result_ = readValue(op->call(c, arg)); });
            return;
        }
        // Four words are the object, the member and the two arguments. Both arguments are
        // required; there is no default for the second.
        if (a.size() != 4)
            throw ScenarioError(member + " needs two arguments (" + engine::argKindName(op->arg) + ", " +
                                engine::argKindName(op->arg2) + ")");
        const engine::Value first = argument(op->arg, *op, member, &a[2]);
        const engine::Value second = argument(op->arg2, *op, member, &a[3]);
        world_.guard(&c, "scenario call " + op->name, [&] { result_ = readValue(op->callWithTwo(c, first, second)); });
    }

    void set(const std::vector<Token>& a) {
        const FieldSlot slot = field(a[0].text, a[1].text);
        // A string field takes the word as it is; any other field reads it as JSON when it is JSON
        // (3, [1,2], {"a":1}, "Name") and as a string otherwise (an enum value, an id, an asset name).
        engine::SceneJson value = engine::SceneJson(a[2].text);
        // In a string field the word 3 stays the text "3", while in a number field it becomes the
        // number 3. The raw form is parsed so that quotes written in the script still count as
        // JSON quotes.
        if (slot.type->kind != engine::FieldKind::String) {
            auto parsed = engine::SceneJson::parse(a[2].raw, nullptr, false);
            if (!parsed.is_discarded()) value = std::move(parsed);
        }
        engine::SceneProblems problems;
        // Conversion only checks the value and gives back a function that stores it. A value that
        // does not fit therefore leaves the field unchanged. References are resolved through
        // live_, and the same live_ must be passed when storing, since it holds the objects behind
        // the numbers.
        const engine::FieldAssign assign =
            engine::convertValue(*slot.type, value, engine::ScenePlace{where(), a[1].text}, "", live_, problems);
        if (!assign) {
            // The problem line already carries FILE:LINE; drop the prefix the caller adds.
            throw ScenarioError(problems.lines().front().substr(where().size() + 2));
        }
        assign(live_, slot.address);
    }

    // Moves an object to a world position (and yaw), as if it had been carried there: triggers notice
    // the move in the next physics step.
    void place(const std::vector<Token>& a) {
        SceneObject& o = object(a[0].text);
        const auto v = engine::SceneJson::parse(a[1].raw, nullptr, false);
        // The number is written out and read again by scenarioNumber, so the same float limits
        // apply as elsewhere in a script. It must be called only after the array and size tests
        // below, since indexing is valid only then.
        const auto part = [&v](std::size_t i) { return v[i].is_number() ? scenarioNumber(v[i].dump()) : std::nullopt; };
        if (!v.is_array() || v.size() != 3 || !part(0) || !part(1) || !part(2))
            throw ScenarioError("expected a position [X,Y,Z] of numbers that a float holds, not " + a[1].raw);
        // The position is set before the yaw is read, so a yaw that is no number stops the run
        // with the object already moved.
        o.transform().setPosition(
            {static_cast<float>(*part(0)), static_cast<float>(*part(1)), static_cast<float>(*part(2))});
        // A given yaw replaces the whole world rotation, with pitch and roll set to 0. Without one
        // the rotation is left as it was.
        if (a.size() == 3) o.transform().setEulerAngles({0, floatOf(a[2]), 0});
    }

    // The name is either "event" or "Component.event". The first fitting event is raised and the
    // search ends, so a second component with an event of the same name is not reached by the
    // short form.
    void event(const std::string& path, const std::string& name) {
        SceneObject& o = object(path);
        const auto dot = name.find('.');
        const std::string fieldName = dot == std::string::npos ? name : name.substr(dot + 1);
        for (const Component* c : liveComponents(o)) {
            // The type name must match exactly here, whereas component() also accepts the name of
            // a base type.
            if (dot != std::string::npos && c->typeName() != name.substr(0, dot)) continue;
            const engine::FieldInfo* f = c->type().findField(fieldName);
            // A component without such an event is passed over, not reported, because a later one
            // on the same object may have it.
            if (!f || f->type.kind != engine::FieldKind::Event || !c->type().self) continue;
            auto* self = c->type().self(const_cast<Component*>(c));
            static_cast<const engine::SceneEvent*>(f->address(self))->raise(world_);
            return;
        }
        throw ScenarioError(path + " has no scene event \"" + name + "\" (it has " + typeList(o) + ")");
    }

    // Gives the current value of a subject that has a single one. List subjects and the preference
    // list fall through to an empty reading; print() and evaluate() deal with lists before they
    // get here, and print() does so for preferences too.
    Reading read(const Subject& s) {
        switch (s.kind) {
        case SubjectKind::Field: {
            const FieldSlot slot = field(s.path, s.member);
            return readField(*slot.type, slot.address);
        }
        case SubjectKind::Active: return Reading::ofBool(object(s.path).activeInHierarchy());
        case SubjectKind::Text: return Reading::ofText(control<engine::Text>(s.path, "Text").text);
        case SubjectKind::Fill: return Reading::ofFloat(control<engine::Image>(s.path, "Image").fillAmount());
        case SubjectKind::Slider: return Reading::ofFloat(control<engine::Slider>(s.path, "Slider").value());
        case SubjectKind::Position:
        case SubjectKind::Rotation:
        case SubjectKind::Scale:
        case SubjectKind::LocalPosition:
        case SubjectKind::LocalRotation:
        case SubjectKind::LocalScale: return readTransform(s.kind, object(s.path));
        case SubjectKind::Enabled: return Reading::ofBool(component(object(s.path), s.member, s.path).enabled());
        case SubjectKind::Material: return readMaterial(world_.assets(), s.path, s.member);
        case SubjectKind::Timeline:
            return readTimeline(control<engine::TimelinePlayer>(s.path, "TimelinePlayer"), s.member == "time");
        case SubjectKind::Result: return result_;
        case SubjectKind::Pref: return pref(s.key);
        case SubjectKind::Scene: return Reading::ofText(world_.activeSceneName());
        case SubjectKind::TimeScale: return Reading::ofFloat(world_.time().timeScale);
        // Narrowed to float so that the time prints in the short float form, while the frame count
        // stays a plain number.
        case SubjectKind::Time: return Reading::ofFloat(static_cast<float>(world_.time().time));
        case SubjectKind::Frame: return Reading::ofNumber(static_cast<double>(world_.time().frameCount));
        case SubjectKind::Quit: return Reading::ofBool(world_.device().quitRequested());
        case SubjectKind::Ad: {
            const engine::sdk::AdOverlay* shown = engine::sdk::adOverlayOnScreen(world_);
            // With no ad on screen the reading is the text "none", not an empty reading, so it can
            // be compared like a title.
            return Reading::ofText(shown ? shown->title : "none");
        }
        case SubjectKind::Prefs:
        case SubjectKind::Log:
        case SubjectKind::Analytics:
        case SubjectKind::Urls:
        case SubjectKind::Sounds: break;
        }
        return {};
    }

    // Searches the stored entries for the key, so the type comes from the store and not from the
    // script. An unknown key gives an empty reading, shown as none.
    Reading pref(const std::string& key) {
        for (const auto& e : world_.prefs().entries()) {
            if (e.key != key) continue;
            switch (e.type) {
            case engine::PreferenceStore::Type::Int: {
                // Only an edited store holds more than 32 bits; the game reads such a value as absent.
                const auto n = scenarioInt(e.value);
                if (!n) throw ScenarioError("pref " + key + " holds " + e.value + ", which is not a 32-bit int");
                return Reading::ofNumber(*n);
            }
            case engine::PreferenceStore::Type::Float: return Reading::ofFloat(world_.prefs().getFloat(key));
            case engine::PreferenceStore::Type::String: return Reading::ofText(e.value);
            }
        }
        return {};
    }

    // The entries of a list subject since its last check, and how to mark the first `n` of them seen.
    struct PendingList {
        std::vector<std::string> entries;
        // Takes a count from the front of entries. It is separate from the reading so that a
        // caller can look several times and mark only once.
        std::function<void(std::size_t n)> consume;
    };

    // Collects the entries without moving any mark; the mark moves when consume is called. The
    // entries are copies, so later frames do not change them.
    PendingList pendingList(const Subject& s) {
        if (s.kind == SubjectKind::Sounds) {
            const auto& source = control<engine::AudioSource>(s.path, "AudioSource");
            const engine::HandleId id = source.handleId();
            // A source seen for the first time starts at 0. The reference stays valid when other
            // sources are added, because a std::map does not move its elements, and the consume
            // function below depends on that.
            std::uint64_t& seen = soundsSeen_[{id.slot, id.generation}];
            const auto sounds = soundsAfter(source, seen);
            PendingList pending;
            for (const SoundEntry& e : sounds) pending.entries.push_back(e.text);
            // The mark is the number of the last consumed sound, not a position in the list. With
            // n = 2 it becomes the number of the second entry, and n = 0 leaves it alone.
            pending.consume = [&seen, sounds](std::size_t n) {
                if (n > 0) seen = sounds[n - 1].number;
            };
            return pending;
        }
        std::vector<std::string> all;
        std::size_t* seen = nullptr;
        if (s.kind == SubjectKind::Log) {
            // The level becomes part of the text, so a check can look for "error: " together with
            // the message. Lines of other levels get no prefix.
            for (const engine::LogLine& l : log_->lines())
                all.push_back((l.level == engine::LogLevel::Error     ? "error: "
                               : l.level == engine::LogLevel::Warning ? "warning: "
                                                                      : "") +
                              l.text);
            seen = &logSeen_;
        } else if (s.kind == SubjectKind::Analytics) {
            all = world_.analytics().events();
            seen = &analyticsSeen_;
        } else {
            all = world_.device().openedUrls();
            seen = &urlsSeen_;
        }
        // The mark is a count of entries already seen: with 3 seen out of 5, the last two are
        // pending, and consuming one sets the mark to 4. The minimum keeps the start inside the
        // list if it has become shorter than the mark.
        const std::size_t from = std::min(*seen, all.size());
        return {std::vector<std::string>(all.begin() + static_cast<long>(from), all.end()),
                [seen, from](std::size_t n) { *seen = from + n; }};
    }

    // Printing a list subject also consumes what it prints, so a later check of that list sees
    // only entries added afterwards. Printing other subjects changes nothing.
    void print(const Subject& s) {
        if (isListSubject(s.kind)) {
            const PendingList pending = pendingList(s);
            if (pending.entries.empty()) out_ << s.text << ": none\n";
            for (const std::string& e : pending.entries) out_ << s.text << ": " << e << "\n";
            pending.consume(pending.entries.size());
            return;
        }
        if (s.kind == SubjectKind::Prefs) {
            const auto entries = world_.prefs().entries();
            if (entries.empty()) out_ << "prefs: none\n";
            for (const auto& e : entries)
                out_ << "pref " << e.key << " = " << pref(e.key).shown << " ("
                     << engine::PreferenceStore::typeName(e.type) << ")\n";
            return;
        }
        const Reading r = read(s);
        out_ << s.text << " = " << r.shown << "\n";
    }

    // The expectation as written: "SUBJECT OP VALUE [within TOL]".
    static std::string condition(const Command& c) {
        // Built from the words of the script, including the tolerance as it was typed, so the
        // report can be matched to the line.
        std::string wanted = c.subject.text + " " + compareText(c.compare) + " " + shownToken(c.expected);
        if (c.tolerance) wanted += " within " + c.toleranceText;
        return wanted;
    }

    struct Outcome {
        bool holds = false;
        std::string got;
        // Callable for other subjects too, where it does nothing, so callers need not ask what
        // kind of subject they have.
        std::function<void()> consume;  // a list check marks what it looked at as seen
    };

    // Reads the subject once and compares it without marking anything as seen. That lets
    // waitUntil() evaluate repeatedly and lets the caller decide when the entries are used up.
    Outcome evaluate(const Command& c) {
        if (isListSubject(c.subject.kind)) {
            PendingList pending = pendingList(c.subject);
            const ListCheck check = checkList(pending.entries, c.compare, c.expected.text);
            return {check.holds, check.got, [consume = std::move(pending.consume), n = check.consumed] { consume(n); }};
        }
        const Reading r = read(c.subject);
        return {holds(r, c.compare, c.expected, c.tolerance), r.shown, [] {}};
    }

    // The counters belong to the runner, so the totals go on across files. A failure is only
    // counted here, and the next command still runs.
    void report(bool ok, const std::string& wanted, const std::string& got) {
        if (ok) {
            ++passed_;
            out_ << "PASS " << where() << ": " << wanted << "\n";
        } else {
            ++failed_;
            out_ << "FAIL " << where() << ": expected " << wanted << ", got " << got << "\n";
        }
    }

    void expect(const Command& c) {
        const Outcome outcome = evaluate(c);
        // Called for failed checks as well: how many entries a failure uses up is already decided
        // in the outcome, so no test is needed here.
        outcome.consume();
        report(outcome.holds, condition(c), outcome.got);
    }

    // Checks the condition, then again after each frame, until it holds or the frames of the wait
    // have run; a failure shows the condition's last value.
    void waitUntil(const Command& c) {
        // The wait is turned into a fixed number of frames up front, so its length depends on game
        // time and not on how fast the machine runs.
        const long long frames = world_.framesCovering(c.waitSeconds);
        if (frames > INT_MAX)
            throw ScenarioError("wait until ... within " + c.waitText + " s would run more than " +
                                std::to_string(INT_MAX) + " frames at the frame step");
        // The first check comes before any frame, so a condition that already holds passes after 0
        // frames. With 3 frames allowed there are at most 3 steps and 4 checks.
        Outcome outcome = evaluate(c);
        long long run = 0;
        for (; !outcome.holds && run < frames; ++run) {
            world_.step();
            // The earlier outcome is dropped without being consumed, so each new check of a list
            // looks again at all entries since the last finished check, including those from
            // before the wait.
            outcome = evaluate(c);
        }
        // Only the final outcome marks entries as seen. Doing this inside the loop would hide
        // entries from the next frame's check.
        outcome.consume();
        const std::string wanted = condition(c) + " within " + c.waitText + " s";
        report(outcome.holds,
               outcome.holds ? wanted + " (after " + std::to_string(run) + (run == 1 ? " frame)" : " frames)") : wanted,
               outcome.got);
    }

    World& world_;
    // Held by reference, like the streams and counters around it, so the string passed in must
    // outlive the session.
    const std::string& file_;
    std::ostream& out_;
    int& passed_;
    int& failed_;
    LiveObjects live_;
    std::shared_ptr<engine::CaptureSink> log_;
    int line_ = 0;
    // These three marks count entries from the start of their lists. They live in the session, so
    // each scenario file begins with nothing seen.
    std::size_t logSeen_ = 0;
    std::size_t analyticsSeen_ = 0;
    std::size_t urlsSeen_ = 0;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint64_t> soundsSeen_;  // by source handle
    Reading result_;                                                               // of the last call
};

}  // namespace

ScenarioRunner::ScenarioRunner(WorldFactory makeWorld, std::ostream& out)
    : makeWorld_(std::move(makeWorld)), out_(out) {}

// All parse errors are printed and none of the commands run, so a script with a mistake near its
// end does not run halfway. Such a file counts as an input problem, not as a failed check.
void ScenarioRunner::run(const std::string& file, const std::string& text) {
    const Script script = parseScript(file, text);
    for (const std::string& e : script.errors) out_ << e << "\n";
    if (!script.errors.empty()) {
        inputProblem_ = true;
        return;
    }
    // The log is created before the world and handed to the factory, so that messages from the
    // world's own setup are captured too.
    const auto log = std::make_shared<engine::CaptureSink>();
    std::unique_ptr<World> world;
    try {
        world = makeWorld_(log);
    } catch (const std::exception& e) {
        out_ << file << ": the world could not be set up:\n" << e.what() << "\n";
        inputProblem_ = true;
        return;
    }
    // Declared after the world so that it is destroyed first, as it holds references into the
    // world.
    Session session(*world, log, file, out_, passed_, failed_);
    // The first exception ends this file: later commands, the scan for internal errors and the
    // after-run hook are all skipped. Checks that were counted before it stay in the totals.
    for (const Command& c : script.commands) {
        try {
            session.execute(c);
        } catch (const std::exception& e) {  // a ScenarioError, or a fault of the game that the line reached
            out_ << file << ":" << c.line << ": " << e.what() << "\n";
            inputProblem_ = true;
            return;
        }
    }
    reportInternalErrors(file, *log);
    // The hook is optional and runs while the world still exists, since the world is destroyed
    // when this function returns.
    if (afterRun_) afterRun_(*world);
}

// The game logs an engine fault and goes on, as the shipped game must; a scenario that met one
// fails, whatever its own checks said.
void ScenarioRunner::reportInternalErrors(const std::string& file, const engine::CaptureSink& log) {
    for (const engine::LogLine& line : log.lines()) {
        // Compares the start of the bare log text, without the level prefix that list checks see.
        // Each matching line adds one failure, so several faults in one file raise the total by
        // more than one.
        if (line.text.starts_with("internal error")) {
            ++failed_;
            out_ << "FAIL " << file << ": " << line.text << "\n";
        }
    }
}

void ScenarioRunner::runFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A directory is turned away here with its own message, while a path that does not exist goes
    // on to the open below and is reported there. The error code forms are used so that a file
    // system error does not throw.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        out_ << file.string() << ": not a scenario file (not a regular file)\n";
        inputProblem_ = true;
        return;
    }
    // Binary mode hands the bytes to the parser unchanged, with no line ending conversion by the
    // platform.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out_ << file.string() << ": cannot read the scenario file\n";
        inputProblem_ = true;
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    run(file.string(), text.str());
}

// An input problem outranks failed checks: a run with 3 failures and one unreadable file gives 2,
// not 1. The result covers all files run so far, so it is meant to be asked for after the last
// one.
int ScenarioRunner::exitCode() const { return inputProblem_ ? 2 : failed_ > 0 ? 1 : 0; }

// Prints totals over all files run so far. Files that stopped on an input problem are not counted
// as failed here; they show up in the exit code.
void ScenarioRunner::printSummary() { out_ << passed_ << " passed, " << failed_ << " failed\n"; }

}  // namespace app
