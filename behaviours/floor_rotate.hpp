#pragma once
// A floor turned with the keyboard: while A is held its yaw (about the world's up axis) falls by
// `rotateSpeed` degrees per second, else while D is held it rises. A held A wins over a held D.
#include "engine/runtime/component.hpp"

class FloorRotate : public engine::Component {
public:
    float rotateSpeed = 0;  // degrees per second

    void onUpdate() override;
};

// Registers FloorRotate with its scene field.
void registerFloorRotateTypes();
