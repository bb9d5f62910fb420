#pragma once
// Registers every component type of the mediation and third ad network managers and the ad triggers on scene objects
// with the reflection registry, so scene files, bindings and timed calls can name them.
void registerAdNetworksTypes();
