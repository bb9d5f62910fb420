// Render models and shared assets: materials shared by reference, lines, effects, cameras, meshes.
#include "engine/media/render.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Camera;
using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::World;

// Exercises the media components and the asset table without drawing anything: state is set on one
// object and read back through another, or through the reflection records. Materials and meshes
// are held by shared pointer, so several tests turn on whether two components see the same asset
// or separate ones. Other tests switch objects and components on and off and check what that does
// to effects and to the choice of camera. Each test gets a fresh world, while the types are
// registered once for the suite.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::registerRenderTypes(); }
    World world;
};

TEST_F(RenderTest, MaterialChangeIsSeenByEveryRendererUsingIt) {
    auto& body = world.createObject("body").addComponent<MeshRenderer>();
    auto& door = world.createObject("door").addComponent<MeshRenderer>();
    body.materials = {world.assets().material("CarPaint"), world.assets().material("Glass")};
    door.materials = {world.assets().material("Glass"), world.assets().material("CarPaint")};

    // material() is the first slot: CarPaint on the body but Glass on the door. The two lists are
    // in opposite order, so the checks below follow the asset and not the slot number.
    body.material()->setColor("_Color", Color{1, 0, 0, 1});
    body.materials[1]->setFloat("_DirtIntensity", 0.7f);
    EXPECT_EQ(door.materials[1]->getColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(door.material()->getFloat("_DirtIntensity"), 0.7f);
    EXPECT_EQ(door.materials[1], body.materials[0]);
}

TEST_F(RenderTest, MaterialPropertiesReadTheirDefaultsUntilSet) {
    Material m;
    EXPECT_FALSE(m.hasProperty("_RustIntensity"));
    EXPECT_EQ(m.getFloat("_RustIntensity"), 0);
    EXPECT_EQ(m.getColor("_Color"), Color{});
    EXPECT_EQ(m.getTextureOffset("_MainTex"), engine::Vec2{});
    m.setTextureOffset("_MainTex", {0.25f, 0});
    m.setFloat("_RustIntensity", 0.5f);
    m.setFloat("_RustIntensity", 0.6f);
    // Setting just the offset is enough for the texture property to count as present.
    EXPECT_TRUE(m.hasProperty("_MainTex"));
    EXPECT_EQ(m.getTextureOffset("_MainTex"), (engine::Vec2{0.25f, 0}));
    EXPECT_FLOAT_EQ(m.getFloat("_RustIntensity"), 0.6f);
    // The colour was read above, yet it is still absent: a read returns the default without
    // storing it.
    EXPECT_FALSE(m.hasProperty("_Color"));
}

TEST_F(RenderTest, AssetTableMakesMaterialsOnFirstUseAndFindsOtherKindsOnlyWhenAdded) {
    engine::AssetTable& assets = world.assets();
    EXPECT_FALSE(assets.contains("material", "Tyre"));
    // Asking contains() first shows that the material did not exist; find() then creates it, and
    // later lookups by the same name return that same object.
    const auto tyre = assets.find("material", "Tyre");
    ASSERT_NE(tyre, nullptr);
    EXPECT_EQ(assets.material("Tyre"), tyre);
    EXPECT_EQ(assets.material("Tyre")->name, "Tyre");

    EXPECT_EQ(assets.find("audio clip", "horn"), nullptr);
    EXPECT_EQ(assets.find<engine::Mesh>("car wash bay"), nullptr);
    // The table files the clip under its own type and name, so it is found as an AudioClip called
    // "horn".
    assets.add(std::make_shared<engine::AudioClip>(engine::AudioClip{"horn", 0.8f}));
    ASSERT_NE(assets.find<engine::AudioClip>("horn"), nullptr);
    EXPECT_FLOAT_EQ(assets.find<engine::AudioClip>("horn")->length, 0.8f);
}

TEST_F(RenderTest, AssetFieldsResolveThroughTheTableAsASceneFileWouldSetThem) {
    auto& renderer = world.createObject("wheel").addComponent<MeshRenderer>();
    const engine::FieldInfo* field = renderer.type().findField("materials");
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->type.kind, engine::FieldKind::Array);
    const engine::FieldType& element = *field->type.element;
    ASSERT_EQ(element.kind, engine::FieldKind::Asset);
    EXPECT_EQ(element.assetKind, "material");
    // The list is reached as an untyped pointer, and the field's type record does the resizing and
    // indexing. The slots must exist before elementAt() can address them, so resize comes first.
    void* list = field->address(&renderer);
    field->type.resize(list, 2);
    element.setAsset(field->type.elementAt(list, 0), world.assets().find(element.assetKind, "Rim"));
    element.setAsset(field->type.elementAt(list, 1), world.assets().find(element.assetKind, "Tyre"));
    ASSERT_EQ(renderer.materials.size(), 2u);
    EXPECT_EQ(renderer.materials[1], world.assets().material("Tyre"));
    EXPECT_EQ(element.assetName(field->type.elementAt(list, 0)), "Rim");
}

TEST_F(RenderTest, LinePointsAndOutOfRangeIndices) {
    auto& line = world.createObject("path").addComponent<engine::LineRenderer>();
    line.setPositionCount(3);
    line.setPosition(2, {4, 0, 5});
    EXPECT_EQ(line.positionCount(), 3);
    // Points added by growing the count start at the origin until they are set.
    EXPECT_EQ(line.position(0), engine::Vec3{});
    EXPECT_EQ(line.position(2), (engine::Vec3{4, 0, 5}));
    // With three points the valid indices are 0 to 2; one past the end throws, as does a negative
    // index.
    EXPECT_THROW(line.setPosition(3, {}), engine::SceneDataError);
    EXPECT_THROW(line.position(-1), engine::SceneDataError);
    // A negative count is taken as zero and empties the line.
    line.setPositionCount(-2);
    EXPECT_EQ(line.positionCount(), 0);
    line.setPositions({{1, 0, 1}, {2, 0, 2}});
    EXPECT_EQ(line.positionCount(), 2);
}

TEST_F(RenderTest, ParticleEffectPlaysWhenShownAndStopsWhenHidden) {
    auto& marker = world.createObject("marker");
    marker.setActive(false);
    auto& effect = marker.addComponent<engine::ParticleEffect>();
    effect.play();  // hidden: cannot play
    EXPECT_FALSE(effect.isPlaying());
    marker.setActive(true);
    // The refused play() above did not start it; becoming active did, because playOnAwake is still
    // on. Once that flag is cleared below, showing the object no longer starts the effect.
    EXPECT_TRUE(effect.isPlaying());
    effect.setEmission(false);
    // Turning emission off does not end playback; the two states are separate.
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_FALSE(effect.emissionEnabled);
    marker.setActive(false);
    EXPECT_FALSE(effect.isPlaying());
    effect.playOnAwake = false;
    marker.setActive(true);
    EXPECT_FALSE(effect.isPlaying());
    effect.play();
    EXPECT_TRUE(effect.isPlaying());
    effect.stop();
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(RenderTest, CurrentCameraIsTheEnabledOneWithTheHighestDepth) {
    auto& rig = world.createObject("Cameras");
    auto& onFoot = world.createObject("TPS_Cam", &rig).addComponent<Camera>();
    auto& driving = world.createObject("PlayerVeh_Cam", &rig).addComponent<Camera>();
    auto& minimap = world.createObject("Minimap").addComponent<Camera>();
    minimap.depth = -1;
    EXPECT_EQ(engine::currentCamera(world), &onFoot);  // equal depths: the first found
    onFoot.setEnabled(false);
    EXPECT_EQ(engine::currentCamera(world), &driving);
    // Both remaining candidates hang under the rig, so hiding it also rules out driving, whose own
    // component is still enabled. The minimap stands outside the rig and wins in spite of its
    // depth of -1.
    rig.setActive(false);
    EXPECT_EQ(engine::currentCamera(world), &minimap);
    minimap.setEnabled(false);
    EXPECT_EQ(engine::currentCamera(world), nullptr);
}

TEST_F(RenderTest, OwnMeshIsACopyThatLeavesTheSharedMeshAlone) {
    auto shared = std::make_shared<engine::Mesh>();
    shared->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    auto& a = world.createObject("car a").addComponent<engine::MeshFilter>();
    auto& b = world.createObject("car b").addComponent<engine::MeshFilter>();
    a.mesh = b.mesh = shared;
    // The first call puts the private copy into a.mesh, so the colours written here show there and
    // not in b.mesh.
    engine::Mesh& own = a.ownMesh();
    own.colors.assign(own.vertexCount(), Color{0.4f, 0.3f, 0.2f, 1});
    EXPECT_EQ(&a.ownMesh(), &own);  // kept on later calls
    EXPECT_TRUE(b.mesh->colors.empty());
    EXPECT_EQ(a.mesh->colors.size(), 3u);
    // The earlier copy must not be handed out again after this, or its three colours would come
    // back with it.
    a.mesh = shared;  // replaced: the next own mesh is a fresh copy of the new one
    EXPECT_TRUE(a.ownMesh().colors.empty());
    EXPECT_NE(a.mesh, shared);
}

}  // namespace
