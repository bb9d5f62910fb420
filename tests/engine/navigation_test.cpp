/*
 * Checks navigation meshes built from flat, turnable boxes, and agents that walk routes over them.
 * Each test builds a mesh from walkable and obstacle boxes, then asks it for routes, nearest
 * points or membership, or hands it to an agent that is stepped through time. Expected results
 * come from small geometry helpers that work on the boxes themselves, so a route is judged against
 * the wall's footprint and not against the mesh. Most cases are tables of named parameters sharing
 * one test body, and the box constants are shared, read-only input. An agent needs a successful
 * setDestination before its steps lead anywhere.
 */
#include "engine/nav/navigation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::NavAgentMotion;
using engine::NavBox;
using engine::NavBuildSettings;
using engine::NavMesh;
using engine::NavPoint;

// The 20 x 20 m test floor, centred on the origin.
const NavBox floor20{0.0f, 0.0f, 10.0f, 10.0f, 0.0f, 0.0f};
// A wall across the middle of it along z, leaving 4 m gaps at both ends.
const NavBox middleWall{0.0f, 0.0f, 0.5f, 6.0f, 0.0f, 0.0f};

// The EXPECT records a failed build together with its error text but does not stop the test, and
// the null pointer is still returned. Callers therefore need their own ASSERT_NE before they
// dereference the mesh.
std::unique_ptr<NavMesh> buildMesh(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                                   const NavBuildSettings& settings = {}) {
    std::string error;
    auto mesh = NavMesh::build(walkable, obstacles, settings, &error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

float distance(NavPoint a, NavPoint b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Ignores y, so ends at different heights, or ends that snapping moved vertically, still compare
// by their ground position.
float horizontalDistance(NavPoint a, NavPoint b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Sums the straight pieces between neighbouring corners. An empty or single-corner route has no
// pieces and gives 0.
float length(const std::vector<NavPoint>& corners) {
    float total = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
    return total;
}

// Box-local ground coordinates of a world point (the inverse of the box's yaw).
std::pair<float, float> toLocal(const NavBox& box, NavPoint p) {
    // Rotation signs must match the engine's yaw. With yaw 30, the world point (4.33, -2.5) maps
    // to local (5, 0), which is on the box's own +x axis. Flipping a sign would make crossesBox
    // and clearance test a mirrored box for slanted walls.
    const float yaw = box.yawDegrees * std::numbers::pi_v<float> / 180.0f;
    const float dx = p.x - box.centerX;
    const float dz = p.z - box.centerZ;
    return {dx * std::cos(yaw) - dz * std::sin(yaw), dx * std::sin(yaw) + dz * std::cos(yaw)};
}

// True when the ground-plane segment a-b passes through the inside of the box's footprint.
bool crossesBox(NavPoint a, NavPoint b, const NavBox& box) {
    const auto [ax, az] = toLocal(box, a);
    const auto [bx, bz] = toLocal(box, b);
    // Clip the parameter range [0, 1] against the four sides (Liang-Barsky).
    float enter = 0.0f;
    // The part of the segment inside the box is [enter, leave]. Each side can only shrink it, so
    // the order of the sides does not matter.
    float leave = 1.0f;
    // Sides come in the order -x, +x, -z, +z. A negative delta means the segment moves inwards
    // across that side, a positive one outwards. The matching room value is how far point a lies
    // inside that side, negative when it is outside.
    const float deltas[4] = {-(bx - ax), bx - ax, -(bz - az), bz - az};
    const float room[4] = {ax + box.halfX, box.halfX - ax, az + box.halfZ, box.halfZ - az};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so dividing would be meaningless. It either
        // misses the box entirely or this side sets no limit. Room of exactly 0 counts as a miss,
        // so sliding along a wall's face is not a crossing.
        if (deltas[i] == 0.0f) {
            if (room[i] <= 0.0f) return false;
            continue;
        }
        // For (-3, 0) to (3, 0) against middleWall, the -x side gives -2.5 / -6 = 0.42 for enter
        // and the +x side 3.5 / 6 = 0.58 for leave, so the segment is inside between them.
        const float t = room[i] / deltas[i];
        if (deltas[i] < 0.0f)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    // Strict, so touching a single point such as a footprint corner is not a crossing.
    return enter < leave;
}

// Smallest ground-plane distance from the segment a-b to the box's footprint (0 when they meet),
// sampled every few centimetres.
float clearance(NavPoint a, NavPoint b, const NavBox& box) {
    // Spacing is the segment's length over 400, so 5 cm for a 20 m segment. The true minimum can
    // fall between two samples, which makes the result slightly too large at worst, never too
    // small beyond rounding.
    constexpr int samples = 400;
    float smallest = 1e9f;
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / samples;
        const auto [lx, lz] = toLocal(box, {a.x + (b.x - a.x) * t, 0.0f, a.z + (b.z - a.z) * t});
        // How far the point sticks out past the box on each axis, 0 when within its extent. Beside
        // a face one term is 0 and the other is the distance; past a corner hypot combines both.
        const float outX = std::max(std::abs(lx) - box.halfX, 0.0f);
        const float outZ = std::max(std::abs(lz) - box.halfZ, 0.0f);
        smallest = std::min(smallest, std::hypot(outX, outZ));
    }
    return smallest;
}

// Tests the helper itself, since the route tests rely on its answers. The second segment passes
// beyond the wall's end at z = 6, and the third stops at x = -1, short of the face at -0.5: there
// enter becomes 1.25 while leave stays 1.
TEST(NavigationCrossesBox, DetectsCrossingAndMiss) {
    EXPECT_TRUE(crossesBox({-3, 0, 0}, {3, 0, 0}, middleWall));
    EXPECT_FALSE(crossesBox({-3, 0, 7}, {3, 0, 7}, middleWall));
    EXPECT_FALSE(crossesBox({-3, 0, 0}, {-1, 0, 0}, middleWall));
}

struct WallCase {
    const char* name;
    NavBox wall;
    int tileSize;

    // GoogleTest prints a parameter through this operator when a case fails, so the report shows
    // the case's name instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const WallCase& c) { return out << c.name; }
};

// The wall and tile size vary while the floor and both end points stay fixed, so every wall in the
// table must block the line from x = -6 to x = 6 at z = 0.
class NavigationWallRoute : public testing::TestWithParam<WallCase> {};

TEST_P(NavigationWallRoute, GoesAroundTheWall) {
    const WallCase& c = GetParam();
    NavBuildSettings settings;
    settings.tileSize = c.tileSize;
    const auto mesh = buildMesh({floor20}, {c.wall}, settings);
    ASSERT_NE(mesh, nullptr);
    const NavPoint from{-6.0f, 0.0f, 0.0f};
    const NavPoint to{6.0f, 0.0f, 0.0f};
    ASSERT_TRUE(crossesBox(from, to, c.wall)) << "the straight line must be blocked for this case to mean anything";

    std::vector<NavPoint> corners;
    ASSERT_TRUE(mesh->findRoute(from, to, corners));
    // Start, end and at least one turn. A two-corner route would be the blocked straight line.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(horizontalDistance(corners.front(), from), 0.01f);
    EXPECT_LT(horizontalDistance(corners.back(), to), 0.01f);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        EXPECT_FALSE(crossesBox(corners[i - 1], corners[i], c.wall)) << "segment " << i;
        // The agent's 0.3 m radius, less what outline simplification may cut from it.
        EXPECT_GT(clearance(corners[i - 1], corners[i], c.wall), 0.2f) << "segment " << i;
        EXPECT_TRUE(mesh->isOnMesh(corners[i], 0.05f)) << "corner " << i;
    }
    // The straight line is 12 m. Around middleWall, with turns about 0.4 m clear of its ends, the
    // route is roughly 18 m, so the 1 m margin leaves plenty of room for differences in the mesh
    // outline.
    EXPECT_GT(length(corners), horizontalDistance(from, to) + 1.0f);
}

// The small tile sizes make the route cross tile borders, where neighbouring pieces of mesh have
// to link up. TurnedQuarter swaps the half sizes and turns by 90 degrees, which gives the same
// footprint as middleWall. The last argument turns each name into a test name suffix, so names
// must be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Walls, NavigationWallRoute,
                         testing::Values(WallCase{"AxisAligned", middleWall, 128},
                                         WallCase{"AxisAlignedSmallTiles", middleWall, 16},
                                         WallCase{"TurnedQuarter", {0.0f, 0.0f, 6.0f, 0.5f, 90.0f, 0.0f}, 128},
                                         WallCase{"Slanted", {0.0f, 0.0f, 0.5f, 6.0f, 30.0f, 0.0f}, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Navigation, PositiveYawTurnsPositiveZTowardsPositiveX) {
    // A long bar along x, turned by 30 degrees: its +x end swings to negative z.
    const NavBox bar{0.0f, 0.0f, 6.0f, 0.5f, 30.0f, 0.0f};
    const auto mesh = buildMesh({floor20}, {bar});
    ASSERT_NE(mesh, nullptr);
    // The bar's direction is (c, -s), so 5 m along it is (4.33, -2.5), inside the obstacle. The
    // mirrored point (4.33, 2.5) lies almost 4 m clear of it. With yaw turning the other way, both
    // answers would swap.
    const float c = std::cos(std::numbers::pi_v<float> / 6.0f);
    const float s = std::sin(std::numbers::pi_v<float> / 6.0f);
    EXPECT_FALSE(mesh->isOnMesh({5.0f * c, 0.0f, -5.0f * s}, 0.1f));
    EXPECT_TRUE(mesh->isOnMesh({5.0f * c, 0.0f, 5.0f * s}, 0.1f));
}

// The expected point follows from the 0.4 m margin: the wall face at 0.5 puts the mesh edge at
// 0.9, and the floor edge at 10 puts it at 9.6.
struct SnapCase {
    const char* name;
    NavPoint query;
    NavPoint expected;

    friend std::ostream& operator<<(std::ostream& out, const SnapCase& c) { return out << c.name; }
};

class NavigationSnap : public testing::TestWithParam<SnapCase> {};

TEST_P(NavigationSnap, DestinationMovesToNearestMeshPoint) {
    const SnapCase& c = GetParam();
    const auto mesh = buildMesh({floor20}, {middleWall});
    ASSERT_NE(mesh, nullptr);
    // The mesh keeps 0.4 m (the 0.3 m radius in whole 0.2 m cells) from walls and floor edges.
    constexpr float tolerance = 0.3f;

    // Checked against the expected position first, then used as the reference for both ends of the
    // routes below, so nearestPoint and findRoute have to snap a point to the same place.
    const NavPoint nearest = mesh->nearestPoint(c.query);
    EXPECT_LT(distance(nearest, c.expected), tolerance)
        << "nearest (" << nearest.x << ", " << nearest.y << ", " << nearest.z << ")";
    EXPECT_TRUE(mesh->isOnMesh(nearest, 0.01f));

    std::vector<NavPoint> corners;
    ASSERT_TRUE(mesh->findRoute({6.0f, 0.0f, 3.0f}, c.query, corners));
    EXPECT_LT(distance(corners.back(), nearest), 0.01f);

    // Snapping applies to the start as well.
    ASSERT_TRUE(mesh->findRoute(c.query, {6.0f, 0.0f, 3.0f}, corners));
    EXPECT_LT(distance(corners.front(), nearest), 0.01f);
}

// InsideWall starts at x = 0.2, off the wall's middle, so the +x edge is clearly nearer (0.7 m
// against 1.1 m) and the answer is unambiguous. FarOutOfTown shows that the search has no short
// distance limit, and AboveFloor that a point 5 m up still drops to the floor.
INSTANTIATE_TEST_SUITE_P(Points, NavigationSnap,
                         testing::Values(SnapCase{"InsideWall", {0.2f, 0.0f, 1.0f}, {0.9f, 0.0f, 1.0f}},
                                         SnapCase{"FarOffFloor", {40.0f, 0.0f, 1.0f}, {9.6f, 0.0f, 1.0f}},
                                         SnapCase{"FarOutOfTown", {1.0e5f, 0.0f, 1.0e5f}, {9.6f, 0.0f, 9.6f}},
                                         SnapCase{"JustOffFloor", {3.0f, 0.0f, -10.5f}, {3.0f, 0.0f, -9.6f}},
                                         SnapCase{"AboveFloor", {3.0f, 5.0f, 3.0f}, {3.0f, 0.0f, 3.0f}},
                                         SnapCase{"OnFloor", {3.0f, 0.0f, 3.0f}, {3.0f, 0.0f, 3.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Navigation, NearestPointIsNearestByDistanceNotByBox) {
    // From the origin, floor A's corner (14, 14) lies inside the 16 m square around it and floor B's
    // edge (18, 0) outside it, yet B is the nearer (18 m against 19.8 m).
    NavBuildSettings exact;
    // With the default radius the mesh edges would move inwards by 0.4 m, shifting the distances
    // compared here and leaving floorB, 1 m deep, as a strip about 0.2 m wide.
    exact.agentRadius = 0.0f;
    const NavBox floorA{17.0f, 17.0f, 3.0f, 3.0f, 0.0f, 0.0f};
    const NavBox floorB{19.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f};
    const auto mesh = buildMesh({floorA, floorB}, {}, exact);
    ASSERT_NE(mesh, nullptr);
    const NavPoint nearest = mesh->nearestPoint({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(nearest.x, 18.0f, 0.1f);
    EXPECT_NEAR(nearest.z, 0.0f, 0.1f);
}

struct OnMeshCase {
    const char* name;
    NavPoint point;
    float tolerance;
    bool onMesh;

    friend std::ostream& operator<<(std::ostream& out, const OnMeshCase& c) { return out << c.name; }
};

class NavigationOnMesh : public testing::TestWithParam<OnMeshCase> {};

TEST_P(NavigationOnMesh, Answers) {
    const OnMeshCase& c = GetParam();
    const auto mesh = buildMesh({floor20}, {middleWall});
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->isOnMesh(c.point, c.tolerance), c.onMesh);
}

// The point at x = 0.6 is outside the wall but about 0.3 m from the mesh edge at 0.9, so a
// tolerance of 0.1 rejects it and 1.0 accepts it. WithinClimbAbove passes with zero tolerance, so
// the height allowance is separate from the tolerance; 3 m up is beyond it.
INSTANTIATE_TEST_SUITE_P(Points, NavigationOnMesh,
                         testing::Values(OnMeshCase{"OpenFloor", {3.0f, 0.0f, 3.0f}, 0.1f, true},
                                         OnMeshCase{"OpenFloorNoTolerance", {3.0f, 0.0f, 3.0f}, 0.0f, true},
                                         OnMeshCase{"InsideWall", {0.0f, 0.0f, 0.0f}, 0.1f, false},
                                         OnMeshCase{"BesideWallInClearance", {0.6f, 0.0f, 0.0f}, 0.1f, false},
                                         OnMeshCase{"BesideWallWideTolerance", {0.6f, 0.0f, 0.0f}, 1.0f, true},
                                         OnMeshCase{"OffFloor", {30.0f, 0.0f, 0.0f}, 0.5f, false},
                                         OnMeshCase{"WithinClimbAbove", {3.0f, 0.3f, 3.0f}, 0.0f, true},
                                         OnMeshCase{"FarAbove", {3.0f, 3.0f, 3.0f}, 0.1f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FloorsCase {
    const char* name;
    NavBox second;  // beside floorLeft
    bool connected;

    friend std::ostream& operator<<(std::ostream& out, const FloorsCase& c) { return out << c.name; }
};

// Spans x from -13 to -3, so a second floor with a half size of 5 touches it when centred at x = 2
// and leaves a 6 m gap when centred at 8.
const NavBox floorLeft{-8.0f, 0.0f, 5.0f, 5.0f, 0.0f, 0.0f};

class NavigationFloors : public testing::TestWithParam<FloorsCase> {};

TEST_P(NavigationFloors, RouteExistsOnlyWhenConnected) {
    const FloorsCase& c = GetParam();
    const auto mesh = buildMesh({floorLeft, c.second}, {});
    ASSERT_NE(mesh, nullptr);
    const NavPoint from{-8.0f, 0.0f, 0.0f};
    // Uses the second floor's own height, so the target lies on the stepped or raised floor and
    // not below it.
    const NavPoint to{c.second.centerX, c.second.y, 0.0f};
    // Starts with a stale corner, so the emptiness check below proves that a failed search clears
    // the caller's list.
    std::vector<NavPoint> corners{{1.0f, 2.0f, 3.0f}};
    EXPECT_EQ(mesh->findRoute(from, to, corners), c.connected);
    EXPECT_EQ(corners.empty(), !c.connected);

    NavAgentMotion agent;
    EXPECT_EQ(agent.setDestination(*mesh, from, to), c.connected);
    EXPECT_EQ(agent.hasPath(), c.connected);
    // Without a path the agent stays put and is not arrived, even though its remaining distance is
    // 0. A remaining distance of 0 alone therefore does not mean arrival.
    if (!c.connected) {
        EXPECT_TRUE(agent.corners().empty());
        EXPECT_EQ(agent.step(from, 1.0f), from);
        EXPECT_FALSE(agent.arrived(from));
        EXPECT_EQ(agent.remainingDistance(), 0.0f);
    }
}

// All floors are at height 0 except the last two: a 0.2 m rise can be climbed and joins the
// floors, a 1 m ledge cannot and keeps them apart although their edges touch.
INSTANTIATE_TEST_SUITE_P(Layouts, NavigationFloors,
                         testing::Values(FloorsCase{"GapBetween", {8.0f, 0.0f, 5.0f, 5.0f, 0.0f, 0.0f}, false},
                                         FloorsCase{"Touching", {2.0f, 0.0f, 5.0f, 5.0f, 0.0f, 0.0f}, true},
                                         FloorsCase{"Overlapping", {0.0f, 0.0f, 5.0f, 5.0f, 0.0f, 0.0f}, true},
                                         FloorsCase{"TouchingLowStep", {2.0f, 0.0f, 5.0f, 5.0f, 0.0f, 0.2f}, true},
                                         FloorsCase{"TouchingHighLedge", {2.0f, 0.0f, 5.0f, 5.0f, 0.0f, 1.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationAgent, WalksAroundTheWallAndStopsShortOfTheEnd) {
    const auto mesh = buildMesh({floor20}, {middleWall});
    ASSERT_NE(mesh, nullptr);
    NavAgentMotion agent;
    agent.setSpeed(2.0f);
    agent.setStoppingDistance(0.5f);
    const NavPoint start{-6.0f, 0.0f, -3.0f};
    const NavPoint goal{6.0f, 0.0f, 3.0f};
    ASSERT_TRUE(agent.setDestination(*mesh, start, goal));
    EXPECT_EQ(agent.destination(), goal);
    const float routeLength = length(agent.corners());
    // The stopping distance is not subtracted: the remaining distance runs to the last corner.
    EXPECT_NEAR(agent.remainingDistance(), routeLength, 1e-3f);
    ASSERT_GT(routeLength, horizontalDistance(start, goal) + 1.0f);

    constexpr float dt = 1.0f / 60.0f;
    // Time is distance over speed. An 18.5 m route would leave 18 m to walk, 9 s at 2 m/s, so
    // about 540 steps of 1/60 s. The comparison below allows one step either way for rounding.
    const int expectedSteps = static_cast<int>(std::ceil((routeLength - 0.5f) / 2.0f / dt));
    // Walking begins at the route's first corner, since the start may have been snapped to the
    // mesh.
    NavPoint at = agent.corners().front();
    int steps = 0;
    // The step cap ends the loop if the agent never arrives; the ASSERT after it tells the two
    // exits apart.
    while (!agent.arrived(at) && steps < 10 * expectedSteps) {
        const NavPoint next = agent.step(at, dt);
        // An upper bound and not an equality: a step that turns a corner, or the shortened last
        // one, covers less straight distance than speed times dt.
        EXPECT_LE(distance(at, next), 2.0f * dt + 1e-4f);
        EXPECT_FALSE(crossesBox(at, next, middleWall)) << "step " << steps;
        at = next;
        ++steps;
    }
    ASSERT_TRUE(agent.arrived(at));
    EXPECT_NEAR(steps, expectedSteps, 1);
    // Tighter than one step of 0.033 m, so a full last step could miss it: the agent has to cut
    // that step short to stop at 0.5 m.
    EXPECT_NEAR(agent.remainingDistance(), 0.5f, 0.01f);
    EXPECT_NEAR(horizontalDistance(at, agent.corners().back()), 0.5f, 0.05f);

    // Arrived agents stand still.
    EXPECT_EQ(agent.step(at, dt), at);
}

TEST(NavigationAgent, OneLongStepPassesEveryCorner) {
    const auto mesh = buildMesh({floor20}, {middleWall});
    ASSERT_NE(mesh, nullptr);
    NavAgentMotion agent;
    agent.setSpeed(2.0f);
    ASSERT_TRUE(agent.setDestination(*mesh, {-6.0f, 0.0f, -3.0f}, {6.0f, 0.0f, 3.0f}));
    ASSERT_GE(agent.corners().size(), 3u);
    // 100 s at 2 m/s is 200 m, far more than the route, so a single call must follow several
    // segments and stop at the end instead of running past it. With no stopping distance set, the
    // end is exactly the last corner.
    const NavPoint end = agent.step(agent.corners().front(), 100.0f);
    EXPECT_EQ(end, agent.corners().back());
    EXPECT_TRUE(agent.arrived(end));
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST(NavigationAgent, NoMotionWithoutTimeOrSpeed) {
    const auto mesh = buildMesh({floor20}, {});
    ASSERT_NE(mesh, nullptr);
    NavAgentMotion agent;
    // A negative speed is stored as 0 and does not make the agent walk backwards.
    agent.setSpeed(-3.0f);
    EXPECT_EQ(agent.speed(), 0.0f);
    ASSERT_TRUE(agent.setDestination(*mesh, {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}));
    const NavPoint start = agent.corners().front();
    EXPECT_EQ(agent.step(start, 1.0f), start);
    // With a valid speed, zero or negative time must still leave the agent in place, so both
    // factors are checked separately.
    agent.setSpeed(1.0f);
    EXPECT_EQ(agent.step(start, 0.0f), start);
    EXPECT_EQ(agent.step(start, -1.0f), start);
    EXPECT_FALSE(agent.arrived(start));
}

TEST(NavigationAgent, DestinationAtItsOwnPositionIsArrival) {
    const auto mesh = buildMesh({floor20}, {});
    ASSERT_NE(mesh, nullptr);
    NavAgentMotion agent;
    // Taken from the mesh so that snapping has nothing to move, which lets the exact comparison
    // after the step hold. The route has no length, and the step must cope with that.
    const NavPoint here = mesh->nearestPoint({2.0f, 0.0f, 2.0f});
    ASSERT_TRUE(agent.setDestination(*mesh, here, here));
    EXPECT_TRUE(agent.arrived(here));
    EXPECT_EQ(agent.step(here, 1.0f), here);
}

struct BuildFailureCase {
    const char* name;
    std::vector<NavBox> walkable;
    std::vector<NavBox> obstacles;
    NavBuildSettings settings;
    // A fragment the error text must contain, so the rest of the wording may change without
    // breaking the case.
    const char* errorPart;

    friend std::ostream& operator<<(std::ostream& out, const BuildFailureCase& c) { return out << c.name; }
};

class NavigationBuildFailure : public testing::TestWithParam<BuildFailureCase> {};

TEST_P(NavigationBuildFailure, ReturnsNullWithReason) {
    const BuildFailureCase& c = GetParam();
    std::string error;
    // Calls build directly because buildMesh reports a null mesh as a failure, and here null is
    // the expected result.
    EXPECT_EQ(NavMesh::build(c.walkable, c.obstacles, c.settings, &error), nullptr);
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
}

// Lets a case change one setting inline while the others keep their defaults.
NavBuildSettings withCellSize(float cellSize) {
    NavBuildSettings s;
    s.cellSize = cellSize;
    return s;
}

// Box numbers in the messages count from 0 within their own list, so the NaN box after middleWall
// is obstacle box 1. AllCarved covers the 10 m half size with 11 m. FloorSmallerThanAgent is 0.4 m
// wide, less than the 0.3 m radius removed from both sides. TooManyTiles asks for 100,000 cells
// along each side.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationBuildFailure,
    testing::Values(
        BuildFailureCase{"NoFloor", {}, {}, {}, "no walkable surface"},
        BuildFailureCase{"ZeroCellSize", {floor20}, {}, withCellSize(0.0f), "cell size"},
        BuildFailureCase{"FlatBox", {{0.0f, 0.0f, 0.0f, 5.0f, 0.0f, 0.0f}}, {}, {}, "walkable box 0"},
        BuildFailureCase{
            "BadObstacle", {floor20}, {middleWall, {0.0f, 0.0f, NAN, 1.0f, 0.0f, 0.0f}}, {}, "obstacle box 1"},
        BuildFailureCase{"AllCarved", {floor20}, {{0.0f, 0.0f, 11.0f, 11.0f, 0.0f, 0.0f}}, {}, "nothing walkable"},
        BuildFailureCase{"FloorSmallerThanAgent", {{0.0f, 0.0f, 0.2f, 0.2f, 0.0f, 0.0f}}, {}, {}, "nothing walkable"},
        BuildFailureCase{
            "TooManyTiles", {{0.0f, 0.0f, 5000.0f, 5000.0f, 0.0f, 0.0f}}, {}, withCellSize(0.1f), "tiles"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SurfaceCase {
    const char* name;
    std::vector<NavBox> walkable;
    std::vector<NavBox> obstacles;
    NavPoint from;  // each end at the height of its floor
    NavPoint to;
    std::vector<float> heights;  // of the floors the route crosses

    friend std::ostream& operator<<(std::ostream& out, const SurfaceCase& c) { return out << c.name; }
};

class NavigationSurface : public testing::TestWithParam<SurfaceCase> {};

TEST_P(NavigationSurface, CornersAndNearestPointsLieOnTheSurface) {
    const SurfaceCase& c = GetParam();
    const auto mesh = buildMesh(c.walkable, c.obstacles);
    ASSERT_NE(mesh, nullptr);
    std::vector<NavPoint> corners;
    ASSERT_TRUE(mesh->findRoute(c.from, c.to, corners));
    ASSERT_GE(corners.size(), 3u) << "the route should turn for the case to show its corners";
    // Heights are compared exactly here and in the loop, so a corner carrying a height that is
    // merely close to its floor's fails.
    EXPECT_EQ(corners.front().y, c.from.y);
    EXPECT_EQ(corners.back().y, c.to.y);
    for (const NavPoint& corner : corners) {
        EXPECT_NE(std::ranges::find(c.heights, corner.y), c.heights.end())
            << "corner (" << corner.x << ", " << corner.y << ", " << corner.z << ")";
        EXPECT_TRUE(mesh->isOnMesh(corner, 0.05f));
    }
    // From a little above the floor, the nearest point is on it.
    EXPECT_EQ(mesh->nearestPoint({c.from.x, c.from.y + 0.3f, c.from.z}).y, c.from.y);
}

// Each layout has an obstacle between the ends to force a turn. In LowStep it sits across the seam
// at x = -3, so the route changes height while going round it. In DeckAboveGround the ground lies
// 3 m below the deck, and corners must not drop to it. TurnedFloor's ends are about (-5.8, 0.1)
// and (5.8, -0.1) in the box's own axes, on either side of the wall.
INSTANTIATE_TEST_SUITE_P(
    Floors, NavigationSurface,
    testing::Values(SurfaceCase{"Ground", {floor20}, {middleWall}, {-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {0.0f}},
                    SurfaceCase{"Raised",
                                {{0.0f, 0.0f, 10.0f, 10.0f, 0.0f, 1.5f}},
                                {{0.0f, 0.0f, 0.5f, 6.0f, 0.0f, 1.5f}},
                                {-6.0f, 1.5f, 0.0f},
                                {6.0f, 1.5f, 0.0f},
                                {1.5f}},
                    SurfaceCase{"LowStep",
                                {floorLeft, {2.0f, 0.0f, 5.0f, 5.0f, 0.0f, 0.2f}},
                                {{-3.0f, 0.0f, 0.5f, 3.0f, 0.0f, 0.0f}},
                                {-6.0f, 0.0f, 0.0f},
                                {4.0f, 0.2f, 0.0f},
                                {0.0f, 0.2f}},
                    SurfaceCase{"DeckAboveGround",
                                {floor20, {0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 3.0f}},
                                {{0.0f, 0.0f, 0.5f, 2.5f, 0.0f, 3.0f}},
                                {-2.5f, 3.0f, 0.0f},
                                {2.5f, 3.0f, 0.0f},
                                {3.0f}},
                    SurfaceCase{"TurnedFloor",
                                {{0.0f, 0.0f, 10.0f, 10.0f, 30.0f, 0.7f}},
                                {{0.0f, 0.0f, 0.5f, 6.0f, 30.0f, 0.7f}},
                                {-5.0f, 0.7f, 3.0f},
                                {5.0f, 0.7f, -3.0f},
                                {0.7f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Navigation, ObstacleOnlyBlocksFloorsFromItsBaseUp) {
    // A raised obstacle (a bridge deck at 3 m) leaves the ground below it walkable.
    const NavBox raised{0.0f, 0.0f, 0.5f, 6.0f, 0.0f, 3.0f};
    const auto mesh = buildMesh({floor20}, {raised});
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->isOnMesh({0.0f, 0.0f, 0.0f}, 0.1f));
    std::vector<NavPoint> corners;
    ASSERT_TRUE(mesh->findRoute({-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, corners));
    // Start and end alone: the route runs straight beneath the obstacle. The same footprint based
    // at height 0 would force a detour, as in the AxisAligned wall case.
    EXPECT_EQ(corners.size(), 2u);
}

}  // namespace
