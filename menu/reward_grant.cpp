/*
 * Ask begins the load and uses the wait it returns to schedule ShowVideo by its registered name.
 * The callback goes through whileAlive because the video's end can come after this component is
 * gone.
 */
#include "menu/reward_grant.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/reward_request.hpp"

void RewardGrant::Ask() { invoke("ShowVideo", RewardRequest::Load()); }

void RewardGrant::ShowVideo() {
    RewardRequest::Show(engine::whileAlive(this, [](RewardGrant& grant) { grant.onRewarded.raise(grant.world()); }));
}

void registerRewardGrantTypes() {
    engine::registerComponent<RewardGrant>("RewardGrant")
        .field("onRewarded", &RewardGrant::onRewarded)
        .op("Ask", &RewardGrant::Ask)
        .op("ShowVideo", &RewardGrant::ShowVideo);
}
