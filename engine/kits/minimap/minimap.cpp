/*
 * Projects world positions into the map's square and keeps a route line between two moving ends.
 * The renderer stores no results: each call reads the camera, items and route afresh and passes
 * points through worldToView, which works from the followed transform and not from where the
 * camera object was last placed. Route corners are state, refreshed in the late per-frame phase,
 * so reading them after it gives ends that match the current transforms.
 */
#include "engine/kits/minimap/minimap.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/media/ui.hpp"
#include "engine/nav/nav_service.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Takes x before z, so +z gives 0 and +x gives 90; the result lies within -180..180 and ignores
// pitch.
float headingOf(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
}

float groundDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// ---- MinimapCamera

void MinimapCamera::setZoom(float value) { zoom = std::clamp(value, minZoom, std::max(minZoom, maxZoom)); }

// `zoom` can be written without setZoom, so zero or less counts as 1 here and worldToView doesn't
// divide by zero through it. A radius of 60 at zoom 2 shows 30 metres.
float MinimapCamera::visibleRadius() const { return viewRadius / (zoom > 0 ? zoom : 1); }

Vec3 MinimapCamera::centre() const {
    const SceneObject* followed = target.get();
    return followed ? followed->transform().position() : transform().position();
}

float MinimapCamera::heading() const {
    if (!rotateWithTarget) return 0;
    const SceneObject* followed = target.get();
    return headingOf(followed ? followed->transform() : transform());
}

Vec2 MinimapCamera::worldToView(const Vec3& world) const {
    const Vec3 c = centre();
    const float dx = world.x - c.x, dz = world.z - c.z;
    // Turn the offset so that the heading points up the map.
    const float h = heading() * kDegToRad;
    // With heading 90, a point 30 metres towards +x gets right 0 and up 30; at a visible radius of
    // 60 that is (0, 0.5), straight ahead.
    const float right = dx * std::cos(h) - dz * std::sin(h);
    const float up = dx * std::sin(h) + dz * std::cos(h);
    const float r = visibleRadius();
    return {right / r, up / r};
}

void MinimapCamera::onLateUpdate() {
    const SceneObject* followed = target.get();
    // A camera that follows its own object must stop here, or it would climb by `height` every
    // frame.
    if (!followed || followed == &object()) return;
    transform().setPosition(followed->transform().position() + Vec3{0, height, 0});
    transform().setRotation(Quat::fromEuler({90, heading(), 0}));
}

// ---- MinimapRoute

void MinimapRoute::setStartPoint(ObjectRef start) {
    startPoint = start;
    replan();
}

void MinimapRoute::setDestinationPoint(ObjectRef destination) {
    destinationPoint = destination;
    replan();
}

// The ends are recorded before the early return, so a plan with a missing end still counts as made
// for these references and leaves no old corners behind.
void MinimapRoute::replan() {
    corners_.clear();
    plannedStart_ = startPoint;
    plannedDestination_ = destinationPoint;
    const SceneObject* start = startPoint.get();
    const SceneObject* end = destinationPoint.get();
    if (!start || !end) return;
    plannedFrom_ = start->transform().position();
    plannedTo_ = end->transform().position();
    // At least two corners are needed because followEnds writes the first and the last separately;
    // with a single one the destination would overwrite the start.
    if (!world().system<Navigation>().findRoute(plannedFrom_, plannedTo_, corners_) || corners_.size() < 2)
        corners_ = {plannedFrom_, plannedTo_};
    followEnds();
}

// Dereferences both ends unchecked, so callers must first make sure that they exist. Corners in
// between are left alone.
void MinimapRoute::followEnds() {
    if (corners_.empty()) return;
    corners_.front() = startPoint->transform().position();
    corners_.back() = destinationPoint->transform().position();
}

void MinimapRoute::onLateUpdate() {
    const SceneObject* start = startPoint.get();
    const SceneObject* end = destinationPoint.get();
    // Catches references written straight to the fields, which skip the setters' replan.
    const bool endsChanged = !(startPoint == plannedStart_) || !(destinationPoint == plannedDestination_);
    // Movement is measured from the last plan, not the last frame, so slow drift adds up: at a
    // `replanDistance` of 2, steps of 0.5 metres in one direction replan on the fourth. Height
    // changes don't count. A missing end replans each frame, which just clears the corners.
    if (endsChanged || !start || !end ||
        groundDistance(start->transform().position(), plannedFrom_) >= replanDistance ||
        groundDistance(end->transform().position(), plannedTo_) >= replanDistance)
        replan();
    else
        followEnds();
}

// ---- MinimapRenderer

void MinimapRenderer::setHighlighted(std::size_t slot, Handle<MinimapItem> item) {
    // Slot 3 in an empty list makes four entries, the first three empty; markers() skips those.
    if (items.size() <= slot) items.resize(slot + 1);
    items[slot] = item;
}

std::vector<MinimapMarker> MinimapRenderer::markers() const {
    std::vector<MinimapMarker> out;
    const MinimapCamera* cam = camera.get();
    if (!cam) return out;
    for (std::size_t slot = 0; slot < items.size(); ++slot) {
        MinimapItem* item = items[slot].get();
        if (!item || !item->isActiveAndEnabled()) continue;
        // The first slot wins, so a target that is also listed later keeps its `isTarget` mark.
        if (std::any_of(out.begin(), out.end(), [&](const MinimapMarker& m) { return m.item.get() == item; })) continue;
        MinimapMarker m{item, cam->worldToView(item->transform().position())};
        m.isTarget = slot == 0;
        // Relative to the map's own turn: an item facing 90 on a map with heading 90 gets 0 and
        // points up.
        if (item->rotateWithObject) m.rotation = headingOf(item->transform()) - cam->heading();
        // The larger offset is used because the map is square, not round. Dividing both axes by it
        // keeps the direction: (2, 1) has reach 2 and lands on the edge at (1, 0.5). A reach of
        // exactly 1 is still in view.
        const float reach = std::max(std::abs(m.position.x), std::abs(m.position.y));
        if (reach > 1) {
            if (!item->clampToEdge) continue;
            m.position = {m.position.x / reach, m.position.y / reach};
            m.onEdge = true;
        }
        out.push_back(m);
    }
    return out;
}

std::vector<Vec2> MinimapRenderer::routeInView() const {
    std::vector<Vec2> out;
    const MinimapCamera* cam = camera.get();
    const MinimapRoute* r = route.get();
    if (!cam || !r) return out;
    for (const Vec3& c : r->corners()) out.push_back(cam->worldToView(c));
    return out;
}

std::optional<Vec2> MinimapRenderer::viewToCanvas(Vec2 view) const {
    const UIRect* rect = object().getComponent<UIRect>();
    if (!rect) return std::nullopt;
    const UIArea area = rect->canvasArea();
    // Maps -1..1 to 0..1 of the rectangle: x 0.5 in an area starting at 100 and 200 wide gives
    // 250.
    return Vec2{area.min.x + (view.x + 1) / 2 * area.size.x, area.min.y + (view.y + 1) / 2 * area.size.y};
}

void registerMinimapTypes() {
    // The setZoom op clamps, while a write to the zoom field is taken as it is.
    registerComponent<MinimapCamera>("MinimapCamera")
        .field("target", &MinimapCamera::target)
        .field("height", &MinimapCamera::height)
        .field("viewRadius", &MinimapCamera::viewRadius)
        .field("zoom", &MinimapCamera::zoom)
        .field("minZoom", &MinimapCamera::minZoom)
        .field("maxZoom", &MinimapCamera::maxZoom)
        .field("rotateWithTarget", &MinimapCamera::rotateWithTarget)
        .op("setZoom", &MinimapCamera::setZoom);
    registerComponent<MinimapItem>("MinimapItem")
        .field("icon", &MinimapItem::icon)
        .field("color", &MinimapItem::color)
        .field("size", &MinimapItem::size)
        .field("rotateWithObject", &MinimapItem::rotateWithObject)
        .field("clampToEdge", &MinimapItem::clampToEdge);
    registerComponent<MinimapRoute>("MinimapRoute")
        .field("startPoint", &MinimapRoute::startPoint)
        .field("destinationPoint", &MinimapRoute::destinationPoint)
        .field("replanDistance", &MinimapRoute::replanDistance)
        .field("color", &MinimapRoute::color)
        .op("setStartPoint", &MinimapRoute::setStartPoint)
        .op("setDestinationPoint", &MinimapRoute::setDestinationPoint)
        .op("replan", &MinimapRoute::replan);
    registerComponent<MinimapRenderer>("MinimapRenderer")
        .field("camera", &MinimapRenderer::camera)
        .field("items", &MinimapRenderer::items)
        .field("route", &MinimapRenderer::route)
        .op("setCamera", &MinimapRenderer::setCamera)
        .op("setTarget", &MinimapRenderer::setTarget);
}

}  // namespace engine
