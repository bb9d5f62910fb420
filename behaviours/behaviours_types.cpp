#include "behaviours/behaviours_types.hpp"

void registerBehavioursTypes() {}
