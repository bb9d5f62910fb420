/*
 * Splits a drag in two: OnDown and OnUP only switch `Clicked`, and onUpdate polls the touch list
 * each frame while that flag is set and does the turning. The registration at the end exposes the
 * three fields and both operations by name, which is how a scene sets and binds them.
 */
#include "missions/touch_area.hpp"

#include <sstream>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/input.hpp"

namespace {

std::string describe(const engine::Vec3& euler) {
    std::ostringstream text;
    text << "(" << euler.x << ", " << euler.y << ", " << euler.z << ")";
    return text.str();
}

}  // namespace

// ---- Events -------------------------------------------------------------------------------------------

void TouchArea::onUpdate() {
    const engine::Input& input = world().input();
    // The count test also guards the front() below, which needs at least one touch.
    if (!Clicked || input.touchCount() != 1) return;
    const engine::Touch& touch = input.touches().front();
    world().log().info("Enter Car ");
    if (touch.phase == engine::TouchPhase::Moved) {
        engine::Transform& car = Car->transform();
        // With Speed 1, a move of 30 pixels in a frame of 0.02 s turns the car by -0.6 degrees.
        car.rotate({0, -Speed * touch.delta.x * world().time().deltaTime, 0});
        world().log().info("Car " + describe(car.localEulerAngles()));
    }
    if (touch.phase == engine::TouchPhase::Ended) Clicked = false;
}

// ---- Operations ---------------------------------------------------------------------------------------

void TouchArea::OnDown() { Clicked = true; }

void TouchArea::OnUP() { Clicked = false; }

// ---- Registration -------------------------------------------------------------------------------------

void registerTouchAreaTypes() {
    engine::registerComponent<TouchArea>("TouchArea")
        .field("Car", &TouchArea::Car)
        .field("Speed", &TouchArea::Speed)
        .field("Clicked", &TouchArea::Clicked)
        .op("OnDown", &TouchArea::OnDown)
        .op("OnUP", &TouchArea::OnUP);
}
