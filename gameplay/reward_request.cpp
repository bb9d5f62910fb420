#include "gameplay/reward_request.hpp"

namespace RewardRequest {

engine::Handle<Provider> provider;

float Load() {
    Provider* ads = provider.get();
    return ads ? ads->LoadStep() : 6.0f;
}

void Show(RewardUserDelegate reward) {
    if (Provider* ads = provider.get()) ads->ShowStep(std::move(reward));
}

bool AnalyticsOn() {
    const Provider* ads = provider.get();
    return ads && ads->AnalyticsOn();
}

}  // namespace RewardRequest
