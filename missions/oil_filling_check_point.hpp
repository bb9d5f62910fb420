#pragma once
// The petrol station's bay, a trigger. When the bay is enabled it switches its worker on.
//
// The first collider tagged "Player" to enter (once per scene) hides the car controls, fades the
// screen (2.4), stops the car, hides the bay's marker and stops the path line. When that collider's
// object carries a vehicle rig, the station sequence runs, timed from the arrival:
//   0 s   the worker's DestinationPoint becomes the rig's PetrolFillingPoint;
//   2 s   the level controller's current car is parked at CarStopDestinationPoint;
//   3 s   the worker walks to the filling point (and fills there, oil_filling_worker.hpp);
//   18 s  the filling indicator and the HUD's fuel gauge hide, the current control set comes back,
//         the level moves on to its next target, the engine sound shows; "done" is logged.
// The sequence ends at 18 s wherever the worker is. Without a rig nothing brings the controls back.
// The station leaves the fuel timer and the car's tank alone.
//
// The level controller and the HUD are required, and so are `InnerPartical` and, with a rig, the
// worker, the parking point and the rig's filling point.
#include "engine/physics/collider.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"
#include "missions/oil_filling_worker.hpp"

class PlayerManager;

class OilFillingCheckPoint : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    engine::Handle<OilFillingWorker> worker;    // the station's worker
    engine::ObjectRef CarStopDestinationPoint;  // where the car is parked
    engine::ObjectRef InnerPartical;            // the bay's marker effect, hidden on arrival
    bool CarEnterTriger = false;                // runtime: the bay has fired (once per scene)

    // ---- Events ------------------------------------------------------------------------------------
    void onEnabled() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine StationSequence(engine::Handle<PlayerManager> rig);
};

// Registers OilFillingCheckPoint with its scene fields.
void registerOilFillingCheckPointTypes();
