#include "menu/menu_types.hpp"

#include "menu/car_selection_handler.hpp"
#include "menu/car_wheels_detail.hpp"

void registerMenuTypes() {
    registerCarWheelsDetailTypes();
    registerCarSelectionHandlerTypes();
}
