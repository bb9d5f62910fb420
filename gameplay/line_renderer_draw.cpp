/*
 * Asks the navigation system for a route to `target` and copies its corners into two line
 * renderers. onFirstFrame fills `path` without drawing; after that onUpdate decides when recompute
 * runs and then ties the patch's far end to the last corner.
 */
#include "gameplay/line_renderer_draw.hpp"

#include "engine/nav/nav_service.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

void LineRendererDraw::onFirstFrame() {
    elapsed = 0;
    world().system<engine::Navigation>().findRoute(transform().position(), target->transform().position(), path);
}

void LineRendererDraw::onUpdate() {
    if (NotUseInterval) {
        recompute();
        // A one-corner route counts as no route in this mode, so the patch keeps its end.
        if (path.size() < 2) return;
    } else {
        elapsed += world().time().deltaTime;
        if (!(elapsed > Interval)) return;
        // Subtracting keeps the overshoot: with Interval 0.1, an elapsed of 0.25 leaves 0.15, so
        // the next frame recomputes again.
        elapsed -= Interval;
        recompute();
    }
    // No route: the patch keeps the end it had.
    if (!path.empty()) StartingPatchPath->setPosition(1, path.back());
}

void LineRendererDraw::recompute() {
    world().system<engine::Navigation>().findRoute(transform().position(), target->transform().position(), path);
    drawpath->setPositions(path);
    // The patch's start follows StartingPoint even when no route was found.
    StartingPatchPath->setPosition(0, StartingPoint->transform().position());
}

void registerLineRendererDrawTypes() {
    engine::registerComponent<LineRendererDraw>("LineRendererDraw")
        .field("target", &LineRendererDraw::target)
        .field("StartingPoint", &LineRendererDraw::StartingPoint)
        .field("drawpath", &LineRendererDraw::drawpath)
        .field("StartingPatchPath", &LineRendererDraw::StartingPatchPath)
        .field("Interval", &LineRendererDraw::Interval)
        .field("NotUseInterval", &LineRendererDraw::NotUseInterval)
        .field("elapsed", &LineRendererDraw::elapsed)
        .field("path", &LineRendererDraw::path);
}
