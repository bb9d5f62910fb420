#include "menu/menu_types.hpp"

void registerMenuTypes() {}
