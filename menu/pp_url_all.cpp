/*
 * Finds the privacy-policy address of the account in use and opens it through the device. The
 * search ends at the first marked account, so a second one marked further down has no effect.
 */
#include "menu/pp_url_all.hpp"

#include "engine/base/errors.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

void PP_URL_ALL::Link_PP_With_Acc() {
    for (std::size_t i = 0; i < Accounts.size(); ++i) {
        const PublisherAccount& account = Accounts[i];
        if (!account.Use) continue;
        // The message carries the zero-based index, so Accounts[2] is the third entry in the
        // scene's list.
        if (account.PrivacyPolicyURL.empty())
            throw engine::SceneDataError("Accounts[" + std::to_string(i) + "] is in use but has no PrivacyPolicyURL");
        world().device().openUrl(account.PrivacyPolicyURL);
        return;
    }
}

void registerPpUrlAllTypes() {
    engine::registerRecord<PublisherAccount>("PublisherAccount")
        .field("Use", &PublisherAccount::Use)
        .field("PrivacyPolicyURL", &PublisherAccount::PrivacyPolicyURL);
    engine::registerComponent<PP_URL_ALL>("PP_URL_ALL")
        .field("Accounts", &PP_URL_ALL::Accounts)
        .op("Link_PP_With_Acc", &PP_URL_ALL::Link_PP_With_Acc);
}
