#pragma once
// A filling gauge: half a second after it is enabled its image fills over FillTime seconds while the
// marker travels from StartPoint to EndPoint; the label counts the percentage and the sound plays
// until the gauge reads "Done ".
#include "engine/media/audio.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class OnChnageText : public engine::Component {
public:
    engine::Handle<engine::Text> percentageText;
    engine::Handle<engine::Image> FillerImage;  // of the filled kind
    engine::Handle<engine::UIRect> MoveUp;      // the travelling marker
    engine::Handle<engine::UIRect> StartPoint, EndPoint;
    float FillTime = 10;
    engine::Handle<engine::AudioSource> oilSound;
    bool ontime = false;  // the gauge is idle: before the fill starts and after it has finished

    void onEnabled() override;
    void onUpdate() override;

    void SetFiller();
    void delay();
};

void registerOnChnageTextTypes();
