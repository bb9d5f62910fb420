#pragma once
// The bot's eyes: what a player of the game sees on the screen and in the street, read from the
// world's UI and render models. Buttons are known by their labels, the on-screen pedals and the
// joystick by what they are, the way ahead by the path line on the road and the minimap, goals by
// the glowing effects and marker rings that stand where the player is to go, and the rings where the
// car is to stop.
//
// A control counts as seen while its object is active, its component enabled and its rectangle on
// the screen at least a few canvas units across (a panel shrunk to nothing hides its controls). The
// controls, marks and cameras of a scene are gathered by rescan(): after a scene load, and now and
// then for things made since; each question then looks at what was gathered as it is now. The
// camera the screen shows is picked at a rescan and again as soon as it is switched off.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/parking.hpp"
#include "engine/base/math.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/kits/touch/touch_controls.hpp"
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/kits/vehicle/pedal_button.hpp"
#include "engine/media/render.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {
class World;
}

namespace autoplay {

// What the minimap shows: the player at its centre, the highlighted target and the route to it.
struct MapSight {
    std::optional<engine::Vec3> target;
    std::vector<engine::Vec3> route;
};

class Screen {
public:
    explicit Screen(engine::World& world) : world_(world) {}

    void rescan();
    // Looks again at which body the camera follows; once a frame, before the questions below.
    void look();

    // The pressable button whose label reads `label` (letter case and outer spaces aside).
    engine::Button* button(std::string_view label) const;
    // The whole numbers shown on the panel that holds `button`, top of the panel's list first.
    std::vector<long long> panelNumbers(const engine::Button& button) const;

    const engine::TouchJoystick* joystick() const;
    const engine::PedalButton* pedal(engine::PedalKind kind) const;

    // The body the camera follows: the car while driving, the character on foot; none in a
    // cut-scene's view.
    const engine::SceneObject* me() const { return me_.get(); }
    // Which way the camera looks, on the ground (none without a camera).
    std::optional<engine::Vec3> viewForward() const;

    // The shown path line nearest to `near`, as its points.
    std::optional<std::vector<engine::Vec3>> pathLine(engine::Vec3 near) const;
    std::optional<MapSight> minimap() const;
    // The places of the glowing effects and marker rings now shown, except those on `me`.
    std::vector<engine::Vec3> goalMarks() const;
    // The places of the rings now shown where the car is to stop (a passenger's spot, a petrol bay).
    std::vector<engine::Vec3> stopMarks() const;
    // The car standing nearest to `point` within `radius` metres.
    const engine::CarController* carNear(engine::Vec3 point, float radius) const;
    // The painted target bays now shown.
    std::vector<BaySight> parkingBays() const;

private:
    const engine::Camera* camera();

    engine::World& world_;
    engine::Handle<engine::Camera> camera_;
    engine::ObjectRef me_;
    std::vector<engine::Handle<engine::Button>> buttons_;
    std::vector<engine::Handle<engine::PedalButton>> pedals_;
    std::vector<engine::Handle<engine::TouchJoystick>> joysticks_;
    std::vector<engine::Handle<engine::LineRenderer>> lines_;
    std::vector<engine::Handle<engine::MinimapRenderer>> minimaps_;
    std::vector<engine::Handle<engine::ParticleEffect>> glows_;
    std::vector<engine::Handle<engine::MeshRenderer>> rings_;
    std::vector<engine::Handle<engine::CarController>> cars_;
};

}  // namespace autoplay
