#pragma once
// A scene-placed cut-scene played while the car is held: when switched on it shows its timeline,
// registers it with the level controller for skipping, stops the car and lowers the music; near the
// end it optionally puts the car back at `PlayerPos`, then gives the car and the controls back.
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

namespace engine {
class TimelinePlayer;
}

class OnDisableDelayPlayableDirector : public engine::Component {
public:
    engine::Handle<engine::TimelinePlayer> CutCam;
    float CutCamLength = 0;  // runtime: seconds, the timeline's duration
    bool IsCarPosReset = false;
    bool isMusicOFF = false;
    engine::ObjectRef PlayerPos;

    // With CutCam set: shows it and starts StartCutCam.
    void onEnabled() override;

    // Moves the controlled car to PlayerPos (if set).
    void ResetCarPos();
    // The sequence: register and hold the car (1 s), hide the controls and show the skip button
    // (CutCamLength - 4 s), optional car reset (2 s), give everything back (1 s), hide the skip
    // button and the timeline.
    engine::Routine StartCutCam();
};

void registerOnDisableDelayPlayableDirectorTypes();
