// The path line on the car: the corner rule, the first frame after each enabling, hiding and showing,
// the agent's re-planning from the car every 1.5 s, the scrolling arrows.
#include "gameplay/path_draw_to_testination.hpp"

#include <gtest/gtest.h>

#include "gameplay/route_line.hpp"
#include "tests/gameplay/guide_fixture.hpp"

namespace {

using engine::Vec3;

// Checks the route line carried by the car, first through the bare corner rule and then through
// the component working with a navigation agent. The agent is placed at the car, plans a route to
// the target, and its corners become the points of the line; a countdown decides when this is
// repeated. The fixture gives the agent no speed, so a change in its position comes from the
// component or the test and not from travel. Several tests depend on the first frame after
// enabling, which places the agent but draws nothing yet.
float ground(const Vec3& a, const Vec3& b) { return engine::distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

TEST(RouteCorners, ZeroCornersKeepTheirPointAndOnlyRoutesOfTwoOrMoreAreDrawn) {
    const Vec3 car{1, 2, 3};
    struct Case {
        const char* name;
        std::vector<Vec3> before, corners, expected;
    };
    // The line takes as many points as there are corners and its first point becomes the car. With
    // two or more corners each non-zero corner then overwrites its point, while a zero one leaves
    // what is there: the car at index 0, an old point such as {8, 8, 8}, or the origin for a newly
    // added point. With one corner the car alone remains.
    const Case cases[] = {
        {"zero first corner", {}, {{0, 0, 0}, {5, 0, 2}}, {car, {5, 0, 2}}},
        {"first corner replaces the start", {}, {{4, 0, 4}, {5, 0, 2}}, {{4, 0, 4}, {5, 0, 2}}},
        {"zero later corner keeps the old point",
         {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}},
         {{4, 0, 4}, {0, 0, 0}, {5, 0, 2}},
         {{4, 0, 4}, {8, 8, 8}, {5, 0, 2}}},
        {"zero corner on a new point stays at the origin",
         {{9, 9, 9}},
         {{4, 0, 4}, {0, 0, 0}, {5, 0, 2}},
         {{4, 0, 4}, {0, 0, 0}, {5, 0, 2}}},
        {"one corner leaves the start", {{9, 9, 9}, {8, 8, 8}}, {{4, 0, 4}}, {car}},
        {"no corner empties the line", {{9, 9, 9}}, {}, {}},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no points are carried over from the case before.
        engine::World world;
        auto& line = world.createObject("Line").addComponent<engine::LineRenderer>();
        line.setPositions(c.before);
        drawRouteCorners(line, car, c.corners);
        EXPECT_EQ(line.points, c.expected) << c.name;
    }
}

class PathLineTest : public ::testing::Test {
protected:
    PathLineTest() {
        engine::SceneObject& lineObject = h.world.createObject("PathLine", h.carObject);
        // The line object stays off while the fields are filled, because the first frame after
        // enabling is itself under test.
        lineObject.setActive(false);
        path = &lineObject.addComponent<PathDrawToTestination>();
        line = &lineObject.addComponent<engine::LineRenderer>();
        path->drawpath = line;
        path->CurrentMaterial = rigMaterial;
        engine::SceneObject& agentObject = h.world.createObject("PathAgent");
        // Far from the car, so the jump to the car on the first frame can be seen.
        agentObject.transform().setPosition({60, 0, 60});
        agent = &agentObject.addComponent<engine::NavAgent>();
        agent->speed = 0;
        path->Currentagent = agent;
        target = &h.world.createObject("PathTarget");
        target->transform().setPosition({-20, 0, -60});
        path->target = target->ref();
        path->StartPathDraw = true;
        // A wall between the car and the target, so the route bends round it.
        engine::SceneObject& wall = h.world.createObject("Wall");
        wall.transform().setPosition({-40, 0, -60});
        // Centred on (-40, -60), this covers x from -42 to -38 and z from -75 to -45, the box the
        // route test checks corners against.
        wall.addComponent<engine::NavObstacle>().size = {4, 4, 30};
        lineObject.setActive(true);
    }
    Vec3 car() const { return h.carObject->transform().position(); }

    guidetest::GuideWorld h;
    std::shared_ptr<engine::Material> rigMaterial = std::make_shared<engine::Material>();
    PathDrawToTestination* path = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::NavAgent* agent = nullptr;
    engine::SceneObject* target = nullptr;
};

// The work is spread over frames: the first one only moves the agent, and the corners are read in
// a later one, once a route has been planned.
TEST_F(PathLineTest, FirstFramePutsTheAgentAtTheCarAndTheNextDrawsTheRouteRoundTheWall) {
    h.frames(1);
    EXPECT_TRUE(path->NotUseInterval);
    EXPECT_EQ(agent->transform().position(), car());
    EXPECT_EQ(line->positionCount(), 0);

    h.frames(2);
    ASSERT_GE(line->positionCount(), 3) << "the wall makes the route bend";
    EXPECT_TRUE(line->enabled());
    // None of these corners is zero, so the corner rule copies them unchanged.
    EXPECT_EQ(line->points, agent->corners());
    EXPECT_LT(ground(line->points.front(), car()), 0.5f);
    EXPECT_LT(ground(line->points.back(), target->transform().position()), 0.5f);
    for (const Vec3& p : line->points)
        EXPECT_FALSE(p.x > -42 && p.x < -38 && p.z > -75 && p.z < -45) << "through the wall";
}

TEST_F(PathLineTest, ClearedDrawFlagHidesAtOnceAndTheLineComesBackWithItsLastRoute) {
    h.frames(3);
    const std::vector<Vec3> route = line->points;
    // Hiding disables the renderer and leaves its points alone, which is why the same route is
    // back one frame after the flag is set again.
    path->StartPathDraw = false;
    h.frames(1);
    EXPECT_FALSE(line->enabled());
    path->StartPathDraw = true;
    h.frames(1);
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(line->points, route);
}

TEST_F(PathLineTest, NoTargetHidesTheLine) {
    h.frames(3);
    path->target = {};
    h.frames(1);
    EXPECT_FALSE(line->enabled());
}

TEST_F(PathLineTest, DisabledAgentFreezesEverything) {
    // Disabled before the first frame, so even the initial placement at the car must not happen.
    agent->setEnabled(false);
    h.frames(3);
    EXPECT_FALSE(path->NotUseInterval);
    EXPECT_EQ(agent->transform().position(), (Vec3{60, 0, 60}));
    EXPECT_EQ(line->positionCount(), 0);
    // The countdown still holds its starting value of 1, so it does not run while the agent is
    // off.
    EXPECT_FLOAT_EQ(path->time_, 1);
}

// The countdown starts at 1 and is refilled with 1.5. The first refill falls between 0.9 s and
// 1.05 s after the opening frames, and the second about 1.5 s later, between the waits of 1.3 s
// and 0.25 s.
TEST_F(PathLineTest, RouteIsReplannedFromWhereTheCarIsAfterOneSecondThenEveryOneAndAHalf) {
    h.frames(3);
    const Vec3 moved{-60, 0, -30};
    h.carObject->transform().setPosition(moved);  // the car drove on; the line still starts behind it
    h.seconds(0.9);
    // More than 5 units off means that the line still starts at the car's old place.
    EXPECT_GT(ground(line->points.front(), moved), 5);

    h.seconds(0.15);  // the 1 s reset and the re-planned route
    // A value between 1.3 and 1.5 shows that the refill happened within this short wait.
    EXPECT_GT(path->time_, 1.3f);
    EXPECT_LE(path->time_, 1.5f);
    EXPECT_LT(ground(line->points.front(), moved), 0.5f);

    const Vec3 again{-55, 0, -20};
    h.carObject->transform().setPosition(again);
    h.seconds(1.3);
    EXPECT_GT(ground(line->points.front(), again), 5);
    h.seconds(0.25);
    EXPECT_LT(ground(line->points.front(), again), 0.5f);
}

TEST_F(PathLineTest, ArrowsScrollWithTheTimeOfPlay) {
    path->scrollSpeed = 0.25f;
    h.seconds(2);
    const auto offset = rigMaterial->getTextureOffset("_MainTex");
    // The offset follows total play time and not the time since enabling: at 2 s it is about 0.5.
    EXPECT_NEAR(offset.x, static_cast<float>(h.world.time().time) * 0.25f, 1e-4f);
    EXPECT_EQ(offset.y, 0);
}

TEST_F(PathLineTest, LineWithoutArrowMaterialStillDraws) {
    path->CurrentMaterial = nullptr;
    h.frames(3);
    EXPECT_GE(line->positionCount(), 2);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(PathLineTest, EachEnablingStartsOverFromTheFirstFrame) {
    h.frames(3);
    path->object().setActive(false);
    // Moved away by hand, so that the return to the car proves the first-frame step ran again.
    agent->transform().setPosition({60, 0, 60});
    path->object().setActive(true);
    // Cleared by the enabling itself, before a frame has run.
    EXPECT_FALSE(path->NotUseInterval);
    h.frames(1);
    EXPECT_TRUE(path->NotUseInterval);
    EXPECT_EQ(agent->transform().position(), car());
}

}  // namespace
