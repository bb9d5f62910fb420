// The minimap: route ends and corners, the camera's view, the renderer's markers.
#include "engine/kits/minimap/minimap.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/ui.hpp"
#include "engine/nav/nav_components.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using namespace engine;

// Compares with a small tolerance because view positions come out of divisions and rotations,
// where exact equality would fail on rounding.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

SceneObject& objectAt(World& world, const char* name, Vec3 position) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    return o;
}

// The members are initialised in the order they are declared, so the world has to come first: the
// objects and the route are created in it and held by reference.
class MinimapRouteTest : public ::testing::Test {
protected:
    World world;
    SceneObject& start = objectAt(world, "start", {-10, 0, 0});
    SceneObject& goal = objectAt(world, "goal", {10, 0, 0});
    MinimapRoute& route = world.createObject("route").addComponent<MinimapRoute>();
};

TEST_F(MinimapRouteTest, WithoutAMeshTheRouteIsTheStraightLineAndItsEndsFollowTheTransforms) {
    EXPECT_TRUE(route.corners().empty());
    route.setStartPoint(start.ref());
    EXPECT_TRUE(route.corners().empty());  // no destination yet
    route.setDestinationPoint(goal.ref());
    // With no surface in the world there is nothing to plan on, so the route is just its two ends.
    EXPECT_EQ(route.corners(), (std::vector<Vec3>{{-10, 0, 0}, {10, 0, 0}}));

    // A move too small to replan must still show in the first corner; the end points are taken
    // from the transforms each frame, not from the last plan.
    start.transform().setPosition({-10, 0, 0.5f});  // less than the replanning distance
    goal.transform().setPosition({30, 0, 4});       // more
    world.step();
    EXPECT_EQ(route.corners(), (std::vector<Vec3>{{-10, 0, 0.5f}, {30, 0, 4}}));

    SceneObject& other = objectAt(world, "other", {0, 0, -20});
    route.setDestinationPoint(other.ref());
    EXPECT_EQ(route.corners().back(), (Vec3{0, 0, -20}));
    // The route refers to the object without keeping it alive, so once the destination is
    // destroyed the next frame empties the route.
    world.destroy(other);
    world.step();
    EXPECT_TRUE(route.corners().empty());
}

// Plain assignment runs no setter, so nothing is planned until a frame notices the changed ends.
TEST_F(MinimapRouteTest, EndsWrittenAsFieldsArePlannedOnTheNextFrame) {
    route.startPoint = start.ref();
    route.destinationPoint = goal.ref();
    world.step();
    EXPECT_EQ(route.corners().size(), 2u);
}

TEST_F(MinimapRouteTest, OnAMeshTheRouteGoesRoundAWallBetweenTheExactEnds) {
    objectAt(world, "street", {0, 0, 0}).addComponent<NavSurface>().size = {40, 0, 40};
    // The wall covers z from -15 to 15 on a street reaching 20 on both sides, so the way round is
    // a 5 m gap at either end.
    objectAt(world, "wall", {0, 0, 0}).addComponent<NavObstacle>().size = {2, 2, 30};
    route.setStartPoint(start.ref());
    route.setDestinationPoint(goal.ref());
    const auto& corners = route.corners();
    // Stops the test here if there is no inner corner, as the search below skips the first and
    // last corners and needs a valid range between them.
    ASSERT_GT(corners.size(), 2u);
    EXPECT_EQ(corners.front(), (Vec3{-10, 0, 0}));
    EXPECT_EQ(corners.back(), (Vec3{10, 0, 0}));
    const bool roundTheWall =
        std::any_of(corners.begin() + 1, corners.end() - 1, [](const Vec3& c) { return std::abs(c.z) >= 15; });
    EXPECT_TRUE(roundTheWall);

    // A goal walled off on a floor of its own: the straight line stands in.
    SceneObject& island = objectAt(world, "island", {200, 0, 0});
    // This floor covers x from 195 to 205 while the street ends at 20, so both ends are on a mesh
    // but no path joins them.
    island.addComponent<NavSurface>().size = {10, 0, 10};
    route.setDestinationPoint(island.ref());
    EXPECT_EQ(route.corners(), (std::vector<Vec3>{{-10, 0, 0}, {200, 0, 0}}));
}

class MinimapViewTest : public ::testing::Test {
protected:
    MinimapItem& itemAt(const char* name, Vec3 position) {
        return objectAt(world, name, position).addComponent<MinimapItem>();
    }
    World world;
    SceneObject& player = objectAt(world, "player", {100, 0, 50});
    MinimapCamera& camera = world.createObject("minimap camera").addComponent<MinimapCamera>();
    MinimapRenderer& renderer = world.createObject("MinimapInUI").addComponent<MinimapRenderer>();
};

TEST_F(MinimapViewTest, ProjectsAroundTheFollowedTransformWithZoomAndHeading) {
    camera.target = player.ref();
    camera.viewRadius = 50;
    // The point lies 25 m to the right with a view radius of 50, which gives 25 / 50 = 0.5. The
    // next one is 50 m behind, so -1, and its height of 7 plays no part.
    expectNear(camera.worldToView({125, 0, 50}), {0.5f, 0});
    expectNear(camera.worldToView({100, 7, 0}), {0, -1});

    camera.setZoom(2);
    // Zoom 2 halves the reach to 25 m, so the same point now sits on the edge at 25 / 25 = 1.
    expectNear(camera.worldToView({125, 0, 50}), {1, 0});
    camera.setZoom(100);
    EXPECT_FLOAT_EQ(camera.zoom, camera.maxZoom);

    camera.setZoom(1);
    camera.rotateWithTarget = true;
    player.transform().setEulerAngles({0, 90, 0});  // facing +x: +x is up the map, -z to the right
    expectNear(camera.worldToView({125, 0, 50}), {0, 0.5f});
    expectNear(camera.worldToView({100, 0, 25}), {0.5f, 0});

    world.step();
    // The frame moves the camera over its target: x and z are the player's, and the height is 100.
    EXPECT_EQ(camera.transform().position(), (Vec3{100, 100, 50}));
}

TEST_F(MinimapViewTest, CameraOnThePlayerItselfStaysPut) {
    // With no target set, the camera follows its own object and must not lift it, or the player
    // would be thrown into the air.
    auto& own = player.addComponent<MinimapCamera>();
    world.step();
    EXPECT_EQ(player.transform().position(), (Vec3{100, 0, 50}));
    // 30 m ahead lands at 0.5, so the default view reaches 60 m.
    expectNear(own.worldToView({100, 0, 80}), {0, 0.5f});
}

TEST_F(MinimapViewTest, MarkersShowEnabledHighlightedItemsWithTheTargetInSlotZero) {
    camera.target = player.ref();
    camera.viewRadius = 50;
    // With the player at (100, 50) and a radius of 50, the target is at 25 / 50 = 0.5, the far
    // item at 300 / 50 = 6 and the pinned one at 100 / 50 = 2. Only the pinned one asks to be held
    // at the edge, so it is drawn at 1 and the far one is dropped.
    MinimapItem& target = itemAt("target", {100, 0, 75});
    MinimapItem& far = itemAt("far", {400, 0, 50});
    MinimapItem& pinned = itemAt("pinned", {100, 0, 150});
    pinned.clampToEdge = true;
    MinimapItem& off = itemAt("off", {100, 0, 50});
    off.setEnabled(false);

    EXPECT_TRUE(renderer.markers().empty());  // no camera shown yet
    renderer.setCamera(&camera);
    // Filling slot 2 of an empty list grows it to 3; slots 0 and 1 stay empty and must be skipped
    // when markers are made.
    renderer.setHighlighted(2, &far);
    ASSERT_EQ(renderer.items.size(), 3u);
    renderer.setHighlighted(1, &pinned);
    renderer.items.push_back(&off);
    renderer.items.push_back(&pinned);  // listed twice, drawn once
    renderer.setTarget(&target);
    EXPECT_EQ(renderer.target().get(), &target);

    const auto markers = renderer.markers();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].item.get(), &target);
    EXPECT_TRUE(markers[0].isTarget);
    expectNear(markers[0].position, {0, 0.5f});
    EXPECT_EQ(markers[1].item.get(), &pinned);
    EXPECT_TRUE(markers[1].onEdge);
    EXPECT_FALSE(markers[1].isTarget);
    expectNear(markers[1].position, {0, 1});

    // This item stands exactly on the player, so being disabled was the only thing hiding it.
    off.setEnabled(true);
    EXPECT_EQ(renderer.markers().size(), 3u);
}

TEST_F(MinimapViewTest, BoundOperationsPointTheMap) {
    registerMinimapTypes();
    const TypeInfo* type = TypeRegistry::global().find("MinimapRenderer");
    ASSERT_NE(type, nullptr);
    MinimapItem& target = itemAt("target", {0, 0, 0});
    // Arguments travel as handles to the base component type, as script or scene data would pass
    // them; the operation has to find the concrete type itself.
    type->findOperation("setTarget")->call(renderer, Value(Handle<Component>(&target)));
    type->findOperation("setCamera")->call(renderer, Value(Handle<Component>(&camera)));
    EXPECT_EQ(renderer.target().get(), &target);
    EXPECT_EQ(renderer.camera.get(), &camera);
}

TEST_F(MinimapViewTest, RouteAndCanvasPlacement) {
    camera.target = player.ref();
    camera.viewRadius = 50;
    renderer.camera = &camera;
    auto& route = world.createObject("route").addComponent<MinimapRoute>();
    renderer.route = &route;
    route.setStartPoint(player.ref());
    route.setDestinationPoint(objectAt(world, "goal", {150, 0, 50}).ref());
    const auto line = renderer.routeInView();
    ASSERT_EQ(line.size(), 2u);
    expectNear(line[0], {0, 0});
    // The goal is 50 m to the right at a radius of 50, so the line ends on the edge of the view.
    expectNear(line[1], {1, 0});

    // Without a canvas above it, the renderer has no place to map to and returns nothing.
    EXPECT_FALSE(renderer.viewToCanvas({0, 0}).has_value());
    auto& canvas = world.createObject("Canvas").addComponent<Canvas>();
    renderer.object().setParent(&canvas.object());
    auto& rect = renderer.object().addComponent<UIRect>();
    rect.anchor = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {20, 30};
    rect.size = {200, 100};
    // Anchor and pivot at zero make (20, 30) the lower left corner. The view's centre is then half
    // the size further on, (20 + 100, 30 + 50), and (1, -1) is the lower right corner, (220, 30).
    expectNear(*renderer.viewToCanvas({0, 0}), {120, 80});
    expectNear(*renderer.viewToCanvas({1, -1}), {220, 30});
}

}  // namespace
