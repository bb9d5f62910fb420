#include "menu/menu_types.hpp"

#include "menu/car_selection_handler.hpp"
#include "menu/car_wheels_detail.hpp"
#include "menu/cross_permotion.hpp"
#include "menu/pp_url_all.hpp"
#include "menu/rate_us.hpp"

void registerMenuTypes() {
    registerCarWheelsDetailTypes();
    registerCarSelectionHandlerTypes();
    registerRateUsTypes();
    registerPpUrlAllTypes();
    registerCrossPermotionTypes();
}
