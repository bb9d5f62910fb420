#include "menu/loading_bar.hpp"

#include <cmath>
#include <limits>

std::string percentageLabel(float value) {
    // A slider's range is scene data; a bar past the int range shows the nearest int.
    const double whole = std::trunc(static_cast<double>(value));
    const double limited = std::isnan(whole) ? 0.0
                                             : std::fmin(std::fmax(whole, std::numeric_limits<int>::min()),
                                                         std::numeric_limits<int>::max());
    return std::to_string(static_cast<int>(limited)) + " %";
}

void LoadingBar::advanceBar(float k) {
    loadingtimeStart += Speed * k;
    slider->setValue(loadingtimeStart);
    PrecentageShow->setText(percentageLabel(slider->value()));
}

engine::Routine LoadingBar::FillBar(float k) {
    while (barRunning()) {
        advanceBar(k);
        co_await engine::NextFrame{};
    }
}
