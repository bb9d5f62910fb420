#pragma once
// A loading panel that fills its bar (k = 0.056 a frame) and, after delayTime seconds of real time,
// swaps This_P for Next_P, hiding a medium-rectangle ad on the way. Both panels may be absent.
#include "menu/loading_bar.hpp"

class SimpleLoading : public LoadingBar {
public:
    float delayTime = 0;  // real-time seconds before the swap
    engine::ObjectRef This_P;
    engine::ObjectRef Next_P;

    void onEnabled() override;

private:
    engine::Routine SwapPanels();
};

void registerSimpleLoadingTypes();
