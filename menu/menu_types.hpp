#pragma once
// Registers every component type of the main menu, the loading screens, mode and level selection, the garage,
// customisation, the shop and the links with the reflection registry, so scene files, bindings and timed calls can name
// them.
void registerMenuTypes();
