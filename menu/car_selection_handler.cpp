/*
 * Runs the garage screen, with nearly all work going to the car at `currentCarIndex` through
 * car(). Previewing a paint or rim records its index in ColorIndexUnlock or RimIndexUnlock;
 * buying, the rewarded video and saving act later on those recorded indexes, not on an argument of
 * their own. The unlock state belongs to CarWheelsDetail, and buy buttons and lock overlays are
 * redrawn from it after an unlock. Panels and viewpoints change by switching scene objects on and
 * off, so the order of those switches matters, and a few steps are delayed by naming a method to
 * invoke().
 */
#include "menu/car_selection_handler.hpp"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_manager.hpp"
#include "engine/base/errors.hpp"
#include "engine/kits/camera/camera_blend.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/reward_request.hpp"
#include "menu/car_turner.hpp"
#include "menu/car_wheels_detail.hpp"

namespace {

// Shows or hides an optional object.
void show(const engine::ObjectRef& object, bool shown) {
    // An empty reference is skipped here, which lets a list of locks have gaps.
    if (engine::SceneObject* o = object.get()) o->setActive(shown);
}

// The popup's children: 0 the save question, 1 the message line.
engine::SceneObject& popupChild(engine::SceneObject& popup, std::size_t index) {
    const std::vector<engine::SceneObject*> children = popup.children();
    // Checked before indexing so that a wrongly built popup names its problem: with one child,
    // asking for index 1 reports 1 present and 2 needed.
    if (index >= children.size())
        throw engine::SceneDataError("PopupPanel has " + std::to_string(children.size()) + " children, needs " +
                                     std::to_string(index + 1));
    return *children[index];
}

// Every lock overlay shown over a locked entry and hidden over an unlocked one.
void refreshLocks(const std::vector<engine::ObjectRef>& locks, const std::deque<bool>& unlocked,
                  std::string_view what) {
    // The loop follows the overlays, so `unlocked` needs at least as many entries as there are
    // locks; extra unlocked entries are ignored. `what` names the list in the error.
    for (std::size_t i = 0; i < locks.size(); ++i)
        show(locks[i], !engine::at(unlocked, static_cast<long long>(i), what));
}

}  // namespace

// SetStartSetting comes first because it runs CarSelectionStart on the cars before
// SelectedRimIndex is read. Going through ChangeCarWheels also records that rim in RimIndexUnlock,
// so saving without previewing another rim keeps the selected one.
void CarSelectionHandler::onEnabled() {
    SetStartSetting();
    CarWheelsDetail& shown = car();
    ChangeCarWheels(shown.SelectedRimIndex);
    OnSetChangeRimLockUI();
    // The garage also works without a progress store; the rim is then simply not passed on.
    if (GameManager* progress = GameManager::instance.get()) progress->CurrentRimIndex = shown.SelectedRimIndex;
}

// --- The garage's main view ---

void CarSelectionHandler::GoToMainCarSelection() {
    // The return to the main view is slower than the 1 s used for the customisation tabs. It is
    // set before any viewpoint is switched, so the next blend uses it.
    setBlendTime(2.5f);
    CheckCarUnlock();
    MainPanel->setActive(true);
    CustomizePanel->setActive(false);
}

void CarSelectionHandler::SetStartSetting() {
    for (std::size_t i = 0; i < CarDetail.size(); ++i) carDetailAt(static_cast<int>(i)).CarSelectionStart();
    CheckCarUnlock();
}

void CarSelectionHandler::CheckCarUnlock() {
    playbtn->setActive(true);
    CarSelectBtn->setActive(true);
}

void CarSelectionHandler::OnClickCustomSelectbtn() { GoToMainCarSelection(); }

void CarSelectionHandler::GoBackToMainCarSelection() {
    engine::SceneObject& viewpoint = *engine::at(DefaultCamCarPos, currentCarIndex, "DefaultCamCarPos");
    viewpoint.setActive(false);
    MainPanel->setActive(true);
    CustomizePanel->setActive(false);
    // Shown again on top of the others, so the camera comes back to it.
    viewpoint.setActive(true);
    // Straightening the pivots is put off for 3.3 s, longer than the 1 s blend the customisation
    // tabs set, so the car does not snap round while the camera is still travelling.
    invoke("setCarRotate", 3.3f);
}

// --- The popup ---

void CarSelectionHandler::OnClickSaveChangesPanelShow() { SetAlertPanel("SaveChanges"); }

void CarSelectionHandler::OnClickResetValues() { ClosePopupPanel(); }

// Both children are set each time, so a message left from an earlier popup cannot show beside the
// new one. An unknown value opens the popup and leaves its children as they are.
void CarSelectionHandler::SetAlertPanel(std::string value) {
    engine::SceneObject& popup = *PopupPanel;
    popup.setActive(true);
    if (value == "SaveChanges") {
        popupChild(popup, 0).setActive(true);
        popupChild(popup, 1).setActive(false);
    } else if (value == "InsufficientCoins") {
        PopupDescription->setText("You have insufficient coins.");
        popupChild(popup, 1).setActive(true);
        popupChild(popup, 0).setActive(false);
    }
}

void CarSelectionHandler::ClosePopupPanel() {
    engine::SceneObject& popup = *PopupPanel;
    popup.setActive(false);
    // The children are hidden as well as the popup, so the next SetAlertPanel starts from an empty
    // one.
    for (engine::SceneObject* child : popup.children()) child->setActive(false);
}

// --- The close views ---

void CarSelectionHandler::MoveCamera(int index, bool active) {
    engine::SceneObject& pivot = *engine::at(RotationCarPevit, index, "RotationCarPevit");
    engine::SceneObject& wheels = *engine::at(WheelsPos, index, "WheelsPos");
    pivot.setActive(active);
    wheels.setActive(!active);
}

// Resets the pivots of all cars, not only the one on show, and switches them off too. A caller
// that wants a pivot active must therefore switch it on after this call.
void CarSelectionHandler::setCarRotate() {
    for (const engine::ObjectRef& pivot : RotationCarPevit) {
        if (engine::SceneObject* p = pivot.get()) {
            p->transform().setLocalRotation(engine::Quat::identity());
            p->setActive(false);
        }
    }
}

void CarSelectionHandler::setCurrentCarParent(bool value) {
    // False is ignored; it does not detach the swipe from its car.
    if (!value) return;
    const engine::ObjectRef pivot = engine::at(RotationCarPevit, currentCarIndex, "RotationCarPevit");
    pivot->setActive(true);
    CarTurner& swipe = *Swip;
    // The swipe gets its target before its object is switched on, so it is not activated while
    // still holding the previous car.
    swipe.Car = pivot;
    swipe.object().setActive(true);
}

// --- Customisation ---

void CarSelectionHandler::onClickCustomizeCarBtn() {
    MainPanel->setActive(false);
    CustomizePanel->setActive(true);
    // Customisation opens on the paint tab, whichever tab was open last.
    onclickCustomizeOpentionSelect(0);
    CarWheelsDetail& shown = car();
    shown.SetColorUnlock();
    shown.SetRimUnlock();
    OnChangePaintCarSlotUI();
}

// Opens tab 0 (paints) or 1 (rims); any other index is ignored. In both cases setCarRotate has to
// run before MoveCamera, because it switches off the very pivot that the paint tab then turns on.
void CarSelectionHandler::onclickCustomizeOpentionSelect(int index) {
    if (index == 0) {
        setBlendTime(1);
        CurrentSlotIndex = 0;
        OnSetChangePaintLockUI();
        setCarRotate();
        PaintInnerPanel->setActive(true);
        WheelsInnerPanel->setActive(false);
        MoveCamera(currentCarIndex, true);
        // The buy control is set for the paint the car currently wears, as no swatch has been
        // pressed in this tab yet.
        checkColorBuyorNot(car().CurrentColorIndex);
        // Only the paint tab connects the swipe to the car's pivot; the rim tab looks at the
        // wheels from their fixed viewpoint.
        setCurrentCarParent(true);
        PaintSelectOutLine->setActive(false);
        RimSelectOutLine->setActive(true);
    } else if (index == 1) {
        setBlendTime(1);
        CurrentSlotIndex = 1;
        setCarRotate();
        PaintInnerPanel->setActive(false);
        WheelsInnerPanel->setActive(true);
        MoveCamera(currentCarIndex, false);
        checkRimBuyorNot(car().CurrentRimIndex);
        PaintSelectOutLine->setActive(true);
        RimSelectOutLine->setActive(false);
    }
}

// A locked paint can be previewed too: the lock decides only whether the buy control appears. The
// index is kept for the purchase, the video reward and saving.
void CarSelectionHandler::ChangeCarPaint(int index) {
    checkColorBuyorNot(index);
    car().OnClickChangeColor(index);
    ColorIndexUnlock = index;
}

// The rim counterpart of ChangeCarPaint; onEnabled also uses it to put the selected rim on the
// car.
void CarSelectionHandler::ChangeCarWheels(int index) {
    checkRimBuyorNot(index);
    car().onChangeRim(index);
    RimIndexUnlock = index;
}

void CarSelectionHandler::OnClickColorBuybtn() {
    CarWheelsDetail& shown = car();
    // The price list is indexed by the previewed paint, so it needs an entry for each paint that
    // can be previewed.
    const int price = engine::at(shown.UnlockCarColorPrice, ColorIndexUnlock, "UnlockCarColorPrice");
    // A balance equal to the price is enough: with a price of 500, 499 coins bring up the popup
    // and 500 unlock the paint.
    if (GameManager::StoredCoins(world().prefs()) < price) {
        SetAlertPanel("InsufficientCoins");
        // The message has no answer to wait for, so it closes itself after 4 s.
        invoke("ClosePopupPanel", 4);
        return;
    }
    UnLockCarColor();
}

void CarSelectionHandler::OnClickRimBuybtn() {
    CarWheelsDetail& shown = car();
    // Same test as for paints, against the rim's own price list and the last previewed rim.
    const int price = engine::at(shown.UnlockCarRimPrice, RimIndexUnlock, "UnlockCarRimPrice");
    if (GameManager::StoredCoins(world().prefs()) < price) {
        SetAlertPanel("InsufficientCoins");
        invoke("ClosePopupPanel", 4);
        return;
    }
    UnLockCarRim();
}

void CarSelectionHandler::OnClick_GetReward_UnlockCarColor() { startRoutine(RewardedUnlock()); }

// The tab is read after the wait, so switching tabs while the video loads changes which kind of
// item is granted. Any slot other than 0 counts as rims.
engine::Routine CarSelectionHandler::RewardedUnlock() {
    Timer_xXx = RewardRequest::Load();
    co_await engine::WaitSeconds{Timer_xXx};
    number_xXx = CurrentSlotIndex == 0 ? 0 : 1;
    call();
}

void CarSelectionHandler::call() {
    // The video can outlast the garage, so the callback is bound through whileAlive and uses the
    // `garage` it is handed instead of capturing `this`.
    RewardRequest::Show(engine::whileAlive(this, [](CarSelectionHandler& garage) {
        garage.world().guard(&garage, "Chk_Coins", [&] { garage.Chk_Coins(); });
    }));
}

// Stores the previewed paint and rim in the car before the view returns to the main panel, then
// closes the popup that asked about saving.
void CarSelectionHandler::OnClickSaveChangesData() {
    CarWheelsDetail& shown = car();
    shown.SetNewCarColor(ColorIndexUnlock);
    shown.SetNewCarRim(RimIndexUnlock);
    ClosePopupPanel();
    GoToMainCarSelection();
    MoveCamera(currentCarIndex, true);
    // This undoes the pivot that MoveCamera has just switched on: once it has run, neither close
    // view of this car is active and its rotation is straight again.
    invoke("setCarRotate", 0);
    // Taken from the car after SetNewCarRim rather than from RimIndexUnlock, so the store gets the
    // rim the car really holds as selected.
    if (GameManager* progress = GameManager::instance.get()) progress->CurrentRimIndex = shown.SelectedRimIndex;
}

void CarSelectionHandler::checkColorBuyorNot(int index) {
    refreshBuyControl(car().iscolorUnlock(index), index, BuyColorBtn, PaintNumberText);
}

void CarSelectionHandler::checkRimBuyorNot(int index) {
    refreshBuyControl(car().isRimUnlock(index), index, buyWheelBtn, RimNumberText);
}

void CarSelectionHandler::OnSetChangePaintLockUI() {
    refreshLocks(PaintLockIU, car().UnlockCarColor, "UnlockCarColor");
}

void CarSelectionHandler::OnSetChangeRimLockUI() { refreshLocks(RimLockIU, car().UnlockCarRim, "UnlockCarRim"); }

// Paints the swatches with the colours of the car on show, so it has to run again whenever
// customisation opens for another car. The car needs at least as many default paints as there are
// swatches.
void CarSelectionHandler::OnChangePaintCarSlotUI() {
    const CarWheelsDetail& shown = car();
    for (std::size_t i = 0; i < CarColorSlotUI.size(); ++i)
        CarColorSlotUI[i]->color = engine::at(shown.DefaultCarPaints, static_cast<long long>(i), "DefaultCarPaints");
}

// The unlock is recorded first, because the two refreshes read it back: the buy button disappears
// and the overlay over the swatch is lifted.
void CarSelectionHandler::UnLockCarColor() {
    car().Unlock_Car_Color(ColorIndexUnlock);
    checkColorBuyorNot(ColorIndexUnlock);
    OnSetChangePaintLockUI();
}

// Reached both by paying and by the video reward, with the same order as for a paint: unlock, then
// redraw.
void CarSelectionHandler::UnLockCarRim() {
    car().Unlock_Car_Rim(RimIndexUnlock);
    checkRimBuyorNot(RimIndexUnlock);
    OnSetChangeRimLockUI();
}

// Grants the reward by the kind fixed in RewardedUnlock, but the item is whichever was previewed
// last when this runs. Values other than 0 and 1 grant nothing.
void CarSelectionHandler::Chk_Coins() {
    if (number_xXx == 0)
        UnLockCarColor();
    else if (number_xXx == 1)
        UnLockCarRim();
}

CarWheelsDetail& CarSelectionHandler::carDetailAt(int index) const {
    return *engine::at(CarDetail, index, "CarDetail");
}

// The value stays on the camera until the next call, so GoBackToMainCarSelection, which sets none,
// blends at the speed of the last view opened.
void CarSelectionHandler::setBlendTime(float seconds) const { CarCam->defaultBlendTime = seconds; }

// For an unlocked entry the button is hidden and the number left stale, as a locked entry rewrites
// it before it is needed. The number is the zero-based index with a 0 in front: index 3 shows
// "03".
void CarSelectionHandler::refreshBuyControl(bool unlocked, int index, const engine::ObjectRef& button,
                                            const engine::Handle<engine::Text>& number) const {
    if (unlocked) {
        button->setActive(false);
        return;
    }
    button->setActive(true);
    number->setText("0" + std::to_string(index));
}

// The strings are the names by which fields and methods are found, so renaming a member in C++
// must not change them casually. "setCarRotate" and "ClosePopupPanel" are also passed to invoke()
// above and have to stay the same in both places.
void registerCarSelectionHandlerTypes() {
    engine::registerComponent<CarSelectionHandler>("CarSelectionHandler")
        .field("CarDetail", &CarSelectionHandler::CarDetail)
        .field("currentCarIndex", &CarSelectionHandler::currentCarIndex)
        .field("CarCam", &CarSelectionHandler::CarCam)
        .field("Swip", &CarSelectionHandler::Swip)
        .field("MainPanel", &CarSelectionHandler::MainPanel)
        .field("CustomizePanel", &CarSelectionHandler::CustomizePanel)
        .field("playbtn", &CarSelectionHandler::playbtn)
        .field("CarSelectBtn", &CarSelectionHandler::CarSelectBtn)
        .field("PopupPanel", &CarSelectionHandler::PopupPanel)
        .field("PopupDescription", &CarSelectionHandler::PopupDescription)
        .field("RotationCarPevit", &CarSelectionHandler::RotationCarPevit)
        .field("DefaultCamCarPos", &CarSelectionHandler::DefaultCamCarPos)
        .field("WheelsPos", &CarSelectionHandler::WheelsPos)
        .field("PaintInnerPanel", &CarSelectionHandler::PaintInnerPanel)
        .field("WheelsInnerPanel", &CarSelectionHandler::WheelsInnerPanel)
        .field("PaintSelectOutLine", &CarSelectionHandler::PaintSelectOutLine)
        .field("RimSelectOutLine", &CarSelectionHandler::RimSelectOutLine)
        .field("BuyColorBtn", &CarSelectionHandler::BuyColorBtn)
        .field("buyWheelBtn", &CarSelectionHandler::buyWheelBtn)
        .field("PaintNumberText", &CarSelectionHandler::PaintNumberText)
        .field("RimNumberText", &CarSelectionHandler::RimNumberText)
        .field("PaintLockIU", &CarSelectionHandler::PaintLockIU)
        .field("RimLockIU", &CarSelectionHandler::RimLockIU)
        .field("CarColorSlotUI", &CarSelectionHandler::CarColorSlotUI)
        .field("ColorIndexUnlock", &CarSelectionHandler::ColorIndexUnlock)
        .field("RimIndexUnlock", &CarSelectionHandler::RimIndexUnlock)
        .field("CurrentSlotIndex", &CarSelectionHandler::CurrentSlotIndex)
        .field("number_xXx", &CarSelectionHandler::number_xXx)
        .field("Timer_xXx", &CarSelectionHandler::Timer_xXx)
        .op("GoToMainCarSelection", &CarSelectionHandler::GoToMainCarSelection)
        .op("SetStartSetting", &CarSelectionHandler::SetStartSetting)
        .op("CheckCarUnlock", &CarSelectionHandler::CheckCarUnlock)
        .op("OnClickCustomSelectbtn", &CarSelectionHandler::OnClickCustomSelectbtn)
        .op("GoBackToMainCarSelection", &CarSelectionHandler::GoBackToMainCarSelection)
        .op("OnClickSaveChangesPanelShow", &CarSelectionHandler::OnClickSaveChangesPanelShow)
        .op("OnClickResetValues", &CarSelectionHandler::OnClickResetValues)
        .op("SetAlertPanel", &CarSelectionHandler::SetAlertPanel)
        .op("ClosePopupPanel", &CarSelectionHandler::ClosePopupPanel)
        .op("MoveCamera", &CarSelectionHandler::MoveCamera)
        .op("setCarRotate", &CarSelectionHandler::setCarRotate)
        .op("setCurrentCarParent", &CarSelectionHandler::setCurrentCarParent)
        .op("onClickCustomizeCarBtn", &CarSelectionHandler::onClickCustomizeCarBtn)
        .op("onclickCustomizeOpentionSelect", &CarSelectionHandler::onclickCustomizeOpentionSelect)
        .op("ChangeCarPaint", &CarSelectionHandler::ChangeCarPaint)
        .op("ChangeCarWheels", &CarSelectionHandler::ChangeCarWheels)
        .op("OnClickColorBuybtn", &CarSelectionHandler::OnClickColorBuybtn)
        .op("OnClickRimBuybtn", &CarSelectionHandler::OnClickRimBuybtn)
        .op("OnClick_GetReward_UnlockCarColor", &CarSelectionHandler::OnClick_GetReward_UnlockCarColor)
        .op("call", &CarSelectionHandler::call)
        .op("OnClickSaveChangesData", &CarSelectionHandler::OnClickSaveChangesData)
        .op("checkColorBuyorNot", &CarSelectionHandler::checkColorBuyorNot)
        .op("checkRimBuyorNot", &CarSelectionHandler::checkRimBuyorNot)
        .op("OnSetChangePaintLockUI", &CarSelectionHandler::OnSetChangePaintLockUI)
        .op("OnSetChangeRimLockUI", &CarSelectionHandler::OnSetChangeRimLockUI)
        .op("OnChangePaintCarSlotUI", &CarSelectionHandler::OnChangePaintCarSlotUI)
        .op("UnLockCarColor", &CarSelectionHandler::UnLockCarColor)
        .op("UnLockCarRim", &CarSelectionHandler::UnLockCarRim)
        .op("Chk_Coins", &CarSelectionHandler::Chk_Coins);
}
