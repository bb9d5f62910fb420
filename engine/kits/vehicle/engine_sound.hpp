#pragma once
// The car's engine sound: every late frame (after the cars have driven), sets the pitch of the
// AudioSource on its own object from the rpm of the kit's active player vehicle, so the engine is
// heard to rev. At the engine's idle rpm (and below, a stopped engine included) the pitch is
// `idlePitch`; at its top rpm it is `topPitch`; in between it rises in proportion. Without an active
// vehicle or an AudioSource nothing changes.
#include "engine/runtime/component.hpp"

namespace engine {

class EngineSound : public Component {
public:
    float idlePitch = 1;
    float topPitch = 2.5f;

    void onLateUpdate() override;
};

}  // namespace engine
