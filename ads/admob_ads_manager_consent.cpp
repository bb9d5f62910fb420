// The consent flow: an information update, then, while the user's status stays Required, the form
// is loaded and shown again after each dismissal. The answers arrive on the consent service's thread;
// each step runs on the main thread, where the form is shown and the preference is written.
#include <algorithm>
#include <cctype>
#include <string>

#include "ads/admob_ads_manager.hpp"
#include "core/preference_keys.hpp"
#include "engine/runtime/world.hpp"

namespace sdk = engine::sdk;

namespace {
constexpr std::size_t kTestDeviceIdLength = 32;

// The characters are taken as unsigned char because isxdigit has undefined behaviour for negative
// values, which a plain char may hold.
bool isHashedDeviceId(const std::string& id) {
    return id.size() == kTestDeviceIdLength &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}
}  // namespace

void AdmobAdsManager::GetGDPR_Consent() {
    sdk::ConsentRequestParameters request;
    request.debugSettings.geography = sdk::DebugGeography::EEA;
    // Three cases: a well-formed id is registered, an empty one is passed over silently, and a
    // malformed one is reported. The request goes out in each of them.
    if (isHashedDeviceId(ConsentTestDeviceId))
        request.debugSettings.testDeviceHashedIds.push_back(ConsentTestDeviceId);
    else if (!ConsentTestDeviceId.empty())
        sayError("AdmobAdsManager on " + object().name() +
                 ": ConsentTestDeviceId: expected 32 hexadecimal characters, found \"" + ConsentTestDeviceId +
                 "\"; the consent request goes without a test device");
    request.tagForUnderAgeOfConsent = false;
    say("Call ConsentInfoUpdate");
    consent().requestConsentInfoUpdate(request, lifeline_.wrap([this](std::optional<sdk::FormError> error) {
        queue([this, error] { OnConsentInfoUpdated(error); });
    }));
}

void AdmobAdsManager::OnConsentInfoUpdated(std::optional<sdk::FormError> error) {
    // The flow ends here without writing the preference, so a later CheckGDPRConsentObtained
    // starts it again.
    if (error) {
        say("Error On OnConsentInfoUpdated");
        say(error->message);
        sayError(error->message);
        return;
    }
    say("OnConsentInfoUpdated run");
    // Without an available form the flow stops, and the preference also stays unwritten.
    if (consent().isConsentFormAvailable()) LoadConsentForm();
}

void AdmobAdsManager::LoadConsentForm() {
    say("OnLoading call ConsentForm");
    consent().loadForm(
        lifeline_.wrap([this](std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
            queue([this, form = std::move(form), error] { OnLoadConsentForm(form, error); });
        }));
}

void AdmobAdsManager::OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> consentForm,
                                        std::optional<sdk::FormError> error) {
    if (error) {
        say("Error On OnLoadConsentForm");
        sayError(error->message);
        return;
    }
    say("OnLoadConsentForm run");
    // Kept in a member so that the form outlives this call while it is on screen.
    _consentForm = std::move(consentForm);
    // Four separate reads: the status may change between them.
    if (consent().consentStatus() == sdk::ConsentStatus::Required && _consentForm)
        _consentForm->show(lifeline_.wrap(
            [this](std::optional<sdk::FormError> dismissal) { queue([this, dismissal] { OnShowForm(dismissal); }); }));
    if (consent().consentStatus() == sdk::ConsentStatus::Obtained) {
        // The stored 1 is what stops CheckGDPRConsentObtained from asking again. NotRequired
        // stores the same value, as there is nothing left to ask.
        world().prefs().setInt(PrefKeys::GDPRConsentAd, 1);
        say(" Consent Obtained ///");
    }
    if (consent().consentStatus() == sdk::ConsentStatus::NotRequired)
        world().prefs().setInt(PrefKeys::GDPRConsentAd, 1);
    if (consent().consentStatus() == sdk::ConsentStatus::Unknown) say("Error On Geting Consent Unknown");
}

void AdmobAdsManager::OnShowForm(std::optional<sdk::FormError> error) {
    if (error) {
        say("Error On OnShowForm");
        sayError(error->message);
        return;
    }
    say("OnShowForm run");
    // Closes the loop: the reload leads back to OnLoadConsentForm, which reads the status anew. If
    // the answer made it Obtained, that pass writes the preference and shows nothing; if it is
    // still Required, the form appears again.
    LoadConsentForm();
}

void AdmobAdsManager::CheckGDPRConsentObtained() {
    // A missing preference reads as 0, so a first start asks. Offline, nothing is sent and the
    // question stays open for a later call.
    if (world().prefs().getInt(PrefKeys::GDPRConsentAd, 0) == 0 && online()) GetGDPR_Consent();
}
