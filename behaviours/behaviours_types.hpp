#pragma once
// Registers every component type of the scene utility behaviours (timed and triggered activation, small motions) with
// the reflection registry, so scene files, bindings and timed calls can name them.
void registerBehavioursTypes();
