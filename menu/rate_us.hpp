#pragma once
// The rating panel: a row of stars the player lights up to the one chosen (stored, so the panel shows
// the same row next time) and a button that opens this app's store page and closes the panel.
// Star 0 is always lit: the row shows the chosen index plus one lit stars.
#include <string>
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class Rate_US : public engine::Component {
public:
    engine::ObjectRef RateUsPanel;        // closed after rating; may be empty
    std::vector<engine::ObjectRef> Star;  // left to right, each with an Image
    int val = 0;                          // the star last chosen

    // Draws the stored choice.
    void onEnabled() override;

    // Stores the chosen star and draws the row. An index that is not one of the row's stars is a
    // scene-data error and stores nothing.
    void Star_Give(int index);
    void OnClickRateusBtn();

private:
    // Lights stars 0 to the stored choice; a stored choice outside the row is a scene-data error.
    void drawStars();
};

void registerRateUsTypes();
