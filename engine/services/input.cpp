/*
 * Turns finger and key events into lists of touches and held keys that the game reads during a
 * frame. Events edit the lists at once, except a release that would hide a press from the current
 * frame: it is parked, in pendingEnds_ for a touch or as a flag on the key, until endFrame()
 * applies it.
 */
#include "engine/services/input.hpp"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

std::string lowerCase(std::string_view name) {
    std::string out(name);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool finished(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

template <class Keys>
auto* findIn(Keys& keys, std::string_view name) {
    const auto it = std::find_if(keys.begin(), keys.end(), [name](const auto& k) { return k.name == name; });
    return it == keys.end() ? nullptr : &*it;
}

}  // namespace

Touch* Input::findTouch(int id) {
    const auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::touchDown(int id, Vec2 position) {
    if (Touch* t = findTouch(id)) {
        if (!finished(*t)) {
            // The finger is down again, so a release parked earlier in this frame is dropped;
            // otherwise endFrame() would end a touch still held.
            std::erase_if(pendingEnds_, [id](const PendingEnd& p) { return p.id == id; });
            touchMove(id, position);
            return;
        }
        std::erase_if(touches_, [id](const Touch& other) { return other.id == id; });
    }
    touches_.push_back({id, position, {}, TouchPhase::Began});
}

void Input::touchMove(int id, Vec2 position) {
    Touch* t = findTouch(id);
    if (!t || finished(*t) || t->position == position) return;
    // Moves within one frame add up: x going from 10 to 15 and then to 12 gives a delta of 5, then
    // 2.
    t->delta = {t->delta.x + position.x - t->position.x, t->delta.y + position.y - t->position.y};
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchUp(int id) { finish(id, TouchPhase::Ended); }
void Input::touchCancel(int id) { finish(id, TouchPhase::Canceled); }

void Input::finish(int id, TouchPhase phase) {
    Touch* t = findTouch(id);
    if (!t || finished(*t)) return;
    if (t->phase == TouchPhase::Began) {
        // A parked touch still reads as Began, so a second release gets here too; the latest phase
        // replaces the earlier one.
        std::erase_if(pendingEnds_, [id](const PendingEnd& p) { return p.id == id; });
        pendingEnds_.push_back({id, phase});
    } else {
        t->phase = phase;
    }
}

Input::Key* Input::findKey(std::string_view name) { return findIn(keys_, name); }
const Input::Key* Input::findKey(std::string_view name) const { return findIn(keys_, name); }

void Input::keyDown(std::string_view name) {
    const std::string key = lowerCase(name);
    if (Key* k = findKey(key))
        k->releaseAtFrameEnd = false;  // still held (a repeat, or pressed again before the frame ended)
    else
        keys_.push_back({key});
}

void Input::keyUp(std::string_view name) {
    const std::string key = lowerCase(name);
    Key* k = findKey(key);
    if (!k) return;
    if (k->pressedThisFrame)
        k->releaseAtFrameEnd = true;  // let this frame see the press
    else
        std::erase_if(keys_, [&key](const Key& other) { return other.name == key; });
}

bool Input::keyHeld(std::string_view name) const { return findKey(lowerCase(name)) != nullptr; }

bool Input::keyPressedThisFrame(std::string_view name) const {
    const Key* k = findKey(lowerCase(name));
    return k && k->pressedThisFrame;
}

void Input::endFrame() {
    // Finished touches go before the parked ends are applied below; in the opposite order a quick
    // tap would vanish without a frame seeing it end.
    std::erase_if(touches_, finished);
    for (Touch& t : touches_) {
        t.delta = {};
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
    }
    for (const PendingEnd& p : pendingEnds_)
        if (Touch* t = findTouch(p.id)) t->phase = p.phase;
    pendingEnds_.clear();

    std::erase_if(keys_, [](const Key& k) { return k.releaseAtFrameEnd; });
    for (Key& k : keys_) k.pressedThisFrame = false;
}

}  // namespace engine
