#pragma once
// The bar shared by the three loading screens (FirstLoading, Loading, SimpleLoading): a value that
// grows by Speed x k once per rendered frame while it is at most EndValue, shown on a slider and as a
// whole percentage ("42 %" for a bar at 42.7). The step is per frame, not per second, so the bar's
// duration follows the frame rate.
#include <string>

#include "engine/media/ui.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/reflection.hpp"

class LoadingBar : public engine::Component {
public:
    engine::Handle<engine::Slider> slider;  // its range is scene data; it clamps the bar's value
    float loadingtimeStart = 0;             // the bar's value; 0 each time the screen is enabled
    float EndValue = 0;                     // the bar stops once its value passes this
    float Speed = 0;
    engine::Handle<engine::Text> PrecentageShow;

protected:
    // Whether the bar still runs (its value is at most EndValue).
    bool barRunning() const { return loadingtimeStart <= EndValue; }
    // One frame's step: grows the value by Speed x k and shows it on the slider and the label.
    void advanceBar(float k);
    // Steps the bar once a frame until it ends.
    engine::Routine FillBar(float k);
};

// The label of a bar value: its whole part toward zero, then " %".
std::string percentageLabel(float value);

// Registers the bar's fields on a screen's type.
template <class T>
void addLoadingBarFields(engine::TypeBuilder<T>& type) {
    type.field("slider", &LoadingBar::slider)
        .field("loadingtimeStart", &LoadingBar::loadingtimeStart)
        .field("EndValue", &LoadingBar::EndValue)
        .field("Speed", &LoadingBar::Speed)
        .field("PrecentageShow", &LoadingBar::PrecentageShow);
}
