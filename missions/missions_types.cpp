#include "missions/missions_types.hpp"

#include "missions/passengers_types.hpp"
#include "missions/timer_for_ad.hpp"

void registerMissionsTypes() {
    registerTimerForADTypes();
    registerPassengersTypes();
}
