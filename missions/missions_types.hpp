#pragma once
// Registers every component type of the missions with the reflection registry, so scene files,
// bindings and timed calls can name them.
void registerMissionsTypes();
