#pragma once
// A bar-only loading panel: shows its panel and fills its bar (k = 0.056 a frame). It loads nothing
// itself; whoever enabled it starts the scene change.
#include "menu/loading_bar.hpp"

class Loading : public LoadingBar {
public:
    engine::ObjectRef Loadingscreen;  // the panel

    void onEnabled() override;
};

void registerLoadingTypes();
