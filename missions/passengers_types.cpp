/*
 * Calls the registration function of each passenger and pedestrian component in turn, so the
 * missions' registration needs just this one entry point.
 */
#include "missions/passengers_types.hpp"

#include "missions/exit_manager.hpp"
#include "missions/passenger.hpp"
#include "missions/people.hpp"
#include "missions/people_spawner.hpp"
#include "missions/pick_up_manager.hpp"
#include "missions/touch_area.hpp"

void registerPassengersTypes() {
    registerPassengerTypes();
    registerPickUpManagerTypes();
    registerTouchAreaTypes();
    registerExitManagerTypes();
    registerPeopleTypes();
    registerPeopleSpawnerTypes();
}
