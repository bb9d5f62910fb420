#pragma once
// Registers every component type of the engine and its kits with the reflection registry. Safe to call
// more than once; the app and the tests call it before loading scenes.
namespace engine {
void registerEngineTypes();
}
