/*
 * Holds the storage for the class-wide handle, which starts out unassigned.
 */
#include "ads/max_ads_manager.hpp"

engine::Handle<MaxAdsManager> MaxAdsManager::Instance;
