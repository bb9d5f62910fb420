/*
 * Spins two sets of wheels for a limited time through a chain of routines. Enabling starts
 * `StartSpinning`, which waits, raises `Stopcheck` and starts one `Spin` for each side. Both loops
 * watch that flag, and the timed `StopTimerActive` lowers it for both.
 */
#include "behaviours/all_wheel_rotation.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

void AllWheelRotation::onEnabled() { startRoutine(StartSpinning()); }

void AllWheelRotation::StopTimerActive() { Stopcheck = false; }

engine::Routine AllWheelRotation::StartSpinning() {
    co_await engine::WaitSeconds{StartDelayTime};
    // Must come before the two starts below, as a loop that finds the flag false ends without
    // turning anything.
    Stopcheck = true;
    invoke("StopTimerActive", StopTimer);
    startRoutine(Spin(RightWheels, RightWheelRotation));
    startRoutine(Spin(LeftWheels, LeftWheelRotation));
}

// The parameters are copies, so changing the wheel lists or rates during a spin has no effect
// until the next start.
engine::Routine AllWheelRotation::Spin(std::vector<engine::ObjectRef> wheels, engine::Vec3 degreesPerSecond) {
    while (Stopcheck) {
        const float dt = world().time().deltaTime;
        // At 360 degrees per second, a frame of 0.02 s turns a wheel 7.2 degrees.
        for (const engine::ObjectRef& wheel : wheels) wheel->transform().rotate(degreesPerSecond * dt);
        co_await engine::NextFrame{};
    }
}

void registerAllWheelRotationTypes() {
    engine::registerComponent<AllWheelRotation>("AllWheelRotation")
        .field("RightWheels", &AllWheelRotation::RightWheels)
        .field("LeftWheels", &AllWheelRotation::LeftWheels)
        .field("RightWheelRotation", &AllWheelRotation::RightWheelRotation)
        .field("LeftWheelRotation", &AllWheelRotation::LeftWheelRotation)
        .field("Stopcheck", &AllWheelRotation::Stopcheck)
        .field("StartDelayTime", &AllWheelRotation::StartDelayTime)
        .field("StopTimer", &AllWheelRotation::StopTimer)
        .op("StopTimerActive", &AllWheelRotation::StopTimerActive);
}
