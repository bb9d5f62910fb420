#pragma once
// Registers every component and record type of the level flow with the reflection
// registry, so scene files, bindings and timed calls can name them.
void registerGameplayTypes();
