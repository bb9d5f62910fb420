/*
 * Turns `Car` from the world's touches while `Clicked` is set; `OnDown` and `OnUP` only change
 * that flag, and the per-frame update does the turning.
 */
#include "behaviours/activate_object.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

void ActivateObject::onUpdate() {
    const engine::Input& input = world().input();
    // A second finger only pauses the turning, since this return leaves `Clicked` as it was.
    if (!Clicked || input.touchCount() != 1) return;
    const engine::Touch& touch = input.touches().front();
    if (touch.phase == engine::TouchPhase::Moved && Car)
        Car->transform().rotate({0, touch.delta.x * Speed * world().time().deltaTime, 0});
    // Ends the press here as well, so it does not depend on `OnUP` being called.
    if (touch.phase == engine::TouchPhase::Ended) Clicked = false;
}

void ActivateObject::OnDown() { Clicked = true; }

void ActivateObject::OnUP() { Clicked = false; }

void registerActivateObjectTypes() {
    engine::registerComponent<ActivateObject>("ActivateObject")
        .field("Car", &ActivateObject::Car)
        .field("Speed", &ActivateObject::Speed)
        .field("Clicked", &ActivateObject::Clicked)
        .op("OnDown", &ActivateObject::OnDown)
        .op("OnUP", &ActivateObject::OnUP);
}
