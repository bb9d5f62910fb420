// Offscreen rendering on the software rasteriser, no display: the 3D view shows materials where
// their meshes project, dirt and rust darken them, HUD text lands in its rectangle, buttons show
// their pressed and not-interactable looks, and a fixture scene draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/frontend/platform_offscreen.hpp"
#include "app/frontend/render_frame.hpp"
#include "app/frontend/render_shapes.hpp"
#include "app/frontend/render_sprites.hpp"
#include "app/frontend/screenshot.hpp"
#include "app/game_world.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/media/render.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Color;
using engine::Vec3;
using frontend::Pixels;
using frontend::PixelSize;
using frontend::Rgba;

// The size has the same 16:9 shape as the 1920 x 1080 canvas of the HUD tests, so one canvas unit
// is a sixth of a pixel both ways. A size of another shape would give the two axes different
// scales.
constexpr PixelSize kSize{320, 180};

// Weighs the stored channel values with the Rec. 709 factors without linearising them first. The
// factors add up to 1, so the result runs from 0 to 255, and limits such as 60 below are on that
// scale.
float luminance(Rgba p) { return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b; }

// Scales each channel from 0..1 to a byte, rounding to the nearest: 0.5 gives 127.5 and so 128.
// The clamp comes first because a value above 1 would not fit the byte.
Rgba rgba(Color c) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Each channel is judged alone and the limit itself still counts as near. Alpha is not compared.
bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Where a world point lands in the picture (x right, y down).
std::pair<int, int> pixelOf(const engine::World& world, Vec3 point) {
    const auto viewProjection = frontend::cameraViewProjection(world, kSize);
    EXPECT_TRUE(viewProjection.has_value());
    const Vec3 ndc = viewProjection->project(point);
    // Maps -1..1 to the picture's width and height and turns y over, since projected y points up:
    // (0, 0) gives pixel (160, 90). A point outside the view gives a pixel outside the picture, so
    // callers pass only points the camera sees.
    return {static_cast<int>((ndc.x + 1) / 2 * kSize.width), static_cast<int>((1 - ndc.y) / 2 * kSize.height)};
}

// Each test gets its own world, surface and renderer. The constructor places a camera, a test adds
// what it needs, and render() then gives the picture to measure.
class StreetView : public ::testing::Test {
protected:
    StreetView() {
        engine::SceneObject& eye = world.createObject("Camera");
        eye.addComponent<engine::Camera>();
        eye.transform().setPosition({0, 3, -8});
        // Looking at the origin puts that point in the middle of the picture, tilted down by about
        // 20 degrees (3 down over 8 along).
        eye.transform().lookAt({0, 0, 0});
    }

    // The name serves for both the object and its material, so boxes that need colours of their
    // own need different names. The reference returned is to the material the box's renderer
    // holds, so a test can change it between two renders.
    engine::Material& addBox(const std::string& name, Vec3 position, Color color) {
        engine::SceneObject& box = world.createObject(name);
        box.transform().setPosition(position);
        box.transform().setLocalScale({2, 2, 2});
        box.addComponent<engine::MeshFilter>().mesh = frontend::boxMesh();
        auto material = world.assets().material(name);
        material->setColor("_Color", color);
        box.addComponent<engine::MeshRenderer>().materials = {material};
        return *material;
    }

    // Draws the world as it stands, without stepping it, and passes no pressed buttons. The read
    // must follow the draw, as it takes whatever the surface holds.
    Pixels render() {
        renderer.draw(world, surface);
        return surface.readPixels();
    }

    engine::World world;
    frontend::OffscreenSurface surface{kSize};
    frontend::Renderer renderer;
};

TEST_F(StreetView, MaterialColourShowsWhereItsMeshProjects) {
    struct Case {
        Vec3 position;
        Color color;
    };
    // One box for each channel, with the strongest channel at least four times the others, so
    // lighting has room to shift the values without changing which one leads.
    const std::vector<Case> cases = {{{-2.5f, 0, 0}, {0.9f, 0.1f, 0.1f, 1}},
                                     {{0, 0, 1}, {0.1f, 0.8f, 0.15f, 1}},
                                     {{2.5f, 0, 0}, {0.1f, 0.2f, 0.9f, 1}}};
    for (std::size_t i = 0; i < cases.size(); ++i) addBox("Box" + std::to_string(i), cases[i].position, cases[i].color);
    const Pixels picture = render();
    for (const Case& c : cases) {
        // The box's centre is hidden inside it, but the line of sight to it crosses the box's
        // surface first, so that pixel shows the material.
        const auto [x, y] = pixelOf(world, c.position);
        const Rgba seen = picture.at(x, y);
        // Lit, the colour is brighter or darker, but its strongest channel stays the strongest.
        const auto channels = [](auto p) { return std::vector<float>{float(p.r), float(p.g), float(p.b)}; };
        const auto strongest = [](const std::vector<float>& v) {
            return std::max_element(v.begin(), v.end()) - v.begin();
        };
        const std::vector<float> want = channels(c.color);
        const std::vector<float> got = channels(seen);
        EXPECT_EQ(strongest(got), strongest(want)) << "at " << x << "," << y;
        const float top = got[strongest(got)];
        // The strongest channel must also lead clearly: if red is seen at 200, green and blue must
        // both stay under 100. A washed-out, nearly grey surface fails here.
        for (int k = 0; k < 3; ++k) {
            if (k == strongest(want)) continue;
            EXPECT_LT(got[k], top * 0.5f) << "channel " << k << " at " << x << "," << y;
        }
    }
    // Far from every box the sky shows.
    EXPECT_TRUE(near(picture.at(2, 2), rgba(frontend::SceneLook{}.sky), 1));
}

TEST_F(StreetView, DirtAndRustDarkenTheSurface) {
    engine::Material& paint = addBox("Car", {0, 0, 0}, {0.85f, 0.85f, 0.9f, 1});
    const auto [x, y] = pixelOf(world, {0, 0, 0});
    // The brightness before any dirt or rust is the measure for all cases. Neither box nor camera
    // moves afterwards, so the same pixel can be compared each time.
    const float clean = luminance(render().at(x, y));
    struct Case {
        const char* property;
        float amount;
        float atMostShare;  // of the clean brightness
    };
    // With a clean brightness of 200, half dirt must come out below 160, full dirt below 100 and
    // full rust below 140.
    for (const Case& c :
         std::vector<Case>{{"_DirtIntensity", 0.5f, 0.8f}, {"_DirtIntensity", 1, 0.5f}, {"_RustIntensity", 1, 0.7f}}) {
        // Both amounts go back to zero before each case; otherwise the rust case would still carry
        // the full dirt of the case before it and pass too easily.
        paint.setFloat("_DirtIntensity", 0);
        paint.setFloat("_RustIntensity", 0);
        paint.setFloat(c.property, c.amount);
        const float dirty = luminance(render().at(x, y));
        EXPECT_LT(dirty, clean * c.atMostShare) << c.property << " " << c.amount;
        EXPECT_GT(dirty, 0) << "the paint still shows under " << c.property;
    }
}

TEST_F(StreetView, AClosedShapeShowsItsOutsideOnly) {
    // Seen from outside, a box shows; from inside it, its walls face away and are not drawn.
    addBox("Shed", {0, 1, 0}, {0.2f, 0.7f, 0.3f, 1});
    EXPECT_FALSE(near(render().at(kSize.width / 2, kSize.height / 2), rgba(frontend::SceneLook{}.sky), 8));
    engine::SceneObject& eye = *world.find("Camera");
    // Only the position changes, to the box's own centre; the camera keeps its downward tilt. The
    // sky is expected there because nothing else in this world could fill the view.
    eye.transform().setPosition({0, 1, 0});
    EXPECT_TRUE(near(render().at(kSize.width / 2, kSize.height / 2), rgba(frontend::SceneLook{}.sky), 2));
}

class HudView : public StreetView {
protected:
    HudView() {
        canvas.addComponent<engine::Canvas>().referenceResolution = {1920, 1080};
        frontend::addSpriteShapes(world.assets());
    }

    // A control at canvas position (x, y) of a size, its lower-left corner there.
    engine::SceneObject& addControl(const std::string& name, engine::Vec2 at, engine::Vec2 size) {
        engine::SceneObject& control = world.createObject(name, &canvas);
        auto& rect = control.addComponent<engine::UIRect>();
        // With anchor and pivot both at zero, anchoredPosition runs from the canvas's lower-left
        // corner to the control's own, which is what pixelsOf assumes.
        rect.anchor = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = at;
        rect.size = size;
        return control;
    }

    // The canvas rectangle in picture pixels: left, top, right, bottom.
    static std::array<int, 4> pixelsOf(engine::Vec2 at, engine::Vec2 size) {
        const float sx = kSize.width / 1920.0f, sy = kSize.height / 1080.0f;
        // Canvas y points up and picture y down, so the top edge comes from at.y + size.y. For
        // (200, 700) sized 700 x 200 this gives left 33, top 30, right 150 and bottom 63,
        // fractions dropped.
        return {static_cast<int>(at.x * sx), static_cast<int>(kSize.height - (at.y + size.y) * sy),
                static_cast<int>((at.x + size.x) * sx), static_cast<int>(kSize.height - at.y * sy)};
    }

    // The base class is built before this member, so the world already exists here, and the
    // constructor body can then use the canvas.
    engine::SceneObject& canvas = world.createObject("Canvas");
};

TEST_F(HudView, TextPixelsStayInsideTheirRectangle) {
    const engine::Vec2 at{200, 700}, size{700, 200};
    auto& text = addControl("Speed", at, size).addComponent<engine::Text>();
    text.text = "120 km/h";
    text.fontSize = 120;
    text.color = {1, 1, 0.2f, 1};
    const Pixels picture = render();
    const Rgba sky = rgba(frontend::SceneLook{}.sky);
    const auto [left, top, right, bottom] = pixelsOf(at, size);
    int inside = 0, outside = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // The scene holds no boxes, so any pixel that is not sky must come from the text.
            if (near(picture.at(x, y), sky, 2)) continue;
            // One pixel of slack on each side allows for the fractions pixelsOf drops.
            const bool in = x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1;
            (in ? inside : outside) += 1;
        }
    // Without this lower bound, a picture with no text at all would pass the check below.
    EXPECT_GT(inside, 100) << "the text's glyphs show";
    EXPECT_EQ(outside, 0);
}

TEST_F(HudView, ButtonLooksDifferWhenPressedAndWhenNotInteractable) {
    const engine::Vec2 at{800, 400}, size{320, 200};
    engine::SceneObject& control = addControl("Pause", at, size);
    control.addComponent<engine::Image>().color = {0.16f, 0.44f, 0.86f, 1};
    auto& button = control.addComponent<engine::Button>();
    const auto [left, top, right, bottom] = pixelsOf(at, size);
    const int x = (left + right) / 2, y = (top + bottom) / 2;

    const Rgba normal = render().at(x, y);
    // The press is handed to the renderer for this one draw; the test sets nothing on the button
    // itself.
    renderer.draw(world, surface, {&button});
    const Rgba pressed = surface.readPixels().at(x, y);
    button.interactable = false;
    // The button is still passed as pressed, so this picture shows which look wins when both
    // apply.
    renderer.draw(world, surface, {&button});
    const Rgba locked = surface.readPixels().at(x, y);

    EXPECT_TRUE(near(normal, rgba(control.getComponent<engine::Image>()->color), 1));
    EXPECT_LT(luminance(pressed), luminance(normal) * 0.85f) << "held down, the button is darker";
    EXPECT_FALSE(near(locked, normal, 10)) << "not interactable, it looks greyed";
    EXPECT_FALSE(near(locked, pressed, 10)) << "and a press does not change that";
}

TEST_F(HudView, AnImageShowsItsSpritesShapeInItsColour) {
    const engine::Vec2 at{600, 300}, size{480, 480};
    auto& image = addControl("Pad", at, size).addComponent<engine::Image>();
    image.color = {0.9f, 0.8f, 0.1f, 1};
    image.sprite = world.assets().find<engine::Sprite>("Circle");
    ASSERT_NE(image.sprite, nullptr);
    const Pixels picture = render();
    const auto [left, top, right, bottom] = pixelsOf(at, size);
    EXPECT_TRUE(near(picture.at((left + right) / 2, (top + bottom) / 2), rgba(image.color), 2)) << "the disc";
    // The rectangle is 80 pixels wide, from (100, 50) to (180, 130). This pixel lies about 55 from
    // its centre, beyond the 40 a disc filling it can reach.
    EXPECT_TRUE(near(picture.at(left + 1, top + 1), rgba(frontend::SceneLook{}.sky), 2)) << "the corner stays clear";
}

TEST_F(HudView, TheMinimapShowsTheGroundAroundItsCameraFromAbove) {
    engine::SceneObject& eye = world.createObject("MapEye");
    auto& camera = eye.addComponent<engine::MinimapCamera>();
    const engine::Vec2 at{0, 0}, size{540, 540};
    addControl("Minimap", at, size).addComponent<engine::MinimapRenderer>().camera = &camera;
    const Color red{0.9f, 0.1f, 0.1f, 1};
    addBox("East", {20, 0, 0}, red);  // a third of the way from the map's centre to its right edge

    const Pixels picture = render();
    const auto [left, top, right, bottom] = pixelsOf(at, size);
    // The map covers pixels 0 to 90 across and 90 to 180 down, so its centre is (45, 135). A sixth
    // of the full width, 15 pixels, is a third of the way from centre to edge, where 20 world
    // units should land.
    const int centreX = (left + right) / 2, centreY = (top + bottom) / 2, third = (right - left) / 6;
    // The lower bound on red keeps a nearly black pixel from passing on ratios alone.
    const auto reddish = [](Rgba p) { return p.r > 2 * p.g && p.r > 2 * p.b && p.r > 60; };
    EXPECT_TRUE(reddish(picture.at(centreX + third, centreY))) << "east lies right of the centre";
    EXPECT_FALSE(reddish(picture.at(centreX - third, centreY))) << "and nothing lies west";
    EXPECT_TRUE(near(picture.at(centreX, centreY - third), rgba(frontend::SceneLook{}.mapGround), 2))
        << "open ground shows the map's own colour";
}

// The level-flow fixture's gameplay scene once its start fade has cleared: the sky through the
// scene's camera and the objective panel of its HUD over it.
TEST(FixtureScene, LevelFlowGameplayRenders) {
    app::WorldSettings settings;
    settings.scenesDir = std::filesystem::path(CITYDRIVE_SOURCE_DIR) / "tests/fixtures/level_flow/scenes";
    const auto world = app::makeGameWorld(settings);
    world->loadScene("Gameplay");
    world->advanceSeconds(3.5);
    // These are preconditions: a fade still active could cover the picture, and without a camera
    // or an active panel the pixel checks would mean nothing.
    ASSERT_FALSE(world->findById("fade")->activeInHierarchy());
    ASSERT_NE(engine::currentCamera(*world), nullptr);
    engine::SceneObject* panel = world->findById("objectivePanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy());

    const Pixels picture = frontend::renderOffscreen(*world, kSize);
    const engine::UIArea area = panel->getComponent<engine::UIRect>()->canvasArea();
    // The sample sits a twentieth of the panel's size in from its lower-left corner, clear of the
    // edge. The y is turned over as in pixelsOf.
    const int x = static_cast<int>((area.min.x + area.size.x * 0.05f) / 1920 * kSize.width);
    const int y = static_cast<int>(kSize.height - (area.min.y + area.size.y * 0.05f) / 1080 * kSize.height);
    // The panel's dark, nearly opaque colour over whatever is behind it.
    EXPECT_LT(luminance(picture.at(x, y)), 60) << "at " << x << "," << y;
    // Over a tenth of the 57600 pixels must differ from the panel's, so an all-dark picture, which
    // would pass the check above, fails here.
    EXPECT_GT(
        std::count_if(picture.data.begin(), picture.data.end(), [&](Rgba p) { return !near(p, picture.at(x, y), 8); }),
        picture.width * picture.height / 10)
        << "more than the panel shows";
}

}  // namespace
