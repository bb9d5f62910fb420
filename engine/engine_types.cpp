#include "engine/engine_types.hpp"

#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/character.hpp"
#include "engine/minimap.hpp"
#include "engine/nav_components.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/touch_controls.hpp"
#include "engine/traffic.hpp"
#include "engine/ui.hpp"
#include "engine/vehicle.hpp"

namespace engine {

void registerEngineTypes() {
    registerAnimationTypes();
    registerAudioTypes();
    registerCharacterTypes();
    registerMinimapTypes();
    registerNavigationTypes();
    registerPhysicsTypes();
    registerRenderTypes();
    registerTouchControlTypes();
    registerTrafficTypes();
    registerUiTypes();
    registerVehicleTypes();
}

}  // namespace engine
