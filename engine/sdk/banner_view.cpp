/*
 * Shows a simulated banner as a canvas of its own and answers its load requests after the
 * network's latency. Showing, hiding and moving change a flag or the anchor, and refresh carries
 * that state into the scene objects. A load's answer arrives through the network's delivery queue,
 * so it hands the redraw to the main thread; it can also schedule the next reload itself.
 */
#include <utility>

#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"
#include "engine/sdk/primary_ads.hpp"

namespace engine::sdk {

namespace {

constexpr int kSortingOrder = 29000;  // above the game's canvases, below a full-screen ad
constexpr Vec2 kScreen{1920, 1080};
constexpr float kUnitsPerPoint = 2;  // canvas units of one density-independent point

// y runs upwards, so 1 is the top edge. Center, like a value outside the enum, ends at the middle.
Vec2 anchorPoint(BannerAnchor anchor) {
    switch (anchor) {
    case BannerAnchor::Top: return {0.5f, 1};
    case BannerAnchor::Bottom: return {0.5f, 0};
    case BannerAnchor::TopLeft: return {0, 1};
    case BannerAnchor::TopRight: return {1, 1};
    case BannerAnchor::BottomLeft: return {0, 0};
    case BannerAnchor::BottomRight: return {1, 0};
    case BannerAnchor::Center: break;
    }
    return {0.5f, 0.5f};
}

const char* anchorName(BannerAnchor anchor) {
    switch (anchor) {
    case BannerAnchor::Top: return "Top";
    case BannerAnchor::Bottom: return "Bottom";
    case BannerAnchor::TopLeft: return "TopLeft";
    case BannerAnchor::TopRight: return "TopRight";
    case BannerAnchor::BottomLeft: return "BottomLeft";
    case BannerAnchor::BottomRight: return "BottomRight";
    case BannerAnchor::Center: break;
    }
    return "Center";
}

}  // namespace

BannerView::BannerView(PrimaryAds& network, std::string unit, AdSize size, BannerAnchor anchor)
    : network_(network), unit_(std::move(unit)), size_(size), anchor_(anchor), lane_(network.delivery().newLane()) {
    World& world = network_.world();
    SceneObject& root = world.createObject("Banner");
    world.keepAcrossLoads(root);
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.referenceResolution = kScreen;
    canvas.sortingOrder = kSortingOrder;
    SceneObject& view = world.createObject("View", &root);
    UIRect& rect = view.addComponent<UIRect>();
    // A 320 by 50 size becomes 640 by 100 canvas units; a width of 0 or less takes the full 1920.
    rect.size = {size_.width > 0 ? static_cast<float>(size_.width) * kUnitsPerPoint : kScreen.x,
                 static_cast<float>(size_.height) * kUnitsPerPoint};
    view.addComponent<Image>().color = Color{0.95f, 0.8f, 0.2f, 1};
    SceneObject& label = world.createObject("Label", &view);
    label.addComponent<UIRect>().size = rect.size;
    Text& text = label.addComponent<Text>();
    text.text = "Ad";
    text.fontSize = 28;
    object_ = root.ref();
}

BannerView::~BannerView() = default;

void BannerView::load(AdRequest) {
    if (destroyed_) return;
    {
        const std::lock_guard lock(network_.mutex_);
        ++network_.loadRequests_[unit_];
    }
    // Only the latency is fixed at the request; the fill is looked up when the answer runs.
    answerAfter(network_.behaviourFor(AdFormat::Banner, unit_).latency);
}

void BannerView::answerAfter(double latency) {
    // The queued answer holds the view weakly, so it doesn't prolong its life, and uses `this`
    // only once the lock has succeeded. shared_from_this needs an owning shared_ptr, so this can't
    // be called from the constructor.
    std::weak_ptr<BannerView> weak = shared_from_this();
    network_.delivery_.deliver(lane_, latency, [this, weak] {
        const auto self = weak.lock();
        if (!self) return;
        // The behaviour as it is when the answer comes, so a test can make a refresh fail.
        const AdBehaviour behaviour = network_.behaviourFor(AdFormat::Banner, unit_);
        std::function<void()> loadedHandler;
        std::function<void(AdError)> failedHandler;
        {
            // Copied so the handlers run without mutex_ held: one may call onAdLoaded or destroy,
            // which lock it. After destroy both copies are empty.
            const std::lock_guard lock(mutex_);
            loadedHandler = loadedHandler_;
            failedHandler = failedHandler_;
        }
        if (behaviour.fill == Fill::Ad) {
            // A later no-fill doesn't clear this, so the ad already up stays and its reloads go
            // on.
            loaded_ = true;
            network_.runOnMainThread([weak] {
                if (const auto view = weak.lock()) view->refresh();
            });
            if (loadedHandler) loadedHandler();
        } else if (failedHandler) {
            failedHandler(AdError{3, "No fill."});
        }
        // With latency 0.5 and refresh 30, answers come about 0.5, 30.5 and 60.5 seconds after the
        // load. These reloads bypass load, so loadRequests_ doesn't count them. A first load
        // without a fill starts no chain.
        if (loaded_ && behaviour.refresh > 0 && !destroyed_) answerAfter(behaviour.refresh);
    });
}

void BannerView::show() {
    // Before an ad has loaded this is merely remembered; the redraw after the load's answer then
    // makes the banner appear.
    shown_ = true;
    refresh();
}

void BannerView::hide() {
    shown_ = false;
    refresh();
}

void BannerView::setPosition(BannerAnchor anchor) {
    anchor_ = anchor;
    refresh();
}

void BannerView::destroy() {
    destroyed_ = true;
    {
        const std::lock_guard lock(mutex_);
        loadedHandler_ = nullptr;
        failedHandler_ = nullptr;
    }
    if (SceneObject* root = object_.get()) network_.world().destroy(*root);
}

void BannerView::onAdLoaded(std::function<void()> handler) {
    const std::lock_guard lock(mutex_);
    loadedHandler_ = std::move(handler);
}

void BannerView::onAdFailedToLoad(std::function<void(AdError)> handler) {
    const std::lock_guard lock(mutex_);
    failedHandler_ = std::move(handler);
}

void BannerView::refresh() {
    SceneObject* root = object_.get();
    // Null once the object is gone, as when a redraw posted earlier runs after destroy.
    if (!root) return;
    root->setName(std::string("Banner-") + anchorName(anchor_));
    if (SceneObject* view = root->findChild("View")) {
        if (UIRect* rect = view->getComponent<UIRect>()) {
            rect->anchor = anchorPoint(anchor_);
            rect->pivot = anchorPoint(anchor_);
        }
    }
    root->setActive(shown_ && loaded_ && !destroyed_);
}

}  // namespace engine::sdk
