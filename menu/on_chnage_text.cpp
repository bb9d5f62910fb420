/*
 * Runs a gauge from empty to done with two tweens that share FillTime, so the fill and the marker
 * travel together. onEnabled resets everything and schedules SetFiller, SetFiller starts the
 * tweens and clears ontime, and onUpdate then copies the fill into the label. ontime gates
 * onUpdate, so the label stays untouched during the lead-in and after the finish.
 */
#include "menu/on_chnage_text.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "menu/loading_bar.hpp"

namespace {

// The marker's anchored position that puts its pivot where `target`'s pivot is on the canvas.
engine::Vec2 anchoredPositionAt(engine::UIRect& marker, const engine::UIRect& target) {
    // Uses the marker itself as the converter: it is put on the target, its anchored position is
    // read, and the old position is restored, so the marker does not jump before its tween starts.
    const engine::Vec2 kept = marker.anchoredPosition;
    marker.setCanvasPosition(target.canvasPosition());
    const engine::Vec2 there = marker.anchoredPosition;
    marker.anchoredPosition = kept;
    return there;
}

void moveMarker(engine::UIRect& marker, const engine::UIRect& target, float seconds) {
    engine::tweenUIPosition(marker.world().tweens(), marker, anchoredPositionAt(marker, target), seconds);
}

}  // namespace

void OnChnageText::onEnabled() {
    if (MoveUp) MoveUp->setCanvasPosition(StartPoint->canvasPosition());
    ontime = true;
    percentageText->setText("0 %");
    FillerImage->setFillAmount(0);
    moveMarker(*MoveUp, *StartPoint, 0.1f);
    oilSound->play();
    invoke("SetFiller", 0.5f);
}

void OnChnageText::SetFiller() {
    // The goal of 1.1 lies beyond the 0.979 at which onUpdate finishes. At a steady rate with
    // FillTime 10, that point comes after about 8.9 s.
    engine::tweenFill(world().tweens(), *FillerImage, 1.1f, FillTime);
    moveMarker(*MoveUp, *EndPoint, FillTime);
    ontime = false;
}

void OnChnageText::onUpdate() {
    if (ontime || FillerImage->fillAmount() >= 1) return;
    const float fill = FillerImage->fillAmount();
    percentageText->setText(percentageLabel(fill * 100));
    // A fill of 0.5 stops here with the label made from 50; above 0.979 the percentage just
    // written is replaced in the same frame.
    if (fill <= 0.979f) return;
    percentageText->setText("Done ");
    ontime = true;
    oilSound->setVolume(0);
    oilSound->pause();
}

void OnChnageText::delay() { percentageText->setText(" Done "); }

void registerOnChnageTextTypes() {
    engine::registerComponent<OnChnageText>("OnChnageText")
        .field("percentageText", &OnChnageText::percentageText)
        .field("FillerImage", &OnChnageText::FillerImage)
        .field("MoveUp", &OnChnageText::MoveUp)
        .field("StartPoint", &OnChnageText::StartPoint)
        .field("EndPoint", &OnChnageText::EndPoint)
        .field("FillTime", &OnChnageText::FillTime)
        .field("oilSound", &OnChnageText::oilSound)
        .field("ontime", &OnChnageText::ontime)
        .op("SetFiller", &OnChnageText::SetFiller)
        .op("delay", &OnChnageText::delay);
}
