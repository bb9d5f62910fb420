/*
 * Gathers the registration functions of the separate behaviours behind one call, so a caller need
 * not know the individual components.
 */
#include "behaviours/behaviours_types.hpp"

#include "behaviours/activate_object.hpp"
#include "behaviours/activation_delay_next_task.hpp"
#include "behaviours/active_player_reff_car.hpp"
#include "behaviours/all_wheel_rotation.hpp"
#include "behaviours/disable_me.hpp"
#include "behaviours/enable_me_simple.hpp"
#include "behaviours/floor_rotate.hpp"
#include "behaviours/hide_game_object.hpp"
#include "behaviours/object_on_off.hpp"
#include "behaviours/off_animation.hpp"
#include "behaviours/on_enable_delay.hpp"
#include "behaviours/on_off.hpp"
#include "behaviours/rotate_obj.hpp"
#include "behaviours/test_code.hpp"

// A new behaviour needs both its include above and its call here; leaving out the call still
// compiles and links, but its type is then not registered by this function. The mesh check has no
// entry because it is a plain function, not a component.
void registerBehavioursTypes() {
    registerActivationDelayNextTaskTypes();
    registerDisableMeTypes();
    registerEnableMeSimpleTypes();
    registerHideGameObjectTypes();
    registerObjectOnOffTypes();
    registerONOffTypes();
    registerOnEnableDelayTypes();
    registerOFFAnimationTypes();
    registerActivePlayerReffCarTypes();
    registerAllWheelRotationTypes();
    registerRotateObjTypes();
    registerFloorRotateTypes();
    registerActivateObjectTypes();
    registerTestCodeTypes();
}
