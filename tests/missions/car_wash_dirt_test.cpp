// Vertex-colour dirt: random dirt in the colour range on enable (on a mesh of the object's own), the
// full clean one vertex a frame, the metal contact at 0.1 (cleaned) and 0.2 (not), and a mesh whose
// triangles name a missing vertex.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/physics.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/log.hpp"
#include "missions/car_wash.hpp"
#include "tests/missions/places_world.hpp"

namespace {

// A clean vertex is exactly this colour, so the tests can compare with == and need no tolerance.
constexpr engine::Color kWhite{1, 1, 1, 1};

// The panel is built switched off and each test switches it on, which leaves a test free to alter
// the shared mesh before the dirt component first reads it.
class CarWashDirtTest : public ::testing::Test {
protected:
    CarWashDirtTest() {
        placestest::registerPlacesTestTypes();
        world.setFixedStep(0.1f);
        world.log().addSink(log);
        shared->name = "Panel";
        // With the panel at x = 10 these corners lie at (10, 0, 0), (11, 0, 0) and (10, 1, 0) in
        // the world. The contact tests place their objects by vertex 1.
        shared->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        shared->triangles = {0, 1, 2};
        panel = &world.createObject("DirtyPanel");
        panel->setActive(false);
        panel->transform().setPosition({10, 0, 0});
        panel->addComponent<engine::MeshFilter>().mesh = shared;
        renderer = &panel->addComponent<engine::MeshRenderer>();
        auto& box = panel->addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        // Reaches 1.5 units each way, enough to take in a brush at vertex 1, one unit from the
        // panel's origin.
        box.size = {3, 3, 3};
        dirt = &panel->addComponent<CarWash>();
        dirt->FromColorStart = {0.2f, 0.2f, 0.2f, 1};
        dirt->ToColorStart = {0.5f, 0.4f, 0.3f, 1};
        dirt->DirtyMaterial = {world.assets().material("VertexDirt")};
    }
    // The colours the mesh really carries. During a full clean they trail vertexColors by a frame,
    // so tests check the two separately.
    const std::vector<engine::Color>& meshColours() const { return dirt->mesh->ownMesh().colors; }
    std::vector<std::string> errors() const { return log->errors(); }

    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    std::shared_ptr<engine::Mesh> shared = std::make_shared<engine::Mesh>();
    // These three point at things the world owns and are set in the constructor.
    engine::SceneObject* panel = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    CarWash* dirt = nullptr;
};

TEST_F(CarWashDirtTest, EnablingDirtiesEveryVertexWithinTheRangeOnAMeshOfItsOwn) {
    panel->setActive(true);
    EXPECT_EQ(dirt->vertexLength, 3);
    ASSERT_EQ(dirt->vertexColors.size(), 3u);
    for (const engine::Color& c : dirt->vertexColors) {
        // Recovers the draw from red, then predicts the other components from it. At t = 0.5 the
        // colour would be (0.35, 0.3, 0.25); a separate draw for each component would break the
        // match.
        const float t = (c.r - 0.2f) / 0.3f;  // one draw for all four components
        EXPECT_GE(t, 0);
        EXPECT_LT(t, 1);
        EXPECT_NEAR(c.g, 0.2f + 0.2f * t, 1e-5);
        EXPECT_NEAR(c.b, 0.2f + 0.1f * t, 1e-5);
        EXPECT_FLOAT_EQ(c.a, 1);
    }
    // Each vertex gets its own draw, so the panel is mottled and not evenly tinted.
    EXPECT_NE(dirt->vertexColors[0], dirt->vertexColors[1]);
    EXPECT_EQ(meshColours(), dirt->vertexColors);
    EXPECT_TRUE(shared->colors.empty());  // other objects showing the mesh stay clean
    ASSERT_EQ(renderer->materials.size(), 1u);
    EXPECT_EQ(renderer->materials[0]->name, "VertexDirt");
}

// The pass whitens a vertex in the array, waits a frame, then writes it to the mesh. Three
// vertices therefore need four frames.
TEST_F(CarWashDirtTest, AFullCleanWhitensOneVertexAFrameAndTwoRequestsRunTwoPasses) {
    panel->setActive(true);
    dirt->CleanDirty = true;
    world.step();
    // The frame that starts the pass also clears the request, which is what lets a later request
    // start another.
    EXPECT_FALSE(dirt->CleanDirty);
    EXPECT_EQ(dirt->vertexColors[0], kWhite);
    EXPECT_NE(dirt->vertexColors[1], kWhite);
    EXPECT_NE(meshColours()[0], kWhite);  // written after the pass's first wait
    world.step();
    EXPECT_EQ(meshColours()[0], kWhite);
    EXPECT_EQ(dirt->vertexColors[1], kWhite);
    EXPECT_NE(dirt->vertexColors[2], kWhite);
    // The third frame whitens vertex 2 and the fourth writes it to the mesh, after which the
    // routine ends.
    world.advanceFrames(2);
    EXPECT_EQ(meshColours(), std::vector<engine::Color>(3, kWhite));
    EXPECT_EQ(world.routines().count(), 0u);

    // Dirty again for a new run. The second request comes one frame into the first pass, which
    // neither absorbs nor restarts it, so two routines run side by side.
    dirt->RandomDirty();
    dirt->CleanDirty = true;
    world.step();
    dirt->CleanDirty = true;
    world.step();
    EXPECT_EQ(world.routines().count(), 2u);
}

TEST_F(CarWashDirtTest, MetalCleansTheVerticesCloserThanPointTwo) {
    struct Case {
        float distance;
        bool cleaned;
    };
    panel->setActive(true);
    const engine::Color dirty = dirt->vertexColors[1];
    // The far case goes first: a cleaned vertex stays white, so the near case would spoil the
    // check that 0.2 cleans nothing.
    for (const Case c : {Case{0.2f, false}, Case{0.1f, true}}) {
        engine::SceneObject& part = world.createObject("Brush");
        part.setTag("metal");
        part.addComponent<engine::RigidBody>().isKinematic = true;
        part.addComponent<engine::SphereCollider>().radius = 0.05f;
        // The offset is along z, so the distance to vertex 1 is exactly c.distance, while vertices
        // 0 and 2 are at least a whole unit away.
        part.transform().setPosition({11, 0, c.distance});  // from vertex 1 only
        world.step();
        EXPECT_EQ(dirt->vertexColors[1] == kWhite, c.cleaned) << c.distance;
        EXPECT_NE(dirt->vertexColors[0], kWhite);
        // Contact cleaning writes the mesh in the same step, without the one-frame lag of the full
        // clean.
        EXPECT_EQ(meshColours(), dirt->vertexColors);
        // Removed, and a frame run, so that the next brush makes a fresh entry into the trigger.
        world.destroy(part);
        world.step();
    }
    EXPECT_TRUE(log->contains("Point of contact: (11.00, 0.00, 0.10)"));
    EXPECT_NE(dirty, kWhite);
}

// The car sits right on vertex 1, at distance 0, so only its tag keeps the vertex dirty.
TEST_F(CarWashDirtTest, OtherTagsCleanNothing) {
    panel->setActive(true);
    const std::vector<engine::Color> before = dirt->vertexColors;
    engine::SceneObject& car = world.createObject("Car");
    car.setTag("Player");
    car.addComponent<engine::RigidBody>().isKinematic = true;
    car.addComponent<engine::SphereCollider>().radius = 0.05f;
    car.transform().setPosition({11, 0, 0});
    world.step();
    EXPECT_EQ(dirt->vertexColors, before);
    EXPECT_FALSE(log->contains("Point of contact"));
}

TEST_F(CarWashDirtTest, TrianglesNamingAMissingVertexAreASceneDataError) {
    // Three vertices allow indices 0 to 2. The bad index is set before the panel is enabled,
    // because enabling is when the mesh is checked.
    shared->triangles = {0, 1, 5};
    panel->setActive(true);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("DirtyPanel [CarWash]"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find("names vertex 5"), std::string::npos) << errors()[0];
    EXPECT_TRUE(dirt->vertexColors.empty());
    // The error is reported once, on enabling, and later frames do not repeat it.
    world.advanceFrames(3);
    EXPECT_EQ(errors().size(), 1u);
}

}  // namespace
