// The navigation mesh cache: a mesh built once per distinct set of boxes and settings, kept in memory
// and in a cache folder that is never trusted blindly, and switched boxes rebuilding only their tiles.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/nav/nav_cache.hpp"
#include "engine/nav/nav_components.hpp"
#include "engine/nav/nav_service.hpp"
#include "engine/nav/nav_tiles.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/runtime/world.hpp"
#include "tests/engine/temp_dir.hpp"

namespace {

using engine::NavBox;
using engine::NavBuildSettings;
using engine::NavMesh;
using engine::NavMeshCache;
using engine::NavPoint;
using engine::testing::TempDir;

// A 64 x 64 m yard in 6.4 m tiles (32 cells of 0.2 m): 100 tiles, three kiosks along its middle.
NavBuildSettings smallTiles() {
    NavBuildSettings s;
    s.tileSize = 32;
    return s;
}
// Covers 0 to 64 on both axes, so with 6.4 m tiles it is exactly 10 by 10 of them.
const NavBox yard{32.0f, 32.0f, 32.0f, 32.0f, 0.0f, 0.0f};
// They stand on the line z = 32, which is why the long routes in the tests run along it: such a
// route has to bend, and so shows differences between meshes.
const std::vector<NavBox> kiosks{{12.8f, 32.0f, 2.0f, 2.0f, 0.0f, 0.0f},
                                 {32.0f, 32.0f, 2.0f, 2.0f, 20.0f, 0.0f},
                                 {51.2f, 32.0f, 2.0f, 2.0f, 0.0f, 0.0f}};
// A 1 m gate in the middle of tile (3, 3), more than the 1 m tile border from its edges, so it
// reaches that tile alone.
const NavBox gate{22.4f, 22.4f, 0.5f, 0.5f, 0.0f, 0.0f};
// Both points lie on the line through the gate's centre, 2.4 m to either side and inside the
// gate's own tile.
const NavPoint westOfGate{20.0f, 0.0f, 22.4f};
const NavPoint eastOfGate{24.8f, 0.0f, 22.4f};

// Reports a failed build with its reason but returns the null pointer, because a function with a
// result cannot end the test; callers check it before use. A null cache is allowed and means
// building without one.
std::unique_ptr<NavMesh> build(const std::vector<NavBox>& obstacles, const std::shared_ptr<NavMeshCache>& cache,
                               const NavBuildSettings& settings = smallTiles()) {
    std::string error;
    auto mesh = NavMesh::build({yard}, obstacles, settings, &error, cache);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

std::vector<NavPoint> route(const NavMesh& mesh, NavPoint from, NavPoint to) {
    std::vector<NavPoint> corners;
    EXPECT_TRUE(mesh.findRoute(from, to, corners));
    return corners;
}

// Every file in a folder.
std::vector<std::filesystem::path> files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    // Entries come in no particular order, so callers index the result only where the folder holds
    // a single file.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) out.push_back(entry.path());
    return out;
}

TEST(NavigationCache, TheSameBoxesInAnyOrderAreBuiltOnce) {
    const auto cache = std::make_shared<NavMeshCache>();
    const auto first = build(kiosks, cache);
    ASSERT_NE(first, nullptr);
    const std::size_t built = cache->stats().tilesBuilt;
    EXPECT_EQ(built, 100u);

    // Same boxes, other order: the cache must treat both as one set, so the count of built tiles
    // stays put and a memory hit is recorded.
    const auto again = build({kiosks[2], kiosks[0], kiosks[1]}, cache);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cache->stats().tilesBuilt, built);
    EXPECT_EQ(cache->stats().memoryHits, 1u);
    const NavPoint from{4.0f, 0.0f, 32.0f};
    const NavPoint to{60.0f, 0.0f, 32.0f};
    // Corners are compared exactly, since the same mesh must give the same route to the last bit.
    EXPECT_EQ(route(*again, from, to), route(*first, from, to));

    // Other settings are another mesh.
    NavBuildSettings wider = smallTiles();
    wider.agentRadius = 0.5f;
    ASSERT_NE(build(kiosks, cache, wider), nullptr);
    // A larger agent radius changes how much is carved away in the whole yard, so all 100 tiles
    // are built a second time.
    EXPECT_EQ(cache->stats().tilesBuilt, 2 * built);
}

TEST(NavigationCache, ALaterRunReadsTheMeshFromItsFile) {
    const TempDir folder;
    const auto firstRun = std::make_shared<NavMeshCache>(folder.path());
    const auto built = build(kiosks, firstRun);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(firstRun->stats().filesWritten, 1u);
    ASSERT_EQ(files(folder.path()).size(), 1u);  // no temporary file left behind

    // A new cache object on the same folder stands for a new run: its memory is empty, so the file
    // is the only place the mesh can come from.
    const auto laterRun = std::make_shared<NavMeshCache>(folder.path());
    const auto read = build(kiosks, laterRun);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(laterRun->stats().fileHits, 1u);
    EXPECT_EQ(laterRun->stats().tilesBuilt, 0u);
    EXPECT_EQ(route(*read, {4.0f, 0.0f, 32.0f}, {60.0f, 0.0f, 32.0f}),
              route(*built, {4.0f, 0.0f, 32.0f}, {60.0f, 0.0f, 32.0f}));
}

TEST(NavigationCache, AShippedMeshIsReadBeforeTheOwnFolderAndNothingIsWrittenBeside) {
    const TempDir shipped;
    // The temporary cache is there only to fill the folder as a shipped one; the mesh is thrown
    // away.
    ASSERT_NE(build(kiosks, std::make_shared<NavMeshCache>(shipped.path())), nullptr);

    const TempDir own;
    const auto player = std::make_shared<NavMeshCache>(own.path());
    player->setShippedFolder(shipped.path());
    ASSERT_NE(build(kiosks, player), nullptr);
    EXPECT_EQ(player->stats().shippedHits, 1u);
    EXPECT_EQ(player->stats().tilesBuilt, 0u);
    // A mesh found in the shipped folder is not copied to the own one, which would only store the
    // same file twice.
    EXPECT_TRUE(files(own.path()).empty());

    // Other inputs are not in the shipped folder: built, and written to the own folder only.
    ASSERT_NE(build({gate}, player), nullptr);
    // The hit count is still 1 because it adds up over the cache's life: the second build found
    // nothing there.
    EXPECT_EQ(player->stats().shippedHits, 1u);
    EXPECT_GT(player->stats().tilesBuilt, 0u);
    EXPECT_EQ(files(own.path()).size(), 1u);
    EXPECT_EQ(files(shipped.path()).size(), 1u);
}

TEST(NavigationCache, ParallelColdBuildsMakeTheSameBytes) {
    const TempDir one;
    const TempDir two;
    ASSERT_NE(build(kiosks, std::make_shared<NavMeshCache>(one.path())), nullptr);
    ASSERT_NE(build(kiosks, std::make_shared<NavMeshCache>(two.path())), nullptr);
    const auto a = files(one.path());
    const auto b = files(two.path());
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // The name depends on the inputs alone, which is how a later run finds the file. Equal bytes
    // show that neither the order in which tiles finish nor uninitialised padding gets into it.
    EXPECT_EQ(a[0].filename(), b[0].filename());
    EXPECT_EQ(engine::testing::readFile(a[0]), engine::testing::readFile(b[0]));
}

// One way to damage a cache file, run as a test of its own under the given name.
struct BadFileCase {
    const char* name;
    // Spoils the file's bytes; `other` are those of another mesh's file.
    std::function<void(std::string& bytes, const std::string& other)> spoil;

    // Lets the test library print the case by name; otherwise it would dump the object's raw
    // bytes.
    friend std::ostream& operator<<(std::ostream& out, const BadFileCase& c) { return out << c.name; }
};

// Rewrites the closing check sum so that only the change itself is wrong.
void resum(std::string& bytes) {
    // The sum fills the last 8 bytes and covers all before them, so the content must be at least 8
    // bytes long or this subtraction wraps round.
    const std::size_t body = bytes.size() - sizeof(std::uint64_t);
    const std::uint64_t sum = engine::hashBytes(reinterpret_cast<const unsigned char*>(bytes.data()), body);
    // Copied bytewise because the end of the body need not be aligned for a 64-bit integer.
    std::memcpy(bytes.data() + body, &sum, sizeof(sum));
}

class NavigationCacheBadFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(NavigationCacheBadFile, IsIgnoredAndRebuilt) {
    const TempDir folder;
    const TempDir elsewhere;
    // A good file is written first and then overwritten in place under the same name, so the next
    // cache does find it and has to judge its content.
    ASSERT_NE(build(kiosks, std::make_shared<NavMeshCache>(folder.path())), nullptr);
    ASSERT_NE(build({gate}, std::make_shared<NavMeshCache>(elsewhere.path())), nullptr);
    const std::filesystem::path file = files(folder.path()).at(0);
    std::string bytes = engine::testing::readFile(file);
    GetParam().spoil(bytes, engine::testing::readFile(files(elsewhere.path()).at(0)));
    engine::testing::writeFile(file, bytes);

    const auto cache = std::make_shared<NavMeshCache>(folder.path());
    const auto mesh = build(kiosks, cache);
    ASSERT_NE(mesh, nullptr);
    // The file must be counted as rejected and not as absent, and the full 100 tiles show that no
    // part of it was used.
    EXPECT_EQ(cache->stats().filesRejected, 1u);
    EXPECT_EQ(cache->stats().fileHits, 0u);
    EXPECT_EQ(cache->stats().tilesBuilt, 100u);
    // Counts alone would not show a wrong mesh, so one carved point and one free point are probed,
    // with a reach of 0.1 m that cannot snap to ground beside the kiosk.
    EXPECT_FALSE(mesh->isOnMesh({32.0f, 0.0f, 32.0f}, 0.1f));  // the middle kiosk is carved
    EXPECT_TRUE(mesh->isOnMesh({32.0f, 0.0f, 40.0f}, 0.1f));

    // The rebuilt mesh was written anew, and serves the next run.
    const auto next = std::make_shared<NavMeshCache>(folder.path());
    ASSERT_NE(build(kiosks, next), nullptr);
    EXPECT_EQ(next->stats().fileHits, 1u);
}

// The first three cases break the file as a whole. Those that renew the sum, and the intact file
// of another mesh, get past the sum check, so the later checks on format, tile version and inputs
// have to catch them.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationCacheBadFile,
    testing::Values(BadFileCase{"Empty", [](std::string& b, const std::string&) { b.clear(); }},
                    BadFileCase{"CutShort", [](std::string& b, const std::string&) { b.resize(b.size() / 2); }},
                    BadFileCase{"FlippedByte", [](std::string& b, const std::string&) { b[b.size() / 2] ^= 0x10; }},
                    BadFileCase{"OtherFormatVersion",
                                [](std::string& b, const std::string&) {
                                    b[8] = static_cast<char>(b[8] + 1);  // after the 8-byte magic
                                    resum(b);
                                }},
                    BadFileCase{"TileOfAnotherDetourVersion",
                                [](std::string& b, const std::string&) {
                                    // The first tile's data begins after its header record; find its
                                    // Detour magic and change the version after it.
                                    const std::size_t at = b.find("VAND");
                                    // Inside the lambda this only leaves the lambda, but the
                                    // failure is still recorded against the running test.
                                    ASSERT_NE(at, std::string::npos);
                                    b[at + 4] = static_cast<char>(b[at + 4] + 1);
                                    resum(b);
                                }},
                    BadFileCase{"AnotherMeshUnderThisName",
                                [](std::string& b, const std::string& other) { b = other; }},
                    BadFileCase{"NotAMeshAtAll",
                                [](std::string& b, const std::string&) {
                                    b = "not a navigation mesh";
                                    // The text is 21 characters long; its last 8 are overwritten
                                    // by the sum of the first 13, so the sum is right and only the
                                    // content is wrong.
                                    resum(b);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationCache, ASwitchedObstacleRebuildsOnlyTheTilesItReaches) {
    const auto cache = std::make_shared<NavMeshCache>();
    const auto mesh = build(kiosks, cache);
    ASSERT_NE(mesh, nullptr);
    const std::vector<NavPoint> open = route(*mesh, westOfGate, eastOfGate);
    // Two corners mean a straight line, which proves that the gate is what bends the route later.
    ASSERT_EQ(open.size(), 2u);  // straight through where the gate will stand

    std::vector<NavBox> shut = kiosks;
    shut.push_back(gate);
    std::string error;
    ASSERT_TRUE(mesh->update({yard}, shut, &error)) << error;
    // 100 tiles from the first build plus the one the gate stands in.
    EXPECT_EQ(cache->stats().tilesBuilt, 101u);
    EXPECT_FALSE(mesh->isOnMesh({gate.centerX, 0.0f, gate.centerZ}, 0.1f));
    const std::vector<NavPoint> around = route(*mesh, westOfGate, eastOfGate);
    EXPECT_GT(around.size(), 2u);
    // What the update made is what a cold build of the same boxes makes.
    const auto cold = build(shut, std::make_shared<NavMeshCache>());
    // The cold build has a cache of its own; with the shared one it could be handed the updated
    // mesh and the comparison would prove nothing.
    ASSERT_NE(cold, nullptr);
    EXPECT_EQ(route(*cold, westOfGate, eastOfGate), around);
    EXPECT_EQ(route(*cold, {4.0f, 0.0f, 32.0f}, {60.0f, 0.0f, 32.0f}),
              route(*mesh, {4.0f, 0.0f, 32.0f}, {60.0f, 0.0f, 32.0f}));

    // Opening the gate again builds nothing: that mesh is in memory.
    ASSERT_TRUE(mesh->update({yard}, kiosks, &error)) << error;
    EXPECT_EQ(cache->stats().tilesBuilt, 101u);
    EXPECT_EQ(route(*mesh, westOfGate, eastOfGate), open);
}

TEST(NavigationCache, AnUpdateThatLeavesNothingWalkableFails) {
    // Built without a cache, so the update also has to work with none.
    const auto mesh = build({}, nullptr);
    ASSERT_NE(mesh, nullptr);
    std::string error;
    // The obstacle reaches from -8 to 72 on both axes and so swallows the yard, which ends at 64.
    EXPECT_FALSE(mesh->update({yard}, {{32.0f, 32.0f, 40.0f, 40.0f, 0.0f, 0.0f}}, &error));
    EXPECT_NE(error.find("nothing walkable is left"), std::string::npos) << error;
}

TEST(NavigationCache, FolderFollowsTheEnvironment) {
    struct Case {
        // A null pointer in these three stands for a variable that is not set. They are tried in
        // this order, and a relative second path is passed over in favour of the home folder.
        const char* override;
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    const std::vector<Case> cases{
        {"/srv/meshes", "/xdg", "/home/ann", "/srv/meshes"},
        {"", "/xdg", "/home/ann", ""},  // set but empty: no files
        {nullptr, "/xdg", "/home/ann", "/xdg/citydrive/navmesh"},
        {nullptr, "relative", "/home/ann", "/home/ann/.cache/citydrive/navmesh"},
        {nullptr, nullptr, "/home/ann", "/home/ann/.cache/citydrive/navmesh"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NavMeshCache::folderFor(c.override, c.xdg, c.home), c.expected)
            << (c.override ? c.override : "-") << " " << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

// Worlds: the mesh of a scene is built once for every world and load that uses the same cache, and
// a door switched at run time rebuilds its tiles only.
class NavigationCacheWorld : public testing::Test {
protected:
    // Turns the half extents of the boxes above into the full sizes the components take, so the
    // scene describes the same yard and gate. The door is 2 m high with its centre at 1, so it
    // stands on the floor.
    static void yardScene(engine::World& w) {
        engine::SceneObject& floor = w.createObject("Yard");
        floor.transform().setPosition({yard.centerX, 0, yard.centerZ});
        floor.addComponent<engine::NavSurface>().size = {2 * yard.halfX, 0, 2 * yard.halfZ};
        engine::SceneObject& door = w.createObject("Door");
        door.transform().setPosition({gate.centerX, 1, gate.centerZ});
        door.addComponent<engine::NavObstacle>().size = {2 * gate.halfX, 2, 2 * gate.halfZ};
    }

    // A world whose navigation uses `cache`, with the yard loaded.
    std::unique_ptr<engine::World> loadYard() {
        auto world = std::make_unique<engine::World>();
        world->log().addSink(capture);
        // Settings and cache must be in place before the scene is loaded, because the load already
        // builds the mesh.
        world->system<engine::Navigation>().setSettings(smallTiles());
        world->system<engine::Navigation>().setCache(cache);
        world->scenes().add({"Yard", 0, [] { return yardScene; }});
        world->loadScene("Yard");
        world->step();
        return world;
    }

    bool anyError() const { return !capture->errors().empty(); }

    // One cache for all worlds of a test, so its counts add up over them.
    std::shared_ptr<NavMeshCache> cache = std::make_shared<NavMeshCache>();
    std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
};

TEST_F(NavigationCacheWorld, ASecondWorldAndAReloadTakeTheMeshFromMemory) {
    const auto first = loadYard();
    ASSERT_NE(first->system<engine::Navigation>().mesh(), nullptr);
    const std::size_t built = cache->stats().tilesBuilt;
    EXPECT_EQ(built, 100u);

    const auto second = loadYard();
    first->loadScene("Yard");
    first->step();
    EXPECT_EQ(cache->stats().tilesBuilt, built);
    // One hit is the second world's load, the other the first world loading its scene again.
    EXPECT_EQ(cache->stats().memoryHits, 2u);
    // Sharing a cached mesh must leave each world with a usable one, so both are asked about the
    // door and the free ground beside it.
    for (engine::World* w : {first.get(), second.get()}) {
        EXPECT_FALSE(w->system<engine::Navigation>().isOnMesh({gate.centerX, 0, gate.centerZ}));
        EXPECT_TRUE(w->system<engine::Navigation>().isOnMesh({westOfGate.x, 0, westOfGate.z}));
    }
    EXPECT_FALSE(anyError());
}

TEST_F(NavigationCacheWorld, ADoorSwitchedOffRebuildsOnlyItsTile) {
    const auto world = loadYard();
    auto& navigation = world->system<engine::Navigation>();
    std::vector<engine::Vec3> corners;
    ASSERT_TRUE(navigation.findRoute({westOfGate.x, 0, westOfGate.z}, {eastOfGate.x, 0, eastOfGate.z}, corners));
    EXPECT_GT(corners.size(), 2u);  // around the door
    const std::size_t built = cache->stats().tilesBuilt;

    world->find("Door")->setActive(false);
    // Asked without a frame in between: the query sees the switched door and brings the mesh up to
    // date first. The list still holds the old route and must be replaced, not added to.
    ASSERT_TRUE(navigation.findRoute({westOfGate.x, 0, westOfGate.z}, {eastOfGate.x, 0, eastOfGate.z}, corners));
    EXPECT_EQ(corners.size(), 2u);  // straight through the doorway
    // The yard without its door was never built before, so it is not in memory, yet only the
    // door's tile is new and the other 99 are kept.
    EXPECT_EQ(cache->stats().tilesBuilt, built + 1);
    EXPECT_FALSE(anyError());
}

}  // namespace
