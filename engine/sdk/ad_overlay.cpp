/*
 * Puts a full-screen ad or form on screen as a small tree of UI objects and plays it against real
 * time. showAdOverlay builds the tree and ties its two buttons to the component by reflection;
 * onUpdate then advances the clock, presses the close button for the simulated user and rewrites
 * the countdown. A run-out length, a close press and the object's destruction meet in finish,
 * where done_ lets the first of them report and ignores the rest.
 */
#include "engine/sdk/ad_overlay.hpp"

#include <cmath>
#include <utility>

#include "engine/media/ui.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace engine::sdk {

namespace {

constexpr int kSortingOrder = 30000;  // above every canvas of the game
constexpr Vec2 kScreen{1920, 1080};

// Using one point for both anchor and pivot measures the offset between matching corners: the
// 120-wide close control, at {1, 1} with -40, spans x 1760 to 1880 of the 1920-wide panel.
UIRect& rectOn(SceneObject& object, Vec2 anchor, Vec2 size, Vec2 offset = {}) {
    UIRect& rect = object.addComponent<UIRect>();
    rect.anchor = anchor;
    rect.pivot = anchor;
    rect.size = size;
    rect.anchoredPosition = offset;
    return rect;
}

}  // namespace

void registerSdkTypes() {
    // showAdOverlay looks up "Close" and "Click" by these names, so a rename has to be made in
    // both places.
    registerComponent<AdOverlay>("AdOverlay")
        .field("title", &AdOverlay::title)
        .field("length", &AdOverlay::length)
        .field("closeAfter", &AdOverlay::closeAfter)
        .field("elapsed", &AdOverlay::elapsed)
        .op("Close", &AdOverlay::Close)
        .op("Click", &AdOverlay::Click);
}

void AdOverlay::onUpdate() {
    if (done_) return;
    elapsed += world().time().realDeltaTime;
    // Tested before the length, so when both fall due in one frame the ad counts as closed, not
    // watched. userPressed_ holds the simulated user to one press.
    if (!userPressed_ && closeAfter >= 0 && elapsed >= closeAfter - kDueTolerance) {
        userPressed_ = true;
        if (Button* close = closeButton.get()) close->click();
        if (done_) return;
    }
    if (length > 0 && elapsed >= length - kDueTolerance) {
        finish(true);
        return;
    }
    showCountdown();
}

void AdOverlay::onDestroyed() {
    // An overlay that goes without ending (the world ends) reports a close, so no ad stays "on screen".
    finish(false);
}

void AdOverlay::Close() { finish(false); }

void AdOverlay::Click() {
    if (!done_ && clicked) clicked();
}

void AdOverlay::finish(bool watched) {
    if (done_) return;
    // Set before the report, so a handler that closes or destroys the overlay comes back here to
    // no effect.
    done_ = true;
    if (auto report = std::exchange(finished, nullptr)) report(watched);
    if (!object().destroyed()) world().destroy(object());
}

void AdOverlay::showCountdown() {
    Text* text = countdown.get();
    if (!text) return;
    // With length 5 and 0.99999 s elapsed, 4.00001 remain; taking off 1e-4 first makes this show 4
    // rather than 5.
    text->text =
        length > 0 ? title + "\n" + std::to_string(static_cast<int>(std::ceil(length - elapsed - 1e-4f))) : title;
}

AdOverlay& showAdOverlay(World& world, std::string title, float length, float closeAfter,
                         std::function<void(bool watched)> finished) {
    // The lookup of "AdOverlay" further down relies on this registration.
    registerSdkTypes();
    SceneObject& root = world.createObject(AdOverlay::kObjectName);
    world.keepAcrossLoads(root);
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.referenceResolution = kScreen;
    canvas.sortingOrder = kSortingOrder;

    SceneObject& panel = world.createObject("Panel", &root);
    rectOn(panel, {0.5f, 0.5f}, kScreen);
    panel.addComponent<Image>().color = Color{0.05f, 0.05f, 0.08f, 0.94f};

    SceneObject& countdown = world.createObject("Countdown", &panel);
    rectOn(countdown, {0.5f, 0.5f}, {1200, 300});
    Text& text = countdown.addComponent<Text>();
    text.color = Color{1, 1, 1, 1};
    text.fontSize = 64;
    Button& content = countdown.addComponent<Button>();

    SceneObject& close = world.createObject("Close", &panel);
    rectOn(close, {1, 1}, {120, 120}, {-40, -40});
    close.addComponent<Image>().color = Color{0.85f, 0.85f, 0.85f, 1};
    Button& button = close.addComponent<Button>();
    SceneObject& label = world.createObject("Label", &close);
    rectOn(label, {0.5f, 0.5f}, {120, 120});
    Text& x = label.addComponent<Text>();
    x.text = "X";
    x.fontSize = 64;

    AdOverlay& overlay = root.addComponent<AdOverlay>();
    overlay.title = std::move(title);
    overlay.length = length;
    overlay.closeAfter = closeAfter;
    overlay.finished = std::move(finished);
    overlay.countdown = &text;
    overlay.closeButton = &button;
    const TypeInfo* type = TypeRegistry::global().find("AdOverlay");
    button.onClick.bindings.push_back(
        Binding{Handle<Component>(&overlay), type->findOperation("Close"), {}, "FullScreenAd [AdOverlay].Close"});
    content.onClick.bindings.push_back(
        Binding{Handle<Component>(&overlay), type->findOperation("Click"), {}, "FullScreenAd [AdOverlay].Click"});
    overlay.showCountdown();
    return overlay;
}

AdOverlay* adOverlayOnScreen(const World& world) {
    AdOverlay* shown = nullptr;
    // Later roots overwrite earlier ones. Only roots are examined, which is where showAdOverlay
    // puts the component.
    for (SceneObject* root : world.roots())
        if (AdOverlay* overlay = root->getComponent<AdOverlay>(); overlay && !overlay->destroyed()) shown = overlay;
    return shown;
}

}  // namespace engine::sdk
