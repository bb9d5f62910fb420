#pragma once
// Registers every component type of the ad core (the primary manager, the app-open tiers, the medium
// rectangle handler and the id record) with the reflection registry, so scene files, bindings and
// timed calls can name them.
void registerAdsTypes();
