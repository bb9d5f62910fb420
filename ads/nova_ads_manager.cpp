/*
 * Holds the storage for the class-wide handle, which starts out unassigned.
 */
#include "ads/nova_ads_manager.hpp"

engine::Handle<Nova_Ads_Manager> Nova_Ads_Manager::Instance;
