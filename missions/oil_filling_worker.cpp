/*
 * Moves the worker between its post and the car with two flags that onUpdate polls, and runs the
 * filling as a timed routine. A round trip goes from GoToCarFillingAreaPoint to the arrival test,
 * then by a delayed call to FillingSequence, which ends in GoToStartPos and a second arrival test.
 * WorkerStopPos closes both walks by clearing the flags, so an arrival is handled once.
 */
#include "missions/oil_filling_worker.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/turn_to.hpp"
#include "gameplay/ui_manager.hpp"

namespace {

// How close the worker must come to a point to count as there.
constexpr float kArrivalDistance = 0.5f;

bool within(const engine::SceneObject& who, const engine::SceneObject& point) {
    return engine::distance(who.transform().position(), point.transform().position()) < kArrivalDistance;
}

}  // namespace

void OilFillingWorker::onEnabled() {
    agent = object().getComponent<engine::NavAgent>();
    animator = object().getComponent<engine::Animator>();
    rigidbody = object().getComponent<engine::RigidBody>();
    if (!animator || !StartPoint) return;
    // Placed before WorkerStopPos, so the destination it gives the agent is where the worker
    // already stands.
    transform().setPosition(StartPoint->transform().position());
    transform().setRotation(StartPoint->transform().rotation());
    WorkerStopPos(StartPoint);
}

void OilFillingWorker::onUpdate() {
    // With both flags set, the way back wins.
    if (GoToFillingPoint && !GoToStartPoint && DestinationPoint) {
        if (within(object(), *DestinationPoint)) {
            WorkerStopPos(DestinationPoint);
            // Called by name, so the string must match the operation registered at the end.
            // WorkerStopPos has already cleared GoToFillingPoint, so one arrival queues one
            // filling.
            invoke("WorkerFillingPetrol", 0.1f);
        }
    } else if (GoToStartPoint) {
        // Passing the worker itself makes its own position the agent's destination and its own
        // rotation the turn's goal. DestinationPoint then refers to the worker, not to the post.
        if (within(object(), *StartPoint)) WorkerStopPos(object().ref());
    }
}

void OilFillingWorker::GoToCarFillingAreaPoint(engine::ObjectRef Destination) {
    DestinationPoint = Destination;
    animator->play("Walk");
    AnimStatus = 1;
    agent->setDestination(Destination->transform().position());
    GoToFillingPoint = true;
}

void OilFillingWorker::WorkerStopPos(engine::ObjectRef Destination) {
    DestinationPoint = Destination;
    animator->play("Idle");
    AnimStatus = 0;
    // The agent is sent to the point rather than halted, since the worker may still be up to 0.5
    // short of it.
    agent->setDestination(Destination->transform().position());
    GoToFillingPoint = false;
    GoToStartPoint = false;
    turnTo(object(), Destination->transform().rotation(), 0.7f);
}

void OilFillingWorker::GoToStartPos() {
    animator->setBool("fule", false);
    animator->play("Walk");
    AnimStatus = 1;
    // DestinationPoint stays as it was; onUpdate measures this walk against StartPoint.
    agent->setDestination(StartPoint->transform().position());
    GoToStartPoint = true;
}

void OilFillingWorker::WorkerFillingPetrol() { startRoutine(FillingSequence()); }

void OilFillingWorker::StartFillingFuelSystem() { WorkerFillingPetrol(); }

void OilFillingWorker::StopFillingPetrol() {
    animator->play("Idle");
    AnimStatus = 0;
    UIManager::instance->ActivePetrolFillingUIShow(false);
}

engine::Routine OilFillingWorker::FillingSequence() {
    animator->setTrigger("filling");
    AnimStatus = 2;
    GoToFillingPoint = false;
    co_await engine::WaitSeconds{3};
    // The routine does not hide the indicator again; StopFillingPetrol or the bay's sequence does.
    UIManager::instance->ActivePetrolFillingUIShow(true);
    co_await engine::WaitSeconds{4};
    animator->resetTrigger("filling");
    animator->setBool("fule", true);
    AnimStatus = 0;
    co_await engine::WaitSeconds{2};
    GoToStartPos();
}

void registerOilFillingWorkerTypes() {
    engine::registerComponent<OilFillingWorker>("OilFillingWorker")
        .field("StartPoint", &OilFillingWorker::StartPoint)
        .field("DestinationPoint", &OilFillingWorker::DestinationPoint)
        .field("GoToFillingPoint", &OilFillingWorker::GoToFillingPoint)
        .field("GoToStartPoint", &OilFillingWorker::GoToStartPoint)
        .field("AnimStatus", &OilFillingWorker::AnimStatus)
        .field("agent", &OilFillingWorker::agent)
        .field("animator", &OilFillingWorker::animator)
        .field("rigidbody", &OilFillingWorker::rigidbody)
        .op("GoToCarFillingAreaPoint", &OilFillingWorker::GoToCarFillingAreaPoint)
        .op("WorkerStopPos", &OilFillingWorker::WorkerStopPos)
        .op("GoToStartPos", &OilFillingWorker::GoToStartPos)
        .op("WorkerFillingPetrol", &OilFillingWorker::WorkerFillingPetrol)
        .op("StartFillingFuelSystem", &OilFillingWorker::StartFillingFuelSystem)
        .op("StopFillingPetrol", &OilFillingWorker::StopFillingPetrol);
}
