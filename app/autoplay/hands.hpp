#pragma once
// The bot's hands: what a player does to the game, fed through the engine's input layer between
// frames. Buttons are pressed as a tap presses them; the car's pedals and steering are held on
// their keys; the walking joystick is held with a finger.
//
// Each frame the bot says what it wants held (hold(), joystick()); settle() then makes it so before
// the next world step: new keys go down, keys no longer wanted come up, and a key whose pedal no
// longer shows pressed (the game took the controls away and gave them back) is let go for one frame
// and pressed again, as a player lifts a finger and presses anew.
#include <optional>
#include <set>
#include <string>

#include "engine/base/math.hpp"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace autoplay {

class Hands {
public:
    explicit Hands(engine::World& world) : world_(world) {}

    // A tap on a shown button; false when the button did not take it.
    bool press(engine::Button& button);

    // Keys to be held from the next frame on; `repress` lists held ones to let go for a frame first.
    void hold(const std::string& key) { wantedKeys_.insert(key); }
    void repress(const std::string& key) { repress_.insert(key); }
    // Whether the key is down now.
    bool holding(const std::string& key) const { return heldKeys_.contains(key); }
    // The joystick finger at this canvas point from the next frame on (none: lifted).
    void joystick(std::optional<engine::Vec2> at) { wantedFinger_ = at; }

    // Applies this frame's wishes to the input layer and starts the next frame's with nothing held.
    void settle();
    // Lets go of everything at once.
    void letGo();

private:
    static constexpr int kFinger = 1;

    engine::World& world_;
    std::set<std::string> heldKeys_;
    std::set<std::string> wantedKeys_;
    std::set<std::string> repress_;
    std::optional<engine::Vec2> finger_;
    std::optional<engine::Vec2> wantedFinger_;
};

}  // namespace autoplay
