/*
 * Draws the car's route by steering a separate navigation agent and copying its corners into a
 * line. onEnabled clears a flag, the next active onUpdate uses that frame to send the agent off,
 * and later frames draw, scroll and count down to the next agent reset. The countdown is not
 * restarted by enabling, so it goes on from where it stopped.
 */
#include "gameplay/path_draw_to_testination.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/route_line.hpp"

namespace {

// Seconds between re-plannings of the route from the car's current position.
constexpr float kReplanInterval = 1.5f;

}  // namespace

void PathDrawToTestination::onEnabled() { NotUseInterval = false; }

void PathDrawToTestination::onUpdate() {
    if (!target || !StartPathDraw) {
        // This return also pauses the scrolling and the countdown.
        drawpath->setEnabled(false);
        return;
    }
    engine::NavAgent& agent = *Currentagent;
    // Leaves before the first-frame step, so that step waits until the agent is enabled.
    if (!agent.enabled()) return;

    const engine::Vec3 here = transform().position();
    if (!NotUseInterval) {
        NotUseInterval = true;
        agent.setDestination(target->transform().position());
        agent.transform().setPosition(here);
        // The line is not switched on this frame; drawing begins on the next one.
        return;
    }

    drawpath->setEnabled(true);
    if (agent.object().activeSelf()) {
        // Draws the route the agent already holds before the destination is set again below.
        // Without a path the line keeps its old points.
        if (agent.hasPath()) SetPath();
        if (agent.isOnNavMesh()) agent.setDestination(target->transform().position());
    }

    // A line drawn without the arrow material simply does not scroll.
    if (CurrentMaterial)
        CurrentMaterial->setTextureOffset("_MainTex", {static_cast<float>(world().time().time) * scrollSpeed, 0});

    time_ -= world().time().deltaTime;
    if (time_ < 0) {
        // The agent is moved while its object is off, so switching it on starts it at the car. The
        // destination is sent again by the next frame's update.
        agent.object().setActive(false);
        agent.transform().setPosition(here);
        // Sets the full interval and drops any overshoot: at -0.02 the next reset still comes 1.5
        // s later.
        time_ = kReplanInterval;
        agent.object().setActive(true);
    }
}

void PathDrawToTestination::SetPath() { drawRouteCorners(*drawpath, transform().position(), Currentagent->corners()); }

void registerPathDrawToTestinationTypes() {
    engine::registerComponent<PathDrawToTestination>("PathDrawToTestination")
        .field("drawpath", &PathDrawToTestination::drawpath)
        .field("CurrentMaterial", &PathDrawToTestination::CurrentMaterial)
        .field("Currentagent", &PathDrawToTestination::Currentagent)
        .field("target", &PathDrawToTestination::target)
        .field("StartPathDraw", &PathDrawToTestination::StartPathDraw)
        .field("NotUseInterval", &PathDrawToTestination::NotUseInterval)
        .field("scrollSpeed", &PathDrawToTestination::scrollSpeed)
        .field("time_", &PathDrawToTestination::time_)
        .op("SetPath", &PathDrawToTestination::SetPath);
}
