#pragma once
// The app store's details page of an app: the store's own link scheme, path "details", the app's
// package identifier as the value of "id". The rate buttons open this app's page.
#include <string>
#include <string_view>

inline std::string StorePageOf(std::string_view appIdentifier) {
    return "market://details?id=" + std::string(appIdentifier);
}
