/*
 * Moves an image's fill a little each frame, with isfill as the direction and StopLoop as the end
 * mark. A single run sets StopLoop on reaching 1; a looping one flips isfill at each end instead.
 */
#include "menu/image_filler.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

void ImageFiller::onEnabled() {
    // An image on this object wins over the one set in the scene, which stays in use otherwise.
    if (engine::Image* own = object().getComponent<engine::Image>()) FillImage = own;
}

// The image clamps its fill to 0..1, so the fill does reach exactly 1 and exactly 0.
void ImageFiller::onUpdate() {
    if (!FillImage || !FillerEffect || StopLoop) return;
    engine::Image& image = *FillImage;
    const float fill = image.fillAmount();
    if (fill < 1 && isfill) {
        // At FillSpeed 0.5 a frame of 0.02 s adds 0.01, so a full fill takes 2 s.
        image.setFillAmount(fill + FillSpeed * world().time().deltaTime);
        // Read back from the image: the sum may pass 1, but the clamped value compares equal.
        if (image.fillAmount() == 1) {
            isfill = false;
            if (!Loop) StopLoop = true;
        }
    } else if (fill > 0 && !isfill && Loop) {
        image.setFillAmount(fill - FillSpeed * world().time().realDeltaTime);
        if (image.fillAmount() == 0) isfill = true;
    }
}

void registerImageFillerTypes() {
    engine::registerComponent<ImageFiller>("ImageFiller")
        .field("FillImage", &ImageFiller::FillImage)
        .field("FillValue", &ImageFiller::FillValue)
        .field("FillSpeed", &ImageFiller::FillSpeed)
        .field("isfill", &ImageFiller::isfill)
        .field("FillerEffect", &ImageFiller::FillerEffect)
        .field("Loop", &ImageFiller::Loop)
        .field("FillingPercentage", &ImageFiller::FillingPercentage)
        .field("StopLoop", &ImageFiller::StopLoop);
}
