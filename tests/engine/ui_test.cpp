// UI models: clamping, player input rules, bindings, layout and UI tweens.
#include "engine/media/ui.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Binding;
using engine::Button;
using engine::Component;
using engine::Handle;
using engine::Image;
using engine::Slider;
using engine::Value;
using engine::World;

// The target of hand-built bindings.
class UiProbe : public Component {
public:
    // The calls in the order they arrived, with their arguments, so a test can check count, order
    // and value together.
    std::vector<std::string> calls;
    void Take(int v) { calls.push_back("Take " + std::to_string(v)); }
    // std::to_string writes a float with six decimals, as in "Level 1.000000", so expected texts
    // are best built with the same function.
    void Level(float v) { calls.push_back("Level " + std::to_string(v)); }
};

class UiTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite. The operations must be
    // registered before bind() looks them up by name.
    static void SetUpTestSuite() {
        engine::registerUiTypes();
        engine::registerComponent<UiProbe>("UiProbe").op("Take", &UiProbe::Take).op("Level", &UiProbe::Level);
    }
    UiTest() { world.setFixedStep(0.1f); }

    // Without an argument the binding passes on the event's own value, as the slider test relies
    // on; with one, the stored value is passed. The last field is the text that names the binding
    // in the log.
    Binding bind(const char* op, Value argument = {}) {
        return Binding{Handle<Component>(&probe), probe.type().findOperation(op), std::move(argument), op};
    }

    // Declared before the probe, whose initialiser creates an object in it.
    World world;
    UiProbe& probe = world.createObject("probe").addComponent<UiProbe>();
};

TEST_F(UiTest, FillAmountIsClampedToZeroToOne) {
    Image& image = world.createObject("gauge").addComponent<Image>();
    // Values on both sides of the range, one inside it and the upper bound itself.
    for (const auto& [set, read] : std::vector<std::pair<float, float>>{{-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {1, 1}}) {
        image.setFillAmount(set);
        EXPECT_FLOAT_EQ(image.fillAmount(), read) << "set " << set;
    }
    // A value written straight into the field (as a scene file does) reads clamped too.
    const auto* field = image.type().findField("fillAmount");
    // ASSERT rather than EXPECT: it leaves the test here, before a null field would be
    // dereferenced.
    ASSERT_NE(field, nullptr);
    *static_cast<float*>(field->address(&image)) = 4;
    // The stored 4 never went through setFillAmount, so the clamping must also happen on reading.
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
}

TEST_F(UiTest, SliderKeepsItsValueInsideItsRange) {
    Slider& slider = world.createObject("bar").addComponent<Slider>();
    slider.setMaxValue(100);
    struct Case {
        float set, read;
    };
    // The minimum was not set, and the -3 row shows that it starts at 0.
    for (const Case c : {Case{42.7f, 42.7f}, Case{-3, 0}, Case{250, 100}}) {
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.read) << "set " << c.set;
    }
    // The value was left at 100 by the last case.
    slider.setMaxValue(4);  // shrinking the range pulls the value in
    EXPECT_FLOAT_EQ(slider.value(), 4);
    // From 0..4 the range becomes 10..10, which leaves 10 as the one value the slider can hold.
    slider.setMinValue(10);  // a minimum above the maximum raises the maximum with it
    EXPECT_FLOAT_EQ(slider.maxValue(), 10);
    EXPECT_FLOAT_EQ(slider.value(), 10);
    // From 10..10 the range becomes 2..2, and the value follows it down.
    slider.setMaxValue(2);  // and the other way round
    EXPECT_FLOAT_EQ(slider.minValue(), 2);
    EXPECT_FLOAT_EQ(slider.value(), 2);
}

TEST_F(UiTest, PlayerSliderChangePassesTheNewValueCodeChangeIsSilent) {
    Slider& slider = world.createObject("volume").addComponent<Slider>();
    // Bound without an argument, so Level receives the slider's new value.
    slider.onValueChanged.bindings.push_back(bind("Level"));
    slider.setValue(0.25f);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_TRUE(slider.setValueByPlayer(3));  // clamped to the maximum 1
    // The result says whether the slider accepted the player's input, not whether the value
    // changed.
    EXPECT_TRUE(slider.setValueByPlayer(1));  // no change: no event
    // One call for the two inputs, carrying the clamped 1 and not the 3 that was asked for.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Level " + std::to_string(1.0f)}));
    slider.interactable = false;
    // Refused input returns false and leaves the value where it was.
    EXPECT_FALSE(slider.setValueByPlayer(0.5f));
    EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(UiTest, ButtonPressWorksOnlyWhenInteractableEnabledAndActive) {
    struct Case {
        const char* name;
        bool interactable, enabled, parentActive;
        bool raised;
    };
    // Each row after the first turns off a single condition, so a failure points to the check that
    // is missing.
    const Case cases[] = {
        {"all on", true, true, true, true},
        {"not interactable", false, true, true, false},
        {"component disabled", true, false, true, false},
        {"parent inactive", true, true, false, false},
    };
    for (const Case& c : cases) {
        // The probe is shared by all rows, so calls from an earlier one must not count.
        probe.calls.clear();
        auto& panel = world.createObject(c.name);
        // The button sits below the panel, so in the last row its own object stays active and just
        // the parent is off.
        Button& button = world.createObject("button", &panel).addComponent<Button>();
        // A click carries no value of its own, so the argument is stored in the binding.
        button.onClick.bindings.push_back(bind("Take", Value{3}));
        button.interactable = c.interactable;
        button.setEnabled(c.enabled);
        panel.setActive(c.parentActive);
        EXPECT_EQ(button.click(), c.raised) << c.name;
        EXPECT_EQ(probe.calls, c.raised ? std::vector<std::string>{"Take 3"} : std::vector<std::string>{}) << c.name;
    }
}

TEST_F(UiTest, ClickOnDestroyedTargetLogsAndOtherBindingsStillRun) {
    // Shared ownership lets the test read the messages after the sink has been given to the
    // world's log.
    auto capture = std::make_shared<engine::CaptureSink>();
    world.log().addSink(capture);
    UiProbe& gone = world.createObject("gone").addComponent<UiProbe>();
    Button& button = world.createObject("button").addComponent<Button>();
    // The binding with the lost target comes first: if the click stopped at the failure, the
    // second one would never run. Its label is what the log is searched for below.
    button.onClick.bindings.push_back(
        Binding{Handle<Component>(&gone), gone.type().findOperation("Take"), Value{1}, "gone [UiProbe].Take"});
    button.onClick.bindings.push_back(bind("Take", Value{2}));
    // The binding stays in the button's list, and its handle now refers to a destroyed component.
    world.destroy(gone.object());
    // The click still counts as raised, although one of its targets is gone.
    EXPECT_TRUE(button.click());
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Take 2"}));
    EXPECT_TRUE(capture->contains("gone [UiProbe].Take"));
}

TEST_F(UiTest, RectanglesLayOutInTheirParentWithTheUiScale) {
    auto& canvasObject = world.createObject("Canvas");
    canvasObject.addComponent<engine::Canvas>().referenceResolution = {1000, 500};
    auto& panelObject = world.createObject("Panel", &canvasObject);
    auto& panel = panelObject.addComponent<engine::UIRect>();
    panel.size = {400, 200};  // centred on the canvas: (300, 150) .. (700, 350)
    // The scale works around the pivot in the centre: 400 x 200 around (500, 250) shrinks to 200 x
    // 100, so the lower corner moves from (300, 150) to (400, 200).
    panelObject.transform().setLocalScale({0.5f, 0.5f, 1});
    auto& marker = world.createObject("Marker", &panelObject).addComponent<engine::UIRect>();
    // With anchor and pivot both at zero, the marker's position is the offset from the panel's
    // minimum corner to its own.
    marker.anchor = {0, 0};
    marker.pivot = {0, 0};
    marker.anchoredPosition = {20, 10};
    marker.size = {40, 40};

    const engine::UIArea area = panel.canvasArea();  // half size around the same centre
    EXPECT_FLOAT_EQ(area.min.x, 400);
    EXPECT_FLOAT_EQ(area.min.y, 200);
    EXPECT_FLOAT_EQ(area.size.x, 200);
    // Minimum corner (400 + 20 x 0.5, 200 + 10 x 0.5) = (410, 205), and a height of 40 x 0.5 = 20.
    const engine::UIArea m = marker.canvasArea();  // offsets and size scale with the panel
    EXPECT_FLOAT_EQ(m.min.x, 410);
    EXPECT_FLOAT_EQ(m.min.y, 205);
    EXPECT_FLOAT_EQ(m.size.y, 20);

    // The reverse of the layout: the canvas offset is divided by the panel's scale, (500 - 400) /
    // 0.5 = 200 and (250 - 200) / 0.5 = 100.
    marker.setCanvasPosition({500, 250});
    EXPECT_FLOAT_EQ(marker.anchoredPosition.x, 200);
    EXPECT_FLOAT_EQ(marker.anchoredPosition.y, 100);
    EXPECT_FLOAT_EQ(marker.canvasPosition().x, 500);
}

TEST_F(UiTest, FillTweenTowardAboveOneIsFullBeforeItEndsThenRunsItsCompletion) {
    Image& image = world.createObject("gauge").addComponent<Image>();
    image.imageType = engine::ImageType::Filled;
    image.setFillAmount(0);
    int done = 0;
    // Linear easing makes the raw value 1.25 x time, so it passes 1 at 0.8 s while the tween lasts
    // until 1 s.
    engine::tweenFill(world.tweens(), image, 1.25f, 1.0f).ease(engine::Ease::Linear).then([&] { ++done; });
    world.advanceFrames(7);  // 0.7 s: 0.875 of the way
    EXPECT_NEAR(image.fillAmount(), 0.875f, 1e-4f);
    world.advanceFrames(2);  // 1.125 raw: clamped to exactly 1 while the tween still runs
    EXPECT_EQ(image.fillAmount(), 1.0f);
    // A full gauge does not end the tween; the completion waits for the whole duration.
    EXPECT_EQ(done, 0);
    world.advanceFrames(1);
    EXPECT_EQ(done, 1);
    // Further frames must not run the completion a second time.
    world.advanceFrames(3);
    EXPECT_EQ(done, 1);
}

TEST_F(UiTest, AlphaAndPositionTweensReachTheirTargetsAndFreezeWithTime) {
    auto& o = world.createObject("fade");
    Image& image = o.addComponent<Image>();
    auto& text = o.addComponent<engine::Text>();
    auto& rect = o.addComponent<engine::UIRect>();
    engine::tweenAlpha(world.tweens(), image, 0, 0.5f);
    engine::tweenAlpha(world.tweens(), text, 0.5f, 0.5f);
    engine::tweenUIPosition(world.tweens(), rect, {30, -60}, 0.5f);
    // 0.2 s of the 0.5 s, so the tweens are stopped while still under way.
    world.advanceFrames(2);
    world.setTimeScale(0);
    const float frozen = image.alpha();
    EXPECT_GT(frozen, 0);
    // Just the bounds are checked, as no easing was chosen and the exact value depends on it.
    EXPECT_LT(frozen, 1);
    world.advanceFrames(10);
    // Exact equality: with time stopped the alpha must not drift at all.
    EXPECT_EQ(image.alpha(), frozen);
    world.setTimeScale(1);
    // The two frames before the stop and these three make up the 0.5 s; the ten frozen frames add
    // nothing.
    world.advanceFrames(3);
    // The ends are compared exactly, so a tween must finish on its target and not merely close to
    // it.
    EXPECT_EQ(image.alpha(), 0);
    EXPECT_EQ(text.alpha(), 0.5f);
    EXPECT_EQ(rect.anchoredPosition, (engine::Vec2{30, -60}));
}

TEST_F(UiTest, TweenOfAControlDestroyedOnItsOwnLeavesItAloneAndStillCompletes) {
    auto& o = world.createObject("fade");
    Image& image = o.addComponent<Image>();
    bool done = false;
    engine::tweenAlpha(world.tweens(), image, 0, 0.3f).then([&] { done = true; });
    // Destroys the image but not its object, so a tween that just checked whether the object is
    // alive would miss it.
    world.destroy(image);
    // 0.4 s, past the tween's 0.3 s. The completion must still run, or whatever waits for it would
    // never go on.
    world.advanceFrames(4);
    EXPECT_TRUE(done);
}

}  // namespace
