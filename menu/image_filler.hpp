#pragma once
// Animates an image's fill every frame: up at FillSpeed per second of game time and, when looping,
// back down at the same speed in real time. With the game paused a looping image therefore empties
// but does not refill.
#include "engine/media/ui.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class ImageFiller : public engine::Component {
public:
    engine::Handle<engine::Image> FillImage;         // the image on this object, when it has one
    float FillValue = 1;                             // read by nothing
    float FillSpeed = 0;                             // fill units per second
    bool isfill = true;                              // filling, else emptying
    bool FillerEffect = false;                       // the effect is on
    bool Loop = false;                               // fill and empty repeatedly
    engine::Handle<engine::Text> FillingPercentage;  // not touched
    bool StopLoop = false;                           // the effect has ended

    void onEnabled() override;
    void onUpdate() override;
};

void registerImageFillerTypes();
