/*
 * Holds the one shared HUD slot, empty until a HUD fills it.
 */
#include "gameplay/hud_hooks.hpp"

engine::Handle<HudHooks> HudHooks::hud;
