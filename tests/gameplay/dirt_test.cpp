// Dust and dirt: full dirt and clean values at once, the slow build-up and the slow fade, step by
// step (the slow effects change the materials once per frame).
#include <gtest/gtest.h>

#include <string>

#include "tests/gameplay/fixture.hpp"

namespace {

using gameplaytest::LevelWorld;
using MaterialPtr = std::shared_ptr<engine::Material>;

// Checks how the controller writes rust and dirt into the materials of a car, either at once or in
// small steps. The routines work on the values in the controller's car record, which the tests
// change through entry() before starting an effect. A slow effect takes its first step inside the
// starting call and one more per frame, so after n frames n + 1 steps are done. A step is the
// speed times 0.01. Rust runs until it has passed its target, and then the dirt is set to its
// exact final value.
float rust(const MaterialPtr& m) { return m->getFloat("_RustIntensity"); }
float dirt(const MaterialPtr& m) { return m->getFloat("_DirtIntensity"); }

// The controller with the fixture's car record; the level is not started, so nothing else runs.
struct Dirt : LevelWorld {
    Dirt() { object("Level").setActive(true); }  // without the HUD: placement only, no panel
    MaterialPtr body = world.assets().material("Body");
    MaterialPtr interior = world.assets().material("Interior");
    MaterialPtr glass = world.assets().material("Glass");
    // Parts are numbered 0 body, 1 interior, 2 glass, 3 tyre, the order of the material arrays in
    // the tests. It returns a reference, so a change made through it reaches the record that the
    // controller reads.
    DustEffect& entry(int part) { return controller().CarList[0].dustEffect[static_cast<std::size_t>(part)]; }
};

TEST(InstantDirt, FullDirtOnEveryPart) {
    Dirt w;
    w.controller().InstantAllDustEffect(w.body, w.interior, w.glass);
    // The tyre material is not an argument of the call; the controller takes it from the car
    // record. That is why it can be checked here without having been passed in.
    const MaterialPtr parts[] = {w.body, w.interior, w.glass, w.tyre};
    for (int part = 0; part < 4; ++part) {
        EXPECT_FLOAT_EQ(rust(parts[part]), w.entry(part).Full_Dust_RustIntensity_Value) << part;
        EXPECT_FLOAT_EQ(dirt(parts[part]), w.entry(part).Full_Dust_DirtIntensity_Value) << part;
    }
}

TEST(InstantDirt, CarWithoutATyreMaterialSkipsTheTyres) {
    Dirt w;
    w.controller().CarList[0].Tyer = nullptr;
    w.controller().InstantAllDustEffect(w.body, w.interior, w.glass);
    EXPECT_FLOAT_EQ(rust(w.glass), w.entry(2).Full_Dust_RustIntensity_Value);
    // The property does not exist until something writes it, so its absence proves the tyre
    // material was left alone.
    EXPECT_FALSE(w.tyre->hasProperty("_RustIntensity"));
    EXPECT_TRUE(w.errors().empty());
}

// The parts are made dirty first, so the clean values found at the end must have been written by
// the second call.
TEST(InstantDirt, CleanValuesOnEveryPart) {
    Dirt w;
    w.controller().InstantAllDustEffect(w.body, w.interior, w.glass);
    w.controller().InstantRemoveDustOnMaterials(w.body, w.interior, w.glass);
    const MaterialPtr parts[] = {w.body, w.interior, w.glass, w.tyre};
    for (int part = 0; part < 4; ++part) {
        EXPECT_FLOAT_EQ(rust(parts[part]), w.entry(part).No_Dust_RustIntensity_Value) << part;
        EXPECT_FLOAT_EQ(dirt(parts[part]), w.entry(part).No_Dust_DirtIntensity_Value) << part;
    }
}

// The guard turns the failure into one recorded error. The parts are handled in order, body first,
// so the body already has its full rust when the empty interior stops the call.
TEST(InstantDirt, AMissingMaterialIsASceneDataErrorNotACrash) {
    Dirt w;
    GamePlayHandler& c = w.controller();
    w.world.guard(&c, "test", [&] { c.InstantAllDustEffect(w.body, nullptr, w.glass); });
    ASSERT_EQ(w.errors().size(), 1u);
    EXPECT_NE(w.errors()[0].find("material"), std::string::npos);
    EXPECT_FLOAT_EQ(rust(w.body), w.entry(0).Full_Dust_RustIntensity_Value);  // done before the missing one
}

// 0.00105 / 0.0001 = 10.5, so ten steps fall short and the eleventh passes the target. One step is
// taken in the call and ten in the next ten frames; the frame after that sets the dirt to 0.5.
// Rust is not pulled back and stays at 0.0011. Placing the target halfway between two steps keeps
// rounding from changing the count.
TEST(SlowDirt, BuildUpTakesOneFramePerStepThenSnapsTheDirt) {
    Dirt w;
    DustEffect& e = w.entry(0);
    e.No_Dust_RustIntensity_Value = 0;
    e.Full_Dust_RustIntensity_Value = 0.00105f;  // 11 steps of 0.0001 (step factor 0.01)
    e.No_Dust_DirtIntensity_Value = 0;
    e.Full_Dust_DirtIntensity_Value = 0.5f;
    w.controller().CarDustEffect(w.body);
    EXPECT_NEAR(rust(w.body), 0.0001f, 1e-7);  // the first step runs at once
    EXPECT_NEAR(dirt(w.body), 0.0001f, 1e-7);
    w.frames(9);
    EXPECT_NEAR(rust(w.body), 0.0010f, 1e-6);
    w.frames(1);
    EXPECT_NEAR(rust(w.body), 0.0011f, 1e-6);  // the eleventh step overshoots the target
    EXPECT_NEAR(dirt(w.body), 0.0011f, 1e-6);
    w.frames(1);
    EXPECT_FLOAT_EQ(dirt(w.body), 0.5f);
    EXPECT_NEAR(rust(w.body), 0.0011f, 1e-6);
    w.frames(5);
    EXPECT_NEAR(rust(w.body), 0.0011f, 1e-6);  // ended
}

// A step is still taken when rust is equal to its target, so 0.3 becomes 0.31 before the effect
// ends on the next frame.
TEST(SlowDirt, EqualCleanAndFullRustRunsOneStepThenSnaps) {
    Dirt w;
    DustEffect& e = w.entry(1);
    e.No_Dust_RustIntensity_Value = e.Full_Dust_RustIntensity_Value = 0.3f;
    e.DustEffectSpeed = 1;  // 0.01 a step
    w.controller().CarInteriorDustEffect(w.interior);
    EXPECT_NEAR(rust(w.interior), 0.31f, 1e-6);
    w.frames(1);
    EXPECT_FLOAT_EQ(dirt(w.interior), e.Full_Dust_DirtIntensity_Value);
    EXPECT_NEAR(rust(w.interior), 0.31f, 1e-6);
}

// Rust starts at 0.9 with a target of 0.5, so the loop is not entered. The dirt is set all the
// same, within the starting call.
TEST(SlowDirt, RustAlreadyAboveItsTargetEndsAtOnceWithTheDirtSnapped) {
    Dirt w;
    w.controller().startRoutine(w.controller().StartSlowDustEffect(w.glass, 0.9f, 0.5f, 0.1f, 0.7f, 0.01f));
    EXPECT_FLOAT_EQ(dirt(w.glass), 0.7f);
    EXPECT_FALSE(w.glass->hasProperty("_RustIntensity"));  // no step was taken
}

TEST(SlowDirt, StartRunsOneBuildUpPerPart) {
    Dirt w;
    w.controller().SlowDustEffectStart(w.body, w.interior, w.glass);
    const MaterialPtr parts[] = {w.body, w.interior, w.glass, w.tyre};
    w.frames(3);
    for (int part = 0; part < 4; ++part) {
        const float step = w.entry(part).DustEffectSpeed * 0.01f;
        // Four steps after three frames, because the first was taken in the starting call.
        EXPECT_NEAR(rust(parts[part]), w.entry(part).No_Dust_RustIntensity_Value + 4 * step, 1e-5) << part;
    }
}

// Rust has 0.035 to fall, or 3.5 steps, and dirt 0.015, or 1.5 steps. Dirt therefore stops after
// two steps and waits below its clean value while rust takes four: 0.125, 0.115, 0.105, 0.095.
// When rust has ended, the dirt is set to exactly 0.2. The half steps keep rounding from moving
// either end by a frame.
TEST(SlowClean, RustFallsToOneStepBelowCleanAndTheDirtEndsClean) {
    Dirt w;
    DustEffect& e = w.entry(0);
    e.No_Dust_RustIntensity_Value = 0.1f;
    e.Full_Dust_RustIntensity_Value = 0.135f;
    e.No_Dust_DirtIntensity_Value = 0.2f;
    e.Full_Dust_DirtIntensity_Value = 0.215f;
    e.RemoveDustEffectSpeed = 1;  // 0.01 a step
    w.controller().RemoveCarDustEffect(w.body);
    // The fade logs its clean and full rust when it starts, separated by " , ".
    EXPECT_TRUE(w.log->contains("0.1 , 0.135"));
    EXPECT_NEAR(rust(w.body), 0.125f, 1e-6);
    EXPECT_NEAR(dirt(w.body), 0.205f, 1e-6);  // falls with the rust
    w.frames(1);
    EXPECT_NEAR(rust(w.body), 0.115f, 1e-6);
    EXPECT_NEAR(dirt(w.body), 0.195f, 1e-6);  // one step past its clean value, as the build-up's last
    w.frames(1);
    EXPECT_NEAR(dirt(w.body), 0.195f, 1e-6);  // and stops there
    w.frames(1);
    EXPECT_NEAR(rust(w.body), 0.095f, 1e-6);  // one step below clean
    w.frames(3);
    EXPECT_NEAR(rust(w.body), 0.095f, 1e-6);
    EXPECT_NEAR(dirt(w.body), 0.2f, 1e-6);
}

// Rust sets the length of the fade. It goes 0.51, 0.50, 0.49 and ends after three steps, when dirt
// has fallen from 0.8 to about 0.77. The final write takes the dirt the rest of the way to 0.
TEST(SlowClean, DirtWithFurtherToGoStillEndsOnItsCleanValue) {
    Dirt w;
    w.controller().startRoutine(w.controller().RemoveSlowDustEffect(w.glass, 0.5f, 0.52f, 0, 0.8f, 1));
    w.frames(10);
    EXPECT_NEAR(rust(w.glass), 0.49f, 1e-6);
    EXPECT_FLOAT_EQ(dirt(w.glass), 0);
}

// No frame is run, so each part shows exactly one step down from its full value.
TEST(SlowClean, StartRunsOneFadePerPartFromFullDirt) {
    Dirt w;
    w.controller().SlowRemoveDustEffectStart(w.body, w.interior, w.glass);
    const MaterialPtr parts[] = {w.body, w.interior, w.glass, w.tyre};
    for (int part = 0; part < 4; ++part) {
        const DustEffect& e = w.entry(part);
        EXPECT_NEAR(rust(parts[part]), e.Full_Dust_RustIntensity_Value - e.RemoveDustEffectSpeed * 0.01f, 1e-6) << part;
    }
    int logged = 0;
    // Looks for the separator in the line each fade writes at its start, so four matches mean four
    // fades, one per part.
    for (const engine::LogLine& line : w.log->lines()) logged += line.text.find(" , ") != std::string::npos;
    EXPECT_EQ(logged, 4);
}

}  // namespace
