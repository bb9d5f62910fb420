// The fixed-point path line: recomputation on its interval or every frame, the start patch, and
// a target with no route to it.
#include "gameplay/line_renderer_draw.hpp"

#include <gtest/gtest.h>

#include "tests/gameplay/guide_fixture.hpp"

namespace {

using engine::Vec3;

// Runs the fixed-point path line in a world stepped at 0.1 s, so that elapsed time can be counted
// in whole frames. The fixture builds the guide object switched off, fills its fields and then
// switches it on; each test moves the target or changes a setting, advances frames and compares
// the computed route, the drawn line and the start patch. Distances ignore height, so a height
// difference between a route point and the target does not count.
float ground(const Vec3& a, const Vec3& b) { return engine::distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

class FixedLineTest : public ::testing::Test {
protected:
    FixedLineTest() {
        h.world.setFixedStep(0.1f);
        engine::SceneObject& o = h.world.createObject("Guide");
        // Kept off until the last line of the constructor, so the component starts with its line,
        // patch and target already set.
        o.setActive(false);
        o.transform().setPosition({0, 0, 0});
        draw = &o.addComponent<LineRendererDraw>();
        draw->drawpath = &o.addComponent<engine::LineRenderer>();
        draw->StartingPatchPath = &h.world.createObject("Patch").addComponent<engine::LineRenderer>();
        draw->StartingPatchPath->setPositionCount(2);
        start = &h.world.createObject("PatchStart");
        start->transform().setPosition({-3, 0, 1});
        draw->StartingPoint = start->ref();
        target = &h.world.createObject("Goal");
        target->transform().setPosition({20, 0, 5});
        draw->target = target->ref();
        draw->Interval = 0.25f;
        o.setActive(true);
    }
    // The drawn line must hold a point, because back() on an empty vector is undefined; callers
    // first run enough frames for a draw.
    Vec3 lastPoint() const { return draw->drawpath->points.back(); }

    guidetest::GuideWorld h;
    LineRendererDraw* draw = nullptr;
    engine::SceneObject* start = nullptr;
    engine::SceneObject* target = nullptr;
};

TEST_F(FixedLineTest, FirstFrameComputesTheRouteWithoutDrawingIt) {
    h.frames(1);
    ASSERT_GE(draw->path.size(), 2u);
    EXPECT_LT(ground(draw->path.back(), target->transform().position()), 0.5f);
    EXPECT_EQ(draw->drawpath->positionCount(), 0);
}

// Traces the timer in 0.1 s steps: 0.1 and 0.2 are below 0.25, and 0.3 triggers the recomputation.
TEST_F(FixedLineTest, RecomputesOnlyWhenTheIntervalHasPassed) {
    h.frames(1);  // the first frame's update counts too: 0.1 s
    target->transform().setPosition({25, 0, -5});
    h.frames(1);  // 0.2 s of the 0.25 s interval
    EXPECT_EQ(draw->drawpath->positionCount(), 0);
    h.frames(1);
    ASSERT_GE(draw->drawpath->positionCount(), 2);
    EXPECT_EQ(draw->drawpath->points, draw->path);
    EXPECT_LT(ground(lastPoint(), {25, 0, -5}), 0.5f);
    EXPECT_EQ(draw->StartingPatchPath->position(0), start->transform().position());
    EXPECT_EQ(draw->StartingPatchPath->position(1), lastPoint());
    // The interval is subtracted rather than the timer zeroed: 0.3 - 0.25 leaves 0.05 towards the
    // next one.
    EXPECT_NEAR(draw->elapsed, 0.05f, 1e-4f);

    target->transform().setPosition({30, 0, 0});
    // The timer is now at 0.15, so the line must still end at the previous target.
    h.frames(1);
    EXPECT_LT(ground(lastPoint(), {25, 0, -5}), 0.5f) << "not yet due";
}

TEST_F(FixedLineTest, WithoutIntervalEveryFrameRecomputes) {
    draw->NotUseInterval = true;
    h.frames(2);
    target->transform().setPosition({12, 0, 9});
    h.frames(1);
    EXPECT_LT(ground(lastPoint(), {12, 0, 9}), 0.5f);
    EXPECT_EQ(draw->StartingPatchPath->position(1), lastPoint());
}

TEST_F(FixedLineTest, NoRouteLeavesThePatchEndAsItWas) {
    for (const bool everyFrame : {true, false}) {
        draw->NotUseInterval = everyFrame;
        h.frames(4);
        const Vec3 end = draw->StartingPatchPath->position(1);
        // An end still at the origin would make the later comparison meaningless.
        ASSERT_NE(end, Vec3{});
        // The target stands on a floor of its own, out of reach.
        engine::SceneObject& island = h.world.createObject("Island");
        island.transform().setPosition({300, 0, 0});
        island.addComponent<engine::NavSurface>().size = {10, 0, 10};
        target->transform().setPosition({300, 0, 0});
        // Four frames are 0.4 s, longer than the 0.25 s interval, so at least one recomputation
        // falls due in either mode.
        h.frames(4);
        EXPECT_TRUE(draw->path.empty()) << everyFrame;
        EXPECT_EQ(draw->drawpath->positionCount(), 0) << everyFrame;
        EXPECT_EQ(draw->StartingPatchPath->position(1), end) << everyFrame;
        EXPECT_TRUE(h.errors().empty()) << everyFrame;
        // Restores a reachable target, so the second mode starts with a route again.
        h.world.destroy(island);
        target->transform().setPosition({20, 0, 5});
    }
}

}  // namespace
