// The garage's next and previous cars and its Play button. The cars' viewpoints are stacked: going
// forward shows viewpoint i + 1 over the ones shown, going back hides the top one, so the camera
// rests on the car on show.
#include "core/game_manager.hpp"
#include "engine/runtime/world.hpp"
#include "menu/car_selection_handler.hpp"
#include "menu/car_wheels_detail.hpp"
#include "menu/main_menu_handler.hpp"

void MainMenuHandler::OnClickNextCarBtn() {
    if (currentCarIndex >= static_cast<int>(CameraPos.size()) - 1) return;
    ++currentCarIndex;
    StartCamMove(currentCarIndex, true, 0);
    carSelectionHandler->currentCarIndex = currentCarIndex;
    carSelectionHandler->CheckCarUnlock();
}

void MainMenuHandler::OnClickPrevCarBtn() {
    if (currentCarIndex <= 0) return;
    StartCamMove(currentCarIndex, false, 0);
    --currentCarIndex;
    carSelectionHandler->currentCarIndex = currentCarIndex;
    carSelectionHandler->CheckCarUnlock();
}

void MainMenuHandler::OnClickCarSelectionBtn() {
    if (GameManager::instance) {
        const CarWheelsDetail& car = *engine::at(carSelectionHandler->CarDetail, currentCarIndex, "CarDetail");
        GameManager::instance->CurrentRimIndex = car.SelectedRimIndex;
    }
    simpleLoading->setActive(true);
    startRoutine(LoadPlay());
}

engine::Routine MainMenuHandler::LoadPlay() {
    co_await engine::WaitSeconds{3.6f};
    world().loadScene("Gameplay");
}
