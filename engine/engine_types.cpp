/*
 * Gathers the registration functions of the media, physics, navigation and SDK modules and of the
 * kits behind one call. Each of them names its own components and fields, as
 * registerCameraBlendTypes does, so a new module's types stay out of this call until its function
 * is added to the list.
 */
#include "engine/engine_types.hpp"

#include "engine/kits/camera/camera_blend.hpp"
#include "engine/kits/character/character.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/kits/touch/touch_controls.hpp"
#include "engine/kits/traffic/traffic.hpp"
#include "engine/kits/ui_animation/ui_animator.hpp"
#include "engine/kits/vehicle/vehicle.hpp"
#include "engine/media/animation.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/render.hpp"
#include "engine/media/ui.hpp"
#include "engine/nav/nav_components.hpp"
#include "engine/physics/physics.hpp"
#include "engine/sdk/ad_overlay.hpp"

namespace engine {

void registerEngineTypes() {
    registerAnimationTypes();
    registerAudioTypes();
    registerCameraBlendTypes();
    registerCharacterTypes();
    registerMinimapTypes();
    registerNavigationTypes();
    registerPhysicsTypes();
    registerRenderTypes();
    sdk::registerSdkTypes();
    registerTouchControlTypes();
    registerTrafficTypes();
    registerUiTypes();
    registerUiAnimationTypes();
    registerVehicleTypes();
}

}  // namespace engine
