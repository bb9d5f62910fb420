/*
 * Turns a play session into a text scenario. Each world step only raises a counter, and each input
 * goes through write(), which first puts out the counted frames as an advance line, so inputs keep
 * their distance in frames. Objects are written as name paths, and a path is used as a command or
 * check only if looking it up in the world leads back to the same object. finish() writes the
 * remaining frames and then the expected end positions.
 */
#include "app/input_recorder.hpp"

#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/frontend/render_world.hpp"
#include "engine/media/ui.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/runtime/world.hpp"

namespace app {

namespace {

// The object's path of names from its root.
std::string namePath(const engine::SceneObject& object) {
    std::string path = object.name();
    for (const engine::SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// The path as a scenario word: quoted when it holds a space.
std::string pathOf(const engine::SceneObject& object) {
    const std::string path = namePath(object);
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// Whether the path names the object itself (not an earlier one of the same names).
bool pathFinds(const engine::World& world, const engine::SceneObject& object) {
    // Siblings may share a name, so the lookup can return another object than the one the path was
    // built from.
    return world.find(namePath(object)) == &object;
}

// Nine significant digits are enough for a float to read back as exactly the same value; 0.1f is
// written as 0.100000001.
std::string number(float value) {
    std::ostringstream s;
    s << std::setprecision(9) << value;
    return s.str();
}

}  // namespace

InputRecorder::InputRecorder(const engine::World& world, std::ostream& out) : world_(world), out_(out) {}

void InputRecorder::started() {
    out_ << "# Recorded by citydrive play --record: the player's inputs, frame by frame at the fixed step.\n"
         << "load " << world_.activeSceneName() << "\n";
}

// With no frames pending nothing is written, so two inputs within one frame stand on adjacent
// lines and replay without a step between them.
void InputRecorder::flushFrames() {
    if (pendingFrames_ > 0) out_ << "advance " << pendingFrames_ << " frames\n";
    pendingFrames_ = 0;
}

void InputRecorder::write(const std::string& line) {
    flushFrames();
    out_ << line << "\n";
    // Flushed at every line so that the input just written is not left in the stream's buffer if
    // the program dies.
    out_.flush();
}

void InputRecorder::key(const std::string& name, bool down) {
    write(std::string("key ") + (down ? "down " : "up ") + name);
}

void InputRecorder::touch(TouchPhase phase, int finger, engine::Vec2 at) {
    const std::string id = std::to_string(finger);
    if (phase == TouchPhase::Up)
        write("touch up " + id);
    else
        write(std::string("touch ") + (phase == TouchPhase::Down ? "down " : "move ") + id + " " + number(at.x) + " " +
              number(at.y));
}

void InputRecorder::press(const engine::Button& button) {
    if (pathFinds(world_, button.object()))
        write("press " + pathOf(button.object()));
    else  // an object whose names lead to an earlier one first; the replay would press the wrong button
        write("# a click on a button no path names alone: " + pathOf(button.object()));
}

void InputRecorder::appPaused(bool paused) { write(paused ? "app pause" : "app resume"); }

void InputRecorder::finish() {
    flushFrames();
    out_ << "# Where every moving thing ended up.\n";
    for (const engine::RigidBody* body : frontend::shownComponents<engine::RigidBody>(world_)) {
        const engine::SceneObject& o = body->object();
        // Left out because the check would measure whichever object the path finds first, not this
        // one.
        if (!pathFinds(world_, o)) continue;
        const engine::Vec3 p = o.transform().position();
        out_ << "expect position " << pathOf(o) << " == [" << number(p.x) << "," << number(p.y) << "," << number(p.z)
             << "] within 0.001\n";
    }
    out_.flush();
}

}  // namespace app
