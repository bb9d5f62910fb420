/*
 * Gathers the registration functions of the mission components behind one call; the passenger and
 * pedestrian components come in through a second function of the same kind,
 * registerPassengersTypes.
 */
#include "missions/missions_types.hpp"

#include "missions/car_wash.hpp"
#include "missions/car_wash_start.hpp"
#include "missions/oil_filling_check_point.hpp"
#include "missions/oil_filling_worker.hpp"
#include "missions/passengers_types.hpp"
#include "missions/timer_for_ad.hpp"
#include "missions/washing_system.hpp"

void registerMissionsTypes() {
    registerTimerForADTypes();
    registerOilFillingWorkerTypes();
    registerOilFillingCheckPointTypes();
    registerCarWashStartTypes();
    registerWashingSystemTypes();
    registerCarWashTypes();
    registerPassengersTypes();
}
