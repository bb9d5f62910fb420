/*
 * Simulates a consent service whose status depends on how many forms have been dismissed. A
 * successful update unlocks the status and the form; loadForm then hands out a form, and showing
 * it puts up an overlay whose end advances the status by one. Answers travel through a single
 * delivery lane, with their outcome decided when the request is made. mutex_ guards the settings
 * and progress, and is released before a caller's callback runs.
 */
#include "engine/sdk/consent.hpp"

#include <algorithm>
#include <utility>

#include "engine/runtime/world.hpp"
#include "engine/sdk/ad_behaviour.hpp"
#include "engine/sdk/ad_overlay.hpp"

namespace engine::sdk {

namespace {

// The match is exact, with no trimming or change of case: the space in "Required, Obtained" makes
// the second name unknown.
std::optional<ConsentStatus> statusNamed(std::string_view name) {
    if (name == "Unknown") return ConsentStatus::Unknown;
    if (name == "NotRequired") return ConsentStatus::NotRequired;
    if (name == "Required") return ConsentStatus::Required;
    if (name == "Obtained") return ConsentStatus::Obtained;
    return std::nullopt;
}

// Writes `into` only on a match, which lets a caller pass a live setting directly and still leave
// it unchanged on bad input.
bool choice(std::string_view value, std::string_view yes, std::string_view no, bool& into) {
    if (value != yes && value != no) return false;
    into = value == yes;
    return true;
}

}  // namespace

bool ConsentBehaviour::set(std::string_view key, std::string_view value, std::string& error) {
    const std::string shown = std::string(key) + "=" + std::string(value);
    if (key == "status") {
        std::vector<ConsentStatus> list;
        // "Required,Obtained" has 17 characters: the pieces end at 8 and 17, then start becomes 18
        // and the loop stops. The <= also examines an empty last piece, so "Required," and an
        // empty value are refused.
        for (std::size_t start = 0; start <= value.size();) {
            const std::size_t comma = std::min(value.find(',', start), value.size());
            const auto status = statusNamed(value.substr(start, comma - start));
            if (!status) {
                error = shown + ": expected statuses Unknown, NotRequired, Required or Obtained, separated by commas";
                return false;
            }
            list.push_back(*status);
            start = comma + 1;
        }
        // Replaced only after every name has parsed, so one bad name leaves the old list whole.
        statuses = std::move(list);
        return true;
    }
    bool flag = false;
    if (key == "update" || key == "load" || key == "show") {
        // "fail" stands in the yes place because the three flags record failure.
        if (!choice(value, "fail", "ok", flag)) {
            error = shown + ": expected " + std::string(key) + "=ok or " + std::string(key) + "=fail";
            return false;
        }
        (key == "update" ? updateFails : key == "load" ? loadFails : showFails) = flag;
        return true;
    }
    if (key == "form") {
        if (choice(value, "yes", "no", formAvailable)) return true;
        error = shown + ": expected form=yes or form=no";
        return false;
    }
    if (key == "latency" || key == "dismiss") {
        // The overlay takes a negative closeAfter as no press at all, so "never" is stored as -1.
        if (key == "dismiss" && value == "never") return dismissAfter = -1, true;
        const auto seconds = parseSeconds(value);
        if (!seconds) {
            error = shown + ": expected seconds such as 2s" + (key == "dismiss" ? " or never" : "");
            return false;
        }
        (key == "latency" ? latency : dismissAfter) = *seconds;
        return true;
    }
    error = "unknown consent setting \"" + std::string(key) +
            "\" (expected status, update, form, load, show, latency or dismiss)";
    return false;
}

// lane_ is drawn from delivery_, so delivery_ has to stay declared before it in the class.
UserConsent::UserConsent(World& world)
    : world_(world), delivery_(world.system<Delivery>()), lane_(delivery_.newLane()) {}

void UserConsent::requestConsentInfoUpdate(ConsentRequestParameters parameters,
                                           std::function<void(std::optional<FormError>)> completion) {
    double latency = 0;
    bool fails = false;
    {
        const std::lock_guard lock(mutex_);
        parameters_ = std::move(parameters);
        latency = behaviour_.latency;
        fails = behaviour_.updateFails;
    }
    delivery_.deliver(lane_, latency, [this, fails, completion = std::move(completion)] {
        // A failed update leaves updated_ as it was, so an earlier success still counts. The lock
        // ends before the completion, which may well ask for consentStatus and lock mutex_ again;
        // by then the new state is visible.
        if (!fails) {
            const std::lock_guard lock(mutex_);
            updated_ = true;
        }
        if (completion)
            completion(fails ? std::optional<FormError>(FormError{2, "The consent information could not be updated."})
                             : std::nullopt);
    });
}

bool UserConsent::isConsentFormAvailable() const {
    const std::lock_guard lock(mutex_);
    return updated_ && behaviour_.formAvailable;
}

ConsentStatus UserConsent::consentStatus() const {
    const std::lock_guard lock(mutex_);
    if (!updated_ || behaviour_.statuses.empty()) return ConsentStatus::Unknown;
    // With Required and Obtained listed, 0 answers read index 0, 1 reads index 1, and 5 still read
    // index 1. The empty list is turned away above because size() - 1 would wrap round.
    return behaviour_.statuses[std::min(answers_, behaviour_.statuses.size() - 1)];
}

void UserConsent::loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> completion) {
    double latency = 0;
    bool fails = false;
    {
        const std::lock_guard lock(mutex_);
        latency = behaviour_.latency;
        // updated_ is read now, not when the answer comes, so a load requested while the first
        // update is still waiting fails.
        fails = behaviour_.loadFails || !behaviour_.formAvailable || !updated_;
    }
    // The constructor is private and open to this class as a friend, which rules out make_shared.
    auto form = std::shared_ptr<ConsentForm>(new ConsentForm(*this));
    delivery_.deliver(lane_, latency, [form, fails, completion = std::move(completion)] {
        if (!completion) return;
        if (fails)
            completion(nullptr, FormError{3, "The consent form could not be loaded."});
        else
            completion(form, std::nullopt);
    });
}

void ConsentForm::show(std::function<void(std::optional<FormError>)> dismissed) {
    const ConsentBehaviour behaviour = consent_.behaviour();
    // The overlay's callback holds this reference, so the form lives while it is on screen even if
    // the caller drops it.
    auto self = shared_from_this();
    if (behaviour.showFails) {
        // Sent through the queue even at zero latency, so the caller doesn't get its callback from
        // inside show.
        consent_.delivery_.deliver(consent_.lane_, 0, [dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(FormError{4, "The consent form could not be shown."});
        });
        return;
    }
    ++consent_.formsShown_;
    // Length 0 means the form can't run out, so the watched flag carries nothing and is ignored.
    showAdOverlay(consent_.world(), "Consent form", 0, static_cast<float>(behaviour.dismissAfter),
                  [self, dismissed = std::move(dismissed)](bool) {
                      // The answer is counted before the callback is queued, so a status read in
                      // the callback already reflects this dismissal.
                      self->consent_.dismissed();
                      self->consent_.delivery_.deliver(self->consent_.lane_, 0, [dismissed] {
                          if (dismissed) dismissed(std::nullopt);
                      });
                  });
}

void UserConsent::dismissed() {
    const std::lock_guard lock(mutex_);
    ++answers_;
}

void UserConsent::setBehaviour(ConsentBehaviour behaviour) {
    const std::lock_guard lock(mutex_);
    // Progress is kept: after one dismissal, a new status list is read from its second entry.
    behaviour_ = std::move(behaviour);
}

ConsentBehaviour UserConsent::behaviour() const {
    const std::lock_guard lock(mutex_);
    return behaviour_;
}

bool UserConsent::configure(std::string_view key, std::string_view value, std::string& error) {
    // Edited as a copy, so a refused setting doesn't touch the behaviour in use.
    ConsentBehaviour changed = behaviour();
    if (!changed.set(key, value, error)) return false;
    setBehaviour(std::move(changed));
    return true;
}

ConsentRequestParameters UserConsent::lastParameters() const {
    const std::lock_guard lock(mutex_);
    return parameters_;
}

}  // namespace engine::sdk
