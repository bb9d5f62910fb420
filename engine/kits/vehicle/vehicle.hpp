#pragma once
// The vehicle kit: the player's cars and their controls.
//
//   CarController     the arcade car: engine, gearbox, lights, indicators, fuel, driving and
//                     collision (car_controller.hpp); the kit's handling preset and active player
//                     vehicle are its class-wide state
//   ChaseCamera       the driving camera behind the followed car (chase_camera.hpp)
//   PedalButton       an on-screen gas, brake, left, right or hand-brake button (pedal_button.hpp)
//   MobileButtons, DashboardInputs, DashboardDisplay
//                     the three dashboard components of the car controls (dashboard.hpp)
//   EngineSound       the engine sound's pitch following the active car's rpm (engine_sound.hpp)
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/kits/vehicle/chase_camera.hpp"
#include "engine/kits/vehicle/dashboard.hpp"
#include "engine/kits/vehicle/engine_sound.hpp"
#include "engine/kits/vehicle/pedal_button.hpp"

namespace engine {

// Registers the kit's components with their scene fields and operations, and its enums
// ("DriveType": FrontWheels, RearWheels, AllWheels; "PedalKind": Gas, Brake, Left, Right, Handbrake).
void registerVehicleTypes();

}  // namespace engine
