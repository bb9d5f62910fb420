#include "ad_networks/ad_networks_types.hpp"

void registerAdNetworksTypes() {}
