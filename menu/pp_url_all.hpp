#pragma once
// A privacy-policy link for any scene. The game may be released under one of several publisher
// accounts, each with its own privacy-policy page; the scene marks the account that applies and the
// link opens that account's page.
#include <string>
#include <vector>

#include "engine/runtime/component.hpp"

// One publisher account: whether this release is under it, and its privacy-policy address.
struct PublisherAccount {
    bool Use = false;
    std::string PrivacyPolicyURL;
};

class PP_URL_ALL : public engine::Component {
public:
    std::vector<PublisherAccount> Accounts;  // checked in this order

    // Opens the address of the first account in use; none in use: nothing. An account in use
    // without an address is a scene-data error.
    void Link_PP_With_Acc();
};

void registerPpUrlAllTypes();
