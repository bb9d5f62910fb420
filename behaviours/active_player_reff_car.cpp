/*
 * Switches on the listed object that matches the level controller's current car index, at each
 * enabling.
 */
#include "behaviours/active_player_reff_car.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "gameplay/game_play_handler.hpp"

// Reads the controller at once, so `instance` must be set before this component is enabled.
void ActivePlayerReffCar::onEnabled() { ActiveCar(GamePlayHandler::instance->CurrentCarIndex); }

void ActivePlayerReffCar::ActiveCar(int indexValue) {
    // With three slots, 0 to 2 pass, while -1 and 3 do nothing.
    if (indexValue < 0 || indexValue >= static_cast<int>(PlayerReffCars.size())) return;
    if (const engine::ObjectRef& car = PlayerReffCars[static_cast<std::size_t>(indexValue)]) car->setActive(true);
}

void registerActivePlayerReffCarTypes() {
    engine::registerComponent<ActivePlayerReffCar>("ActivePlayerReffCar")
        .field("PlayerReffCars", &ActivePlayerReffCar::PlayerReffCars)
        .op("ActiveCar", &ActivePlayerReffCar::ActiveCar);
}
