#include "missions/timer_for_ad.hpp"
