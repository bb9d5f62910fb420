/*
 * Keeps the star choice in the preferences and redraws the row from there. Star_Give writes the
 * choice and calls drawStars, which reads it back into val, so a fresh click and a later enabling
 * of the panel go through the same path.
 */
#include "menu/rate_us.hpp"

#include "core/preference_keys.hpp"
#include "engine/base/errors.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "menu/store_page.hpp"

namespace {

constexpr engine::Color kUnlit{0, 0, 0, 1};
constexpr engine::Color kLit{1, 1, 1, 1};

engine::Image& starImage(const engine::ObjectRef& star) {
    engine::Image* image = star->getComponent<engine::Image>();
    if (!image) throw engine::SceneDataError("star " + star->path() + " has no Image");
    return *image;
}

}  // namespace

void Rate_US::onEnabled() { drawStars(); }

void Rate_US::Star_Give(int index) {
    // Has to come before the write, or a bad index would be stored and fail again at every later
    // enabling.
    engine::at(Star, index, "Star");
    world().prefs().setInt(PrefKeys::Star, index);
    drawStars();
}

void Rate_US::OnClickRateusBtn() {
    world().device().openUrl(StorePageOf(world().device().appIdentifier()));
    if (engine::SceneObject* panel = RateUsPanel.get()) panel->setActive(false);
}

void Rate_US::drawStars() {
    val = world().prefs().getInt(PrefKeys::Star, 0);
    // Checked first, so a bad stored value leaves the row as it was.
    engine::at(Star, val, "Star (the stored \"Star\" choice)");
    // All images are looked up before any colour changes, so a star without an Image raises its
    // error while the row still has its old look.
    std::vector<engine::Image*> images;
    for (const engine::ObjectRef& star : Star) images.push_back(&starImage(star));
    // With val 2 and five stars, stars 0 to 2 are lit and 3 and 4 are black. The check above has
    // ruled out a negative val, which the cast would turn into a huge index.
    for (std::size_t i = 0; i < images.size(); ++i)
        images[i]->color = i <= static_cast<std::size_t>(val) ? kLit : kUnlit;
}

void registerRateUsTypes() {
    engine::registerComponent<Rate_US>("Rate_US")
        .field("RateUsPanel", &Rate_US::RateUsPanel)
        .field("Star", &Rate_US::Star)
        .field("val", &Rate_US::val)
        .op("Star_Give", &Rate_US::Star_Give)
        .op("OnClickRateusBtn", &Rate_US::OnClickRateusBtn);
}
