/*
 * Turns its own object's yaw from two held keys, scaled by frame time.
 */
#include "behaviours/floor_rotate.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

void FloorRotate::onUpdate() {
    const engine::Input& input = world().input();
    float turn = 0;
    if (input.keyHeld("a"))
        turn = -1;
    else if (input.keyHeld("d"))
        turn = 1;
    if (turn == 0) return;
    engine::Vec3 angles = transform().eulerAngles();
    // At a `rotateSpeed` of 90, a 0.02 s frame with A held changes the yaw by -1.8 degrees.
    angles.y += turn * rotateSpeed * world().time().deltaTime;
    transform().setEulerAngles(angles);
}

void registerFloorRotateTypes() {
    engine::registerComponent<FloorRotate>("FloorRotate").field("rotateSpeed", &FloorRotate::rotateSpeed);
}
