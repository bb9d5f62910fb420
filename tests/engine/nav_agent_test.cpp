// Navigation in the world: the mesh built from the scene's surfaces and obstacles at load, routes
// through the world, and agents walking their objects along them in simulated frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_components.hpp"
#include "engine/nav/nav_service.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::NavAgent;
using engine::NavObstacle;
using engine::NavSurface;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

// The yard: a 20 x 20 m floor centred on the origin with a 1 m thick, 2 m high wall across its middle
// (x from -0.5 to 0.5, z from -6 to 6), leaving 4 m gaps at both ends. The walker starts west of it.
constexpr float wallHalfX = 0.5f;
constexpr float wallHalfZ = 6.0f;
// The straight line between these two points passes through the middle of the wall, so any valid
// route has to bend.
const Vec3 west{-5, 0, 0};
const Vec3 east{5, 0, 0};

// Size is the full extent of the box, not half of it. The object is returned so that a caller can
// still turn, scale or deactivate it before the scene is used.
SceneObject& addSurface(World& w, const std::string& name, Vec3 position, Vec3 size) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<NavSurface>().size = size;
    return o;
}

SceneObject& addObstacle(World& w, const std::string& name, Vec3 position, Vec3 size) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<NavObstacle>().size = size;
    return o;
}

void buildYard(World& w) {
    addSurface(w, "Floor", {0, 0, 0}, {20, 0, 20});
    // Centred at height 1 with a height of 2, the wall stands exactly on the floor.
    addObstacle(w, "Wall", {0, 1, 0}, {2 * wallHalfX, 2, 2 * wallHalfZ});
    SceneObject& walker = w.createObject("Walker");
    walker.transform().setPosition(west);
    NavAgent& agent = walker.addComponent<NavAgent>();
    agent.speed = 4;
    agent.stoppingDistance = 0.5f;
}

// Leaves height out, so a small difference between the mesh's surface and the floor's own y does
// not count as distance.
float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The comparisons are strict: a point on the wall's face is still outside.
bool insideWall(const Vec3& p) { return std::abs(p.x) < wallHalfX && std::abs(p.z) < wallHalfZ; }

// Tests 401 evenly spaced points, both ends included. On a 10 m leg they lie 2.5 cm apart, far
// closer than the wall is thick.
bool crossesWall(const Vec3& a, const Vec3& b) {
    constexpr int samples = 400;
    for (int i = 0; i <= samples; ++i)
        if (insideWall(engine::lerp(a, b, static_cast<float>(i) / samples))) return true;
    return false;
}

float routeLength(const std::vector<Vec3>& corners) {
    float total = 0;
    // Starts at the second corner, so an empty route or a single corner gives 0 without reaching
    // before the start.
    for (std::size_t i = 1; i < corners.size(); ++i) total += engine::distance(corners[i - 1], corners[i]);
    return total;
}

class NavAgentTest : public ::testing::Test {
protected:
    // The capture sink is attached before any scene is loaded, so errors from the load itself are
    // seen as well.
    void SetUp() override {
        world.log().addSink(capture);
        addScene("Yard", buildYard);
        addScene("Empty", [](World& w) {
            SceneObject& walker = w.createObject("Walker");
            walker.transform().setPosition(west);
            walker.addComponent<NavAgent>();
        });
    }

    void addScene(const std::string& name, std::function<void(World&)> build) {
        // The index is the number of scenes so far, which keeps it unique in the order of adding.
        // The entry holds a function that returns the build function, hence the lambda around it.
        world.scenes().add({name, static_cast<int>(world.scenes().all().size()), [build] { return build; }});
    }

    // Loads the scene and runs its first frame, so agents get their per-frame calls from the next one.
    void load(const std::string& name) {
        world.loadScene(name);
        world.step();
    }

    // Looks the walker up afresh at each call, since tests load one scene after another. Both
    // results are dereferenced unchecked, so the loaded scene must contain a "Walker" with an
    // agent.
    NavAgent& walker() { return *world.find("Walker")->getComponent<NavAgent>(); }

    bool anyError() const { return !capture->errors().empty(); }

    World world;
    std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
};

TEST_F(NavAgentTest, SceneLoadBuildsTheMeshFromItsSurfacesAndObstacles) {
    // Before any scene is loaded there is no mesh at all, so the one found after the load must
    // come from the load.
    EXPECT_EQ(world.system<engine::Navigation>().mesh(), nullptr);
    load("Yard");
    ASSERT_NE(world.system<engine::Navigation>().mesh(), nullptr);
    EXPECT_TRUE(world.system<engine::Navigation>().isOnMesh(west));
    EXPECT_TRUE(world.system<engine::Navigation>().isOnMesh({0, 0, 8}));    // the gap north of the wall
    EXPECT_FALSE(world.system<engine::Navigation>().isOnMesh({0, 0, 0}));   // inside the wall
    EXPECT_FALSE(world.system<engine::Navigation>().isOnMesh({0, 0, 12}));  // beyond the floor
    EXPECT_TRUE(walker().isOnNavMesh());
    EXPECT_FALSE(anyError());

    // Loading a scene without surfaces drops the yard's mesh, quietly.
    load("Empty");
    EXPECT_EQ(world.system<engine::Navigation>().mesh(), nullptr);
    EXPECT_FALSE(anyError());
}

TEST_F(NavAgentTest, AgentWalksAroundTheWallAndArrivesAfterTheRouteTimeFacingItsWay) {
    load("Yard");
    NavAgent& agent = walker();
    ASSERT_TRUE(agent.setDestination(east));
    const std::vector<Vec3> corners = agent.corners();
    ASSERT_GE(corners.size(), 3u);
    // Nothing has moved yet, so the distance left is the whole route, measured along its corners
    // and not as the crow flies.
    EXPECT_FLOAT_EQ(agent.remainingDistance(), routeLength(corners));

    // Frames of the fixed step the walk should take: route length less the stopping distance at 4 m/s.
    const float perFrame = agent.speed * world.fixedStep();
    // For example, a 16 m route less 0.5 m at 4 m/s takes 3.875 s; dividing by the distance per
    // frame and rounding up gives whole frames.
    const int expectedFrames = static_cast<int>(std::ceil((routeLength(corners) - agent.stoppingDistance) / perFrame));
    int frames = 0;
    Vec3 previous = agent.transform().position();
    // The limit of twice the expected frames ends the loop if the agent never arrives, so a broken
    // walk fails the checks below and does not hang.
    while (!agent.arrived() && frames < 2 * expectedFrames) {
        world.step();
        ++frames;
        const Vec3 now = agent.transform().position();
        EXPECT_FALSE(insideWall(now)) << "frame " << frames;
        // No single frame may carry the agent further than its speed allows, which would show a
        // jump at a corner; the small extra is for rounding.
        EXPECT_LE(flatDistance(previous, now), perFrame + 1e-4f) << "frame " << frames;
        previous = now;
    }
    EXPECT_NEAR(frames, expectedFrames, 1);
    EXPECT_NEAR(agent.remainingDistance(), agent.stoppingDistance, 0.01f);
    EXPECT_NEAR(flatDistance(agent.transform().position(), east), agent.stoppingDistance, 0.05f);

    // Facing the last leg of the route.
    const Vec3 lastLeg = (corners.back() - corners[corners.size() - 2]).normalized();
    const Vec3 forward = agent.transform().forward();
    // Both directions have length 1, so this is the cosine of the angle between them; 0.99 allows
    // about 8 degrees.
    EXPECT_GT(forward.x * lastLeg.x + forward.z * lastLeg.z, 0.99f);

    // Standing still once there, the route kept.
    const Vec3 there = agent.transform().position();
    // An agent that has arrived must not creep over the remaining stopping distance, so its
    // position is compared exactly.
    world.advanceSeconds(1);
    EXPECT_EQ(agent.transform().position(), there);
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(NavAgentTest, AgentThatIsSwitchedOffOrStoppedDoesNotMove) {
    struct Case {
        const char* name;
        std::function<void(NavAgent&, bool)> stop;  // false undoes it
        // Deactivating the object or disabling the agent drops the route, while isStopped only
        // pauses it; the second half of the loop branches on this.
        bool keepsRoute;
    };
    const std::vector<Case> cases{
        {"object deactivated", [](NavAgent& a, bool on) { a.object().setActive(!on); }, false},
        {"agent disabled", [](NavAgent& a, bool on) { a.setEnabled(!on); }, false},
        {"isStopped", [](NavAgent& a, bool on) { a.isStopped = on; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads the scene again, so its walker starts in the west with no route,
        // whatever the case before did.
        load("Yard");
        NavAgent& agent = walker();
        ASSERT_TRUE(agent.setDestination(east));
        world.advanceFrames(10);
        const Vec3 held = agent.transform().position();
        // Proves that the agent was really walking; without this, holding still below would show
        // nothing.
        EXPECT_GT(flatDistance(held, west), 0.5f);

        c.stop(agent, true);
        world.advanceSeconds(2);
        EXPECT_EQ(agent.transform().position(), held);

        c.stop(agent, false);
        world.advanceFrames(10);
        EXPECT_EQ(agent.hasPath(), c.keepsRoute);
        // One check for both outcomes: with the route kept the agent has walked on, without it the
        // agent is still exactly where it was held.
        EXPECT_EQ(agent.transform().position() == held, !c.keepsRoute);
        if (!c.keepsRoute) {
            // A new destination plans from where it stands.
            ASSERT_TRUE(agent.setDestination(east));
            EXPECT_LT(flatDistance(agent.corners().front(), held), 0.05f);
            world.advanceFrames(10);
            EXPECT_GT(flatDistance(agent.transform().position(), held), 0.5f);
        }
    }
}

TEST_F(NavAgentTest, FindRouteThroughTheWorldGoesAroundTheWall) {
    load("Yard");
    std::vector<Vec3> corners;
    ASSERT_TRUE(world.system<engine::Navigation>().findRoute(west, east, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(flatDistance(corners.front(), west), 0.05f);
    EXPECT_LT(flatDistance(corners.back(), east), 0.05f);
    bool pastAnEnd = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Both ends of the route lie at z = 0, so a corner at 6 or beyond can only come from going
        // past an end of the wall.
        pastAnEnd = pastAnEnd || std::abs(corners[i].z) >= wallHalfZ;
        if (i > 0) {
            EXPECT_FALSE(crossesWall(corners[i - 1], corners[i])) << "leg " << i;
        }
    }
    EXPECT_TRUE(pastAnEnd);
    // Longer than the straight line through the wall, shorter than a detour round the floor's edge.
    EXPECT_GT(routeLength(corners), flatDistance(west, east) + 1);
    // Around the bare wall the shortest way is 7.5 + 1 + 7.5 = 16 m, as each slanted leg spans 4.5
    // by 6 m. Keeping clear of the wall adds a little, which the bounds of 11 and 20 leave room
    // for.
    EXPECT_LT(routeLength(corners), 20);

    const auto nearest = world.system<engine::Navigation>().sampleNearest({0, 0, 0});
    ASSERT_TRUE(nearest.has_value());
    EXPECT_FALSE(insideWall(*nearest));
    // The wall's nearest face is 0.5 m from its centre, so a search radius of 0.1 finds nothing
    // where the default one succeeds.
    EXPECT_FALSE(world.system<engine::Navigation>().sampleNearest({0, 0, 0}, 0.1f).has_value());
}

TEST_F(NavAgentTest, WithoutSurfacesThereIsNoMeshAndNoRoute) {
    load("Empty");
    EXPECT_EQ(world.system<engine::Navigation>().mesh(), nullptr);
    // No surface is an ordinary state and not a fault: the rebuild reports false, and the end of
    // the test checks that nothing was logged as an error.
    EXPECT_FALSE(world.system<engine::Navigation>().rebuild());
    NavAgent& agent = walker();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination(east));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(agent.corners().empty());
    world.advanceFrames(10);
    EXPECT_EQ(agent.transform().position(), west);
    // Filled beforehand to show that a failed search empties the caller's list, so an old route
    // cannot be mistaken for a new one.
    std::vector<Vec3> corners{west};
    EXPECT_FALSE(world.system<engine::Navigation>().findRoute(west, east, corners));
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(world.system<engine::Navigation>().sampleNearest(west).has_value());
    EXPECT_FALSE(anyError());
}

TEST_F(NavAgentTest, AgentOffTheMeshGetsNoRoute) {
    load("Yard");
    NavAgent& agent = walker();
    // The floor ends at z = 10, so the agent is 20 m away, too far to be snapped onto the mesh.
    agent.transform().setPosition({0, 0, 30});  // far off the floor
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination(east));
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavAgentTest, SurfaceSwitchedOnAfterLoadIsWalkableAtTheNextQuery) {
    addScene("Lot", [](World& w) {
        // The surface starts inactive, so the load finds nothing to build from.
        addSurface(w, "Lot", {0, 0, 0}, {10, 0, 10}).setActive(false);
        w.createObject("Walker").addComponent<NavAgent>();
    });
    load("Lot");
    EXPECT_EQ(world.system<engine::Navigation>().mesh(), nullptr);
    EXPECT_FALSE(walker().isOnNavMesh());

    world.find("Lot")->setActive(true);
    // No frame runs between the switch and this question; the query itself has to notice the
    // change and build the mesh.
    EXPECT_TRUE(walker().isOnNavMesh());
    EXPECT_TRUE(walker().setDestination({3, 0, 3}));

    world.find("Lot")->setActive(false);
    EXPECT_EQ(world.system<engine::Navigation>().mesh(), nullptr);
}

TEST_F(NavAgentTest, BoxesFollowTheirObjectsPositionYawAndScale) {
    struct Probe {
        Vec3 point;
        bool onMesh;
    };
    struct Case {
        const char* name;
        std::function<void(World&)> build;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases{
        {"floor turned a quarter and stretched: long along x",
         [](World& w) {
             SceneObject& floor = addSurface(w, "Floor", {0, 0, 0}, {2, 0, 10});
             floor.transform().setEulerAngles({0, 90, 0});
             // Scaling the length of 10 by 3 gives 30, and the quarter turn lays it along x, from
             // -15 to 15. So 13 is on the floor and 17 is past it, while z = 5 is outside the 2 m
             // width.
             floor.transform().setLocalScale({1, 1, 3});
         },
         {{{13, 0, 0}, true}, {{-13, 0, 0}, true}, {{0, 0, 5}, false}, {{17, 0, 0}, false}}},
        {"floor on the top face of a thick box",
         [](World& w) {
             // Centred at height 1 and 2 thick, the box has its top at 2. The second probe at -1
             // is 3 m below that and must not be matched to it.
             addSurface(w, "Deck", {0, 1, 0}, {10, 2, 10});
         },
         {{{0, 2, 0}, true}, {{0, -1, 0}, false}}},
        {"obstacle standing on the floor carves it",
         [](World& w) {
             addSurface(w, "Floor", {0, 0, 0}, {10, 0, 10});
             addObstacle(w, "Kiosk", {0, 1, 0}, {2, 2, 2});
         },
         {{{0, 0, 0}, false}, {{3, 0, 0}, true}}},
        {"obstacle raised above the floor leaves a passage under it",
         [](World& w) {
             addSurface(w, "Floor", {0, 0, 0}, {10, 0, 10});
             // The underside is at 4 - 1 = 3 m, high enough for an agent to pass, so the floor
             // below stays whole.
             addObstacle(w, "Bridge", {0, 4, 0}, {2, 2, 2});
         },
         {{{0, 0, 0}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name serves as the scene's name too, so it has to be unique within the world.
        addScene(c.name, c.build);
        load(c.name);
        ASSERT_NE(world.system<engine::Navigation>().mesh(), nullptr);
        for (const Probe& p : c.probes)
            EXPECT_EQ(world.system<engine::Navigation>().isOnMesh(p.point), p.onMesh)
                << "(" << p.point.x << ", " << p.point.y << ", " << p.point.z << ")";
    }
}

TEST_F(NavAgentTest, FailedBuildsAreLoggedNamingTheProblem) {
    struct Case {
        const char* name;
        std::function<void(World&)> build;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases{
        {"floor covered by an obstacle",
         [](World& w) {
             addSurface(w, "Floor", {0, 0, 0}, {4, 0, 4});
             // At 6 by 6 the block overlaps the 4 by 4 floor by 1 m on every side, so no strip
             // remains.
             addObstacle(w, "Block", {0, 1, 0}, {6, 2, 6});
         },
         {"scene \"floor covered by an obstacle\": navigation mesh: nothing walkable is left",
          "(1 surface, 1 obstacle)"}},
        {"floor without area",
         [](World& w) {
             addSurface(w, "Floor", {0, 0, 0}, {0, 0, 4});
         },
         {"Floor [NavSurface]: the box has no area", "navigation mesh: no walkable surface"}},
    };
    engine::registerNavigationTypes();  // the type names in the messages
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, errors of the previous case could satisfy the checks of this one.
        capture->clear();
        addScene(c.name, c.build);
        load(c.name);
        // Reported by the load itself, before anything asks for the mesh.
        for (const std::string& e : c.errors) EXPECT_TRUE(capture->contains(e)) << e;
        EXPECT_EQ(world.system<engine::Navigation>().mesh(), nullptr);
    }
}

TEST_F(NavAgentTest, AgentTurnsAtItsAngularSpeed) {
    struct Case {
        float angularSpeed;
        int frames;
        float expectedYaw;  // degrees turned from facing +z towards +x
    };
    // The destination lies due east (+x), a quarter turn from the agent's initial heading.
    for (const Case& c : std::vector<Case>{{60, 30, 30}, {60, 120, 90}, {0, 1, 90}}) {
        SCOPED_TRACE("angular speed " + std::to_string(c.angularSpeed) + ", frames " + std::to_string(c.frames));
        load("Yard");
        NavAgent& agent = walker();
        // At z = 8 the way runs through the gap beside the wall, so the route is a straight line
        // due east with a single heading.
        agent.transform().setPosition({-5, 0, 8});
        agent.angularSpeed = c.angularSpeed;
        // Slow enough that even the 120 frames cover only about 2 of the 10 metres, so the agent
        // is still under way when its heading is read.
        agent.speed = 1;
        ASSERT_TRUE(agent.setDestination({5, 0, 8}));
        world.advanceFrames(c.frames);
        const Vec3 f = agent.transform().forward();
        // Heading is measured from +z, so x comes first: facing +z gives 0 and facing +x gives 90.
        EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / 3.14159265f, c.expectedYaw, 0.5f);
    }
}

TEST(NavTypesTest, ComponentsAndTheirFieldsAreRegisteredForSceneFiles) {
    engine::registerNavigationTypes();
    const auto& registry = engine::TypeRegistry::global();
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
        {"NavSurface", {"size"}},
        {"NavObstacle", {"size"}},
        {"NavAgent", {"speed", "stoppingDistance", "angularSpeed", "isStopped"}},
    };
    for (const auto& [type, fields] : expected) {
        const engine::TypeInfo* info = registry.find(type);
        ASSERT_NE(info, nullptr) << type;
        ASSERT_TRUE(info->create) << type;
        // A surface and an obstacle share the box base class and the agent does not, so the cast
        // also shows that each name creates the right kind of component.
        const bool isBox = dynamic_cast<engine::NavShape*>(info->create().get()) != nullptr;
        EXPECT_EQ(isBox, type != "NavAgent") << type;
        for (const std::string& f : fields) EXPECT_NE(info->findField(f), nullptr) << type << "." << f;
    }
    EXPECT_NE(registry.find("NavAgent")->findOperation("resetPath"), nullptr);
}

}  // namespace
