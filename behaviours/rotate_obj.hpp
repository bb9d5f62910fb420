#pragma once
// Turns its object every frame by `Rotate` degrees about the object's own axes. The amount is per
// frame, not per second, so the prop turns faster at higher frame rates.
#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"

class RotateObj : public engine::Component {
public:
    engine::Vec3 Rotate;  // degrees per frame

    void onUpdate() override;
};

// Registers RotateObj with its scene field.
void registerRotateObjTypes();
