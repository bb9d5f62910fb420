#pragma once
// The user-consent service: a consent-information update, whether a consent form is available, the
// form's load and show, and the consent status.
//
// Our own stand-in. Its behaviour is set by tests, scenarios and the player: the statuses the user's
// answers lead to (`statuses`: the status reads the first until a form is dismissed, then the next,
// and stays at the last), whether the update, the form load and the form show fail, whether a form
// is available, the latency of every answer, and when the simulated user dismisses a shown form.
// A shown form is an overlay of the world (ad_overlay.hpp, title "Consent form") whose close control
// dismisses it; the player can press it too.
//
// Threads: every operation may be called from any thread except ConsentForm::show (it makes scene
// objects: main thread). Callbacks run on the delivering thread (delivery.hpp).
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/world_system.hpp"
#include "engine/sdk/delivery.hpp"

namespace engine {
class World;
}

namespace engine::sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    ConsentDebugSettings debugSettings;
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int code = 0;
    std::string message;
};

class UserConsent;

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
public:
    // Shows the form; `dismissed` runs once it is dismissed (with none), or with the error when it
    // cannot be shown. Main thread.
    void show(std::function<void(std::optional<FormError>)> dismissed);

private:
    friend class UserConsent;
    explicit ConsentForm(UserConsent& consent) : consent_(consent) {}
    UserConsent& consent_;
};

struct ConsentBehaviour {
    std::vector<ConsentStatus> statuses{ConsentStatus::NotRequired};
    bool updateFails = false;
    bool formAvailable = true;
    bool loadFails = false;
    bool showFails = false;
    double latency = 0.3;
    double dismissAfter = 2;  // seconds after showing that the simulated user dismisses; below 0: never

    // Sets one behaviour from text, as scenarios write it:
    //   status=Required,Obtained   update=ok|fail   form=yes|no   load=ok|fail   show=ok|fail
    //   latency=0.5s   dismiss=2s|never
    // A bad key or value changes nothing, returns false and says what was wrong in `error`.
    bool set(std::string_view key, std::string_view value, std::string& error);
};

class UserConsent : public WorldSystem {
public:
    explicit UserConsent(World& world);

    void requestConsentInfoUpdate(ConsentRequestParameters parameters,
                                  std::function<void(std::optional<FormError>)> completion);
    // Known after an update: false before the first update's answer.
    bool isConsentFormAvailable() const;
    ConsentStatus consentStatus() const;
    // Fails without a form: before a successful update, or when none is available.
    void loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> completion);

    void setBehaviour(ConsentBehaviour behaviour);
    ConsentBehaviour behaviour() const;
    bool configure(std::string_view key, std::string_view value, std::string& error);

    // For tests: the parameters of the last update, and how often a form was shown.
    ConsentRequestParameters lastParameters() const;
    int formsShown() const { return formsShown_; }

    World& world() const { return world_; }

private:
    friend class ConsentForm;
    void dismissed();

    World& world_;
    Delivery& delivery_;
    const Delivery::Lane lane_;
    mutable std::mutex mutex_;
    ConsentBehaviour behaviour_;
    ConsentRequestParameters parameters_;
    bool updated_ = false;
    std::size_t answers_ = 0;  // forms dismissed so far
    std::atomic<int> formsShown_{0};
};

}  // namespace engine::sdk
