/*
 * Gathers the menu's registration functions behind one call. Each function called here comes from
 * one of the headers included above it, and those such as registerRateUsTypes hand a type's name,
 * fields and operations to the engine. A new menu component joins by an include and a call here.
 */
#include "menu/menu_types.hpp"

#include "menu/car_selection_handler.hpp"
#include "menu/car_wheels_detail.hpp"
#include "menu/cross_permotion.hpp"
#include "menu/first_loading.hpp"
#include "menu/image_filler.hpp"
#include "menu/level_selection_handler.hpp"
#include "menu/loading.hpp"
#include "menu/main_menu_handler.hpp"
#include "menu/on_chnage_text.hpp"
#include "menu/pp_url_all.hpp"
#include "menu/rate_us.hpp"
#include "menu/reward_grant.hpp"
#include "menu/simple_loading.hpp"

void registerMenuTypes() {
    registerFirstLoadingTypes();
    registerLoadingTypes();
    registerSimpleLoadingTypes();
    registerOnChnageTextTypes();
    registerImageFillerTypes();
    registerMainMenuHandlerTypes();
    registerLevelSelectionHandlerTypes();
    registerCarWheelsDetailTypes();
    registerCarSelectionHandlerTypes();
    registerRateUsTypes();
    registerPpUrlAllTypes();
    registerCrossPermotionTypes();
    registerRewardGrantTypes();
}
