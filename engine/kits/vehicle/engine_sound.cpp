/*
 * Sets the engine sound's pitch from the active car's rpm, once per late frame.
 */
#include "engine/kits/vehicle/engine_sound.hpp"

#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/media/audio.hpp"
#include "engine/runtime/scene_object.hpp"

namespace engine {

void EngineSound::onLateUpdate() {
    const CarController* car = CarController::activePlayerVehicle().get();
    AudioSource* sound = object().getComponent<AudioSource>();
    if (!car || !sound) return;
    const float range = car->maxEngineRpm - car->minEngineRpm;
    // The car's defaults at 3900 rpm give 0.5, so a pitch of 1.75; a stopped engine clamps to 0.
    const float share = range > 0 ? clamp01((car->engineRpm() - car->minEngineRpm) / range) : 0.0f;
    sound->setPitch(lerp(idlePitch, topPitch, share));
}

}  // namespace engine
