// A cut-scene's tracks, loaded from a scene file and played under simulated frames: the camera glides
// and cuts, an object shows, captions change; a skip, a stop and the end land on the last keys, a
// replay starts again from the first; bad keys are problems at their place in the file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/media/animation.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_loader.hpp"
#include "tests/engine/temp_dir.hpp"

namespace {

using engine::PlayState;
using engine::Quat;
using engine::TimelinePlayer;
using engine::Vec3;
using engine::World;

// Four seconds: the camera glides from above the road turning right, cuts at 2 s to behind the car
// and moves in; the car shows at 3 s; three captions.
constexpr const char* kCutScene = R"({"objects": [
  {"id": "cam", "name": "CutCam", "position": [50, 50, 50]},
  {"id": "car", "name": "Car"},
  {"id": "caption", "name": "Caption", "components": [{"type": "Text", "fields": {"text": "before"}}]},
  {"id": "cut", "name": "Cut", "active": false, "components": [{"type": "TimelinePlayer", "fields": {
    "duration": 4,
    "transformTracks": [{"target": "cam", "keys": [
      {"time": 0, "position": [0, 10, 0], "rotation": [0, 0, 0]},
      {"time": 2, "position": [10, 10, 0], "rotation": [0, 90, 0]},
      {"time": 2, "position": [0, 5, -20], "rotation": [10, 0, 0]},
      {"time": 4, "position": [0, 5, -10], "rotation": [10, 0, 0]}]}],
    "activationTracks": [{"target": "car", "keys": [{"time": 0, "active": false}, {"time": 2.95, "active": true}]}],
    "captionTracks": [{"target": "caption", "keys": [
      {"time": 0, "text": "Drive to the station"}, {"time": 1.25, "text": "Mind the traffic"},
      {"time": 3.45, "text": "Go!"}]}]}}]}
]})";

// What the three track targets must look like at one moment; expectPose compares it with the
// world.
struct Pose {
    Vec3 position;
    Vec3 rotation;  // Euler degrees
    bool carShown;
    const char* caption;
};

// These repeat the first and last keys of each track in kCutScene, so a change to those keys has
// to be made here too.
const Pose kFirst{{0, 10, 0}, {0, 0, 0}, false, "Drive to the station"};
const Pose kLast{{0, 5, -10}, {10, 0, 0}, true, "Go!"};

// Runs again for each CutSceneWorld, so registering the same types repeatedly has to be harmless.
void registerTypes() {
    engine::registerAnimationTypes();
    engine::registerUiTypes();
}

// A world with the cut-scene loaded, not shown yet.
struct CutSceneWorld {
    CutSceneWorld() {
        registerTypes();
        // With 0.1 s a frame, frame counts turn into times: 5 frames are 0.5 s. The keys at 1.25,
        // 2.95 and 3.45 s fall between frames, so rounding of the summed time can't move them to
        // another frame.
        world.setFixedStep(0.1f);
        const auto path = dir.path() / "cut.json";
        engine::testing::writeFile(path, kCutScene);
        world.scenes().add({"Cut", 0, [this, path] { return engine::prepareSceneFile(path, world.assets()); }});
        world.loadScene("Cut");
        // A frame runs after the load request before anything is looked up by id.
        world.step();
    }

    // Neither lookup is checked for null, so this may be called only once the scene is loaded.
    TimelinePlayer& timeline() { return *world.findById("cut")->getComponent<TimelinePlayer>(); }

    void expectPose(const Pose& want, const std::string& what) {
        const engine::Transform& cam = world.findById("cam")->transform();
        const Vec3 p = cam.localPosition();
        EXPECT_NEAR((p - want.position).length(), 0, 1e-3f) << what << ": at " << p.x << "," << p.y << "," << p.z;
        const Quat q = cam.localRotation(), w = Quat::fromEuler(want.rotation);
        // q and -q are the same rotation, so the absolute dot product is compared with 1, its
        // value for two equal unit quaternions.
        EXPECT_NEAR(std::abs(q.x * w.x + q.y * w.y + q.z * w.z + q.w * w.w), 1, 1e-5f) << what << ": rotation";
        EXPECT_EQ(world.findById("car")->activeSelf(), want.carShown) << what;
        EXPECT_EQ(world.findById("caption")->getComponent<engine::Text>()->text, want.caption) << what;
    }

    // Declared before world, so it is destroyed after it and the scene file outlives the world
    // that loaded it.
    engine::testing::TempDir dir;
    World world;
};

TEST(TimelineTracks, PutTheirTargetsWhereTheTimeSays) {
    struct Case {
        const char* what;
        std::function<void(World&, TimelinePlayer&)> run;  // after the cut-scene is shown
        Pose pose;
        PlayState state;
    };
    // Makes a run that just lets n frames pass. With n = 0 the check follows the activation
    // directly, so the first keys must be applied without waiting for a frame.
    const auto frames = [](int n) { return [n](World& w, TimelinePlayer&) { w.advanceFrames(n); }; };
    // The poses are interpolated by hand. At 0.5 s a quarter of the 2 s glide is done: x = 10 / 4
    // = 2.5 and yaw = 90 / 4 = 22.5. At 2.5 s the second stretch is a quarter done: z = -20 + 10 /
    // 4 = -17.5. At 3.2 s it is 0.6 done: z = -20 + 6 = -14.
    const Case cases[] = {
        {"shown", frames(0), kFirst, PlayState::Playing},
        {"a quarter of the glide",
         frames(5),
         {{2.5f, 10, 0}, {0, 22.5f, 0}, false, "Drive to the station"},
         PlayState::Playing},
        {"three quarters, next caption",
         frames(15),
         {{7.5f, 10, 0}, {0, 67.5f, 0}, false, "Mind the traffic"},
         PlayState::Playing},
        {"after the cut", frames(25), {{0, 5, -17.5f}, {10, 0, 0}, false, "Mind the traffic"}, PlayState::Playing},
        {"the car shows", frames(32), {{0, 5, -14}, {10, 0, 0}, true, "Mind the traffic"}, PlayState::Playing},
        {"ran to its end", frames(45), kLast, PlayState::Stopped},
        {"skipped",
         [](World& w, TimelinePlayer& t) {
             w.advanceFrames(3);
             // One frame at this speed covers 100 * 0.1 = 10 s, past the 4 s duration, so the
             // captions and the car's key in between are jumped over and the last keys must still
             // be applied.
             t.speed = 100;
             w.advanceFrames(1);
         },
         kLast, PlayState::Stopped},
        {"stopped early",
         [](World& w, TimelinePlayer& t) {
             w.advanceFrames(5);
             // A stop at 0.5 s lands on the last keys rather than holding the glide where it was.
             t.stop();
         },
         kLast, PlayState::Stopped},
        {"played again after its end",
         [](World& w, TimelinePlayer& t) {
             w.advanceFrames(45);
             // No frame follows, so play() itself has to put the first keys back.
             t.play();
         },
         kFirst, PlayState::Playing},
        {"shown again after a skip",
         [](World& w, TimelinePlayer& t) {
             t.speed = 100;
             w.advanceFrames(1);
             // Hiding and showing the object restarts the timeline, even after it has run out.
             t.object().setActive(false);
             t.object().setActive(true);
         },
         kFirst, PlayState::Playing},
        {"frozen by the time scale",
         [](World& w, TimelinePlayer&) {
             w.advanceFrames(5);
             // The state stays Playing while the pose holds at 0.5 s; this is what sets it apart
             // from a pause.
             w.setTimeScale(0);
             w.advanceFrames(20);
         },
         {{2.5f, 10, 0}, {0, 22.5f, 0}, false, "Drive to the station"},
         PlayState::Playing},
        {"paused",
         [](World& w, TimelinePlayer& t) {
             w.advanceFrames(15);
             t.pause();
             // Unpaused, these 2 s would carry the time from 1.5 to 3.5 s, past the cut and the
             // last caption.
             w.advanceFrames(20);
         },
         {{7.5f, 10, 0}, {0, 67.5f, 0}, false, "Mind the traffic"},
         PlayState::Paused},
        {"hidden half-way",
         [](World& w, TimelinePlayer& t) {
             w.advanceFrames(5);
             // Hiding also ends in Stopped, but leaves the targets at their 0.5 s pose, unlike
             // stop().
             t.object().setActive(false);
             w.advanceFrames(5);
         },
         {{2.5f, 10, 0}, {0, 22.5f, 0}, false, "Drive to the station"},
         PlayState::Stopped},
    };
    // Each case gets its own world, since a run leaves the camera, the car and the caption
    // changed.
    for (const Case& c : cases) {
        CutSceneWorld fresh;
        TimelinePlayer& timeline = fresh.timeline();
        // While its object is inactive the player must leave its targets alone: the scene's own
        // position, active car and text are still there.
        fresh.expectPose({{50, 50, 50}, {0, 0, 0}, true, "before"}, std::string(c.what) + " (before it is shown)");
        timeline.object().setActive(true);
        c.run(fresh.world, timeline);
        fresh.expectPose(c.pose, c.what);
        EXPECT_EQ(timeline.state(), c.state) << c.what;
    }
}

TEST(TimelineTracks, BadKeysAndTargetsAreReportedAtTheirPlace) {
    registerTypes();
    // fields is spliced into the player's JSON; problem is the expected message from the
    // component's path onwards.
    struct Case {
        const char* fields;
        const char* problem;
    };
    const Case cases[] = {
        {R"("transformTracks": [{"target": "cam", "keys": [{"time": 1}, {"time": 0.5}]}])",
         "fields.transformTracks[0].keys[1].time: expected a time not before the key before (1), found 0.5"},
        {R"("activationTracks": [{"target": "cam", "keys": [{"time": 0}, {"time": 5}]}])",
         "fields.activationTracks[0].keys[1].time: expected a time from 0 to the duration (4), found 5"},
        {R"("captionTracks": [{"target": "label", "keys": [{"time": -1, "text": "Hi"}]}])",
         "fields.captionTracks[0].keys[0].time: expected a time from 0 to the duration (4), found -1"},
        {R"("activationTracks": [{"target": "cam", "keys": []}])",
         "fields.activationTracks[0].keys: expected at least one key, found none"},
        {R"("transformTracks": [{"target": "cam", "keys": [{"position": [0, 1, 0]}]}])",
         "fields.transformTracks[0].keys[0]: expected the key \"time\", found a TransformKey without it"},
        {R"("captionTracks": [{"keys": [{"time": 0, "text": "Hi"}]}])",
         "fields.captionTracks[0]: expected the key \"target\", found a CaptionTrack without it"},
        {R"("transformTracks": [{"target": null, "keys": [{"time": 0}]}])",
         "fields.transformTracks[0].target: expected an object id, found null"},
        {R"("activationTracks": [{"target": "ghost", "keys": [{"time": 0}]}])",
         "fields.activationTracks[0].target: expected the id of an object of this scene, found \"ghost\""},
        {R"("captionTracks": [{"target": "cam", "keys": [{"time": 0}]}])",
         "fields.captionTracks[0].target: expected an object with a component Text, found \"cam\" with no components"},
    };
    // One folder and one world serve all cases, because writeFile truncates scene.json each time.
    engine::testing::TempDir dir;
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const auto path = dir.path() / "scene.json";
        // The end's binding is there too: the keys are checked with the player's other fields.
        engine::testing::writeFile(
            path, std::string(R"({"objects": [{"name": "Cut", "components": [{"type": "TimelinePlayer", "fields": {)"
                              R"("duration": 4, "onStopped": [{"target": "label", "component": "Text", "op": )"
                              R"("setText", "arg": "Ended"}], )") +
                      c.fields +
                      R"(}}]}, {"id": "cam", "name": "Cam"}, {"id": "label", "name": "L", )"
                      R"("components": [{"type": "Text"}]}]})");
        // The whole list is compared, so each mistake must give exactly one problem and the valid
        // binding none.
        EXPECT_EQ(engine::checkSceneFile(path, world.assets()),
                  (std::vector<std::string>{path.string() + ": $.objects[0].components[0]." + c.problem}));
    }
}

}  // namespace
