#pragma once
// Registers the progress store and the level records with the reflection registry, so scene files,
// bindings and timed calls can name them.
void registerCoreTypes();
