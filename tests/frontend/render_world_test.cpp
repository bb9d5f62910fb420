// What the 3D view draws, gathered in one walk: only enabled components on objects active in
// hierarchy, each kind in hierarchy order, each mesh renderer with its own object's mesh filter, and
// the camera of the highest depth.
#include "app/frontend/render_world.hpp"

#include <gtest/gtest.h>

#include "app/frontend/render_shapes.hpp"

namespace {

engine::MeshRenderer& meshUnder(engine::World& world, const char* name, engine::SceneObject* parent,
                                bool withFilter = true) {
    engine::SceneObject& o = world.createObject(name, parent);
    if (withFilter) o.addComponent<engine::MeshFilter>().mesh = frontend::boxMesh();
    return o.addComponent<engine::MeshRenderer>();
}

TEST(ShownScene, GathersOnlyWhatIsShownInHierarchyOrder) {
    engine::World world;
    engine::SceneObject& town = world.createObject("Town");
    engine::MeshRenderer& house = meshUnder(world, "House", &town);
    engine::MeshRenderer& bare = meshUnder(world, "Bare", &town, false);
    engine::SceneObject& hidden = world.createObject("Hidden", &town);
    meshUnder(world, "UnderHidden", &hidden);
    hidden.addComponent<engine::Light>();
    hidden.setActive(false);
    meshUnder(world, "Disabled", &town).setEnabled(false);
    engine::SceneObject& sky = world.createObject("Sky");
    engine::Light& sun = sky.addComponent<engine::Light>();
    engine::LineRenderer& wire = sky.addComponent<engine::LineRenderer>();
    engine::ParticleEffect& smoke = sky.addComponent<engine::ParticleEffect>();
    sky.addComponent<engine::LineRenderer>().setEnabled(false);
    engine::MeshRenderer& last = meshUnder(world, "Last", nullptr);
    sky.addComponent<engine::Camera>().depth = 1;
    engine::Camera& front = last.object().addComponent<engine::Camera>();
    front.depth = 2;
    hidden.addComponent<engine::Camera>().depth = 3;

    const frontend::ShownScene shown = frontend::shownScene(world);
    ASSERT_EQ(shown.meshes.size(), 3u);
    EXPECT_EQ(shown.meshes[0].renderer, &house);
    EXPECT_EQ(shown.meshes[0].filter, house.object().getComponent<engine::MeshFilter>());
    EXPECT_EQ(shown.meshes[1].renderer, &bare);
    EXPECT_EQ(shown.meshes[1].filter, nullptr);
    EXPECT_EQ(shown.meshes[2].renderer, &last);
    EXPECT_EQ(shown.lights, std::vector<const engine::Light*>{&sun});
    EXPECT_EQ(shown.lines, std::vector<const engine::LineRenderer*>{&wire});
    EXPECT_EQ(shown.effects, std::vector<const engine::ParticleEffect*>{&smoke});
    EXPECT_TRUE(shown.cars.empty());
    EXPECT_EQ(shown.camera, &front);
    EXPECT_EQ(shown.camera, engine::currentCamera(world));
    // The same as asking for each kind on its own.
    EXPECT_EQ(frontend::shownComponents<engine::MeshRenderer>(world).size(), 3u);
}

}  // namespace
