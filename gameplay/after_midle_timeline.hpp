#pragma once
// The timeline after the petrol filling: when switched on it fades, stops the car, then plays its
// timeline with the skip registered on the level controller, and finally hands the car back (and
// optionally resets the car controls after `delayFtime`).
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

namespace engine {
class TimelinePlayer;
}

class AfterMidleTimeline : public engine::Component {
public:
    engine::Handle<engine::TimelinePlayer> StartcurrentTimeline;
    engine::ObjectRef DisableinStart;  // switched off when the timeline starts
    engine::ObjectRef cutcame;         // shown while the timeline plays
    float delayFtime = 0;              // seconds
    bool isHideInStart = false;
    bool ActiveEndOftheTimeline = false;
    bool ChangeTask = false;

    // Switches the timeline off (if set) and starts StartTimeline.
    void onEnabled() override;

    engine::Routine StartTimeline();
};

void registerAfterMidleTimelineTypes();
