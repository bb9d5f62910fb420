#pragma once
// What an SDK stand-in puts on screen for a full-screen ad or a consent form: a canvas over
// everything else with a dark panel, a title with a countdown, and a close control. It is made of
// the UI model (ui.hpp), so the front-end draws it like any other canvas, and a scenario or the
// player presses its close button like any other button.
//
//   FullScreenAd (Canvas, AdOverlay)      survives scene loads while it is up
//     Panel (UIRect, Image)               the whole screen
//       Countdown (UIRect, Text, Button)  "Rewarded ad\n5": the whole seconds left; pressing it is
//                                         a click on the ad (AdOverlay.Click)
//       Close (UIRect, Image, Button)     calls AdOverlay.Close
//         Label (UIRect, Text)            "X"
//
// The overlay counts real time, so it plays on while the game's time scale is 0. It ends once:
// watched when its length has run out, not watched when closed first; then it reports the outcome
// and destroys itself. A length of 0 or less plays until closed. The simulated user's press comes
// from the close button itself, `closeAfter` seconds in (below 0: never).
//
// Main thread only, like every scene object.
#include <functional>
#include <string>

#include "engine/media/ui.hpp"
#include "engine/runtime/component.hpp"

namespace engine {
class World;
}

namespace engine::sdk {

class AdOverlay : public Component {
public:
    // The name of an overlay's root object, which scenarios and tests look for.
    static constexpr const char* kObjectName = "FullScreenAd";

    std::string title;
    float length = 5;
    float closeAfter = -1;
    float elapsed = 0;
    Handle<Text> countdown;
    Handle<Button> closeButton;

    // Called once with whether the ad was watched to its end.
    std::function<void(bool watched)> finished;
    // Called at each click on the ad, while it is up.
    std::function<void()> clicked;

    void onUpdate() override;
    void onDestroyed() override;

    // The close control: ends the overlay, not watched.
    void Close();
    // A click on the ad: reported, and the ad plays on.
    void Click();
    // Writes the title and the whole seconds left into the countdown text.
    void showCountdown();

private:
    void finish(bool watched);
    bool done_ = false;
    bool userPressed_ = false;
};

// Builds an overlay and puts it on screen.
AdOverlay& showAdOverlay(World& world, std::string title, float length, float closeAfter,
                         std::function<void(bool watched)> finished);

// The overlay on screen (the one shown last), if any.
AdOverlay* adOverlayOnScreen(const World& world);

// Registers AdOverlay and the SDK layer's other types.
void registerSdkTypes();

}  // namespace engine::sdk
