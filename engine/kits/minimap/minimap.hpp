#pragma once
// The minimap: a top-down view of the streets around the player with the route to the current
// target and a few highlighted icons. The game points it (camera shown, route ends, the target in
// slot 0); the front-end draws what MinimapRenderer hands it.
//
//   MinimapCamera    the view: centred on a followed transform, seen from above, zoomable
//   MinimapItem      an icon for a scene object (sprite, colour); shown while enabled
//   MinimapRoute     the route line from a starting point to a destination point
//   MinimapRenderer  the UI element: which camera it shows, its highlighted items, its route
//
// View coordinates: the map's square, -1..1 on both axes, (0, 0) at the camera's centre, x to the
// right, y up. Up is world +z (north), or the followed transform's forward when the camera turns
// with it. A point `visibleRadius()` metres from the centre along an axis lies on the square's edge.
#include <optional>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/services/assets.hpp"

namespace engine {

class MinimapCamera : public Component {
public:
    ObjectRef target;       // followed transform; empty: the camera's own object
    float height = 100;     // metres above the followed transform
    float viewRadius = 60;  // metres from the centre to the edge at zoom 1
    float zoom = 1;         // above 1 shows less ground, larger
    float minZoom = 0.5f, maxZoom = 4;
    bool rotateWithTarget = false;

    // Zoom within [minZoom, maxZoom].
    void setZoom(float value);
    float visibleRadius() const;
    // The ground point at the centre of the view (the followed transform's position).
    Vec3 centre() const;
    // Degrees about the vertical axis that point up on the map: 0 for north, else the followed
    // transform's heading (0 = +z, 90 = +x).
    float heading() const;
    // A world point in view coordinates (not clamped; outside the view it lies beyond -1..1).
    Vec2 worldToView(const Vec3& world) const;

    // With a `target` set, keeps the camera's own object `height` metres above it, looking down,
    // turned with the map.
    void onLateUpdate() override;
};

class MinimapItem : public Component {
public:
    std::shared_ptr<Sprite> icon;
    Color color;
    float size = 32;                // icon size in canvas units
    bool rotateWithObject = false;  // an arrow turns with its object's heading
    bool clampToEdge = false;       // out of view: kept on the map's edge instead of hidden
};

// The route between two transforms, for the map. Its corners come from the world's navigation mesh
// (nav_service.hpp) when a route over it exists, and are the straight line from start to destination
// otherwise (no mesh, no route between the two, or a missing end). The first corner is always the
// starting point's position and the last the destination's, as they are now: the ends follow the
// transforms every frame (late per-frame), while the corners between them are planned again when an
// end is set (at once through the setters; at the next late per-frame call when a field was written)
// or has moved `replanDistance` metres since the last plan. Without both ends there are no corners.
class MinimapRoute : public Component {
public:
    ObjectRef startPoint;
    ObjectRef destinationPoint;
    float replanDistance = 2;  // metres
    Color color{0.2f, 0.6f, 1, 1};

    void setStartPoint(ObjectRef start);
    void setDestinationPoint(ObjectRef destination);
    // Plans the corners from the current ends now.
    void replan();
    // The route's corners, start first; empty without both ends.
    const std::vector<Vec3>& corners() const { return corners_; }

    void onLateUpdate() override;

private:
    void followEnds();
    std::vector<Vec3> corners_;
    Vec3 plannedFrom_, plannedTo_;
    ObjectRef plannedStart_, plannedDestination_;
};

// One icon to draw, in view coordinates.
struct MinimapMarker {
    Handle<MinimapItem> item;
    Vec2 position;
    float rotation = 0;     // degrees clockwise on the map (for items that turn with their object)
    bool onEdge = false;    // out of view and clamped onto the edge
    bool isTarget = false;  // the item of slot 0
};

// The minimap element of the HUD (with a UIRect on its object to place it). `items` are the
// highlighted items; slot 0 is the current target.
class MinimapRenderer : public Component {
public:
    Handle<MinimapCamera> camera;
    std::vector<Handle<MinimapItem>> items;
    Handle<MinimapRoute> route;

    void setCamera(Handle<MinimapCamera> shown) { camera = shown; }
    // Puts `item` into `slot`, growing the list with empty slots as needed.
    void setHighlighted(std::size_t slot, Handle<MinimapItem> item);
    void setTarget(Handle<MinimapItem> item) { setHighlighted(0, item); }
    Handle<MinimapItem> target() const { return items.empty() ? Handle<MinimapItem>() : items.front(); }

    // What to draw now: each present highlighted item that is enabled on an active object and is in
    // view or clamped to the edge; nothing without a camera. Each item once, in slot order.
    std::vector<MinimapMarker> markers() const;
    // The route's corners in view coordinates (not clipped); empty without a camera or route.
    std::vector<Vec2> routeInView() const;
    // A view point on the canvas, inside the UIRect of this object (nothing without one).
    std::optional<Vec2> viewToCanvas(Vec2 view) const;
};

// Registers the minimap components with their fields and operations.
void registerMinimapTypes();

}  // namespace engine
