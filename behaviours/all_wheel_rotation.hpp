#pragma once
// Wheels spun for a while after the component is enabled: it waits `StartDelayTime`, sets
// `Stopcheck`, schedules `StopTimerActive` after `StopTimer` and starts two per-frame steps, one for
// each side, that turn every wheel by its side's rate (degrees per second about the wheel's own
// axes) times the frame time until `Stopcheck` clears. Every enabling starts this again; the steps
// are routines, so deactivating the object ends them, and nothing else stops them early.
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class AllWheelRotation : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    std::vector<engine::ObjectRef> RightWheels;
    std::vector<engine::ObjectRef> LeftWheels;
    engine::Vec3 RightWheelRotation;  // degrees per second about each wheel's own axes
    engine::Vec3 LeftWheelRotation;
    bool Stopcheck = false;        // the wheels are spinning
    float StartDelayTime = 0.01f;  // seconds
    float StopTimer = 0;           // seconds the wheels spin

    // ---- Events ------------------------------------------------------------------------------------
    void onEnabled() override;

    // ---- Operations --------------------------------------------------------------------------------
    void StopTimerActive();  // clears Stopcheck: the spinning ends at the next frame

private:
    engine::Routine StartSpinning();
    engine::Routine Spin(std::vector<engine::ObjectRef> wheels, engine::Vec3 degreesPerSecond);
};

// Registers AllWheelRotation with its scene fields and operations.
void registerAllWheelRotationTypes();
