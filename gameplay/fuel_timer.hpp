#pragma once
// The fuel timer as the level flow sees it. The timer itself (missions/timer_for_ad.hpp) builds on
// the level flow, so the HUD and the level controller hold it through this interface.
#include "engine/runtime/component.hpp"

class FuelTimer : public engine::Component {
public:
    bool StopTimer = true;  // the countdown is paused (idle until the HUD starts it)

    // 1 pauses the countdown, 0 resumes it.
    virtual void OnStopTimer(int value) = 0;
};
