#pragma once
// The rewarded-video loading panel as the primary manager sees it: the panel most recently enabled,
// whose bar the manager speeds up when a video has loaded, and the flag that brings the medium
// rectangle back after a video. The panel itself is one of the ad triggers on scene objects.
#include <atomic>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class Reward_Video_Loading : public engine::Component {
public:
    float Loading_Time = 8;  // seconds of real time the bar takes to fill
    engine::ObjectRef MessagePanel;

    static engine::Handle<Reward_Video_Loading> ins;  // never cleared; reads empty once the panel is gone
    static std::atomic<bool> ShowMRECAfterVideo;
};
