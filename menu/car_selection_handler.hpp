#pragma once
// The garage: the cars stand in a row and the player flips through them (the menu controller's next,
// previous and Play), opens customisation for the car on show, previews paints and rims, buys them
// with coins (the balance must reach the price; it is not taken) or unlocks them by a rewarded video,
// and saves the choice. The camera rests on the car on show; the chosen rim travels to play through
// the progress store.
//
// The car on show is `currentCarIndex`, an index into every per-car array (`CarDetail`,
// `RotationCarPevit`, `DefaultCamCarPos`, `WheelsPos`); an index outside one of them is a scene-data
// error of the call that met it.
#include <string>
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

namespace engine {
class CameraBlender;
class Image;
class Text;
}  // namespace engine
class CarTurner;
class CarWheelsDetail;

class CarSelectionHandler : public engine::Component {
public:
    // The cars and their close views.
    std::vector<engine::Handle<CarWheelsDetail>> CarDetail;  // garage order
    int currentCarIndex = 0;                                 // the car on show
    engine::Handle<engine::CameraBlender> CarCam;            // the main camera's blender
    engine::Handle<CarTurner> Swip;                          // the swipe that turns the car
    engine::ObjectRef MainPanel;
    engine::ObjectRef CustomizePanel;
    engine::ObjectRef playbtn;
    engine::ObjectRef CarSelectBtn;
    engine::ObjectRef PopupPanel;  // child 0 the save question, child 1 the message line
    engine::Handle<engine::Text> PopupDescription;
    std::vector<engine::ObjectRef> RotationCarPevit;  // per car: the pivot the swipe turns
    std::vector<engine::ObjectRef> DefaultCamCarPos;  // per car: its default viewpoint
    std::vector<engine::ObjectRef> WheelsPos;         // per car: its wheel viewpoint

    // Customisation.
    engine::ObjectRef PaintInnerPanel;
    engine::ObjectRef WheelsInnerPanel;
    engine::ObjectRef PaintSelectOutLine;
    engine::ObjectRef RimSelectOutLine;
    engine::ObjectRef BuyColorBtn;
    engine::ObjectRef buyWheelBtn;
    engine::Handle<engine::Text> PaintNumberText;
    engine::Handle<engine::Text> RimNumberText;
    std::vector<engine::ObjectRef> PaintLockIU;  // the lock over each paint swatch
    std::vector<engine::ObjectRef> RimLockIU;    // the lock over each rim slot
    std::vector<engine::Handle<engine::Image>> CarColorSlotUI;
    int ColorIndexUnlock = 0;  // the paint last previewed
    int RimIndexUnlock = 0;    // the rim last previewed
    int CurrentSlotIndex = 0;  // the open tab: 0 paints, 1 rims
    int number_xXx = 0;        // what the pending video grants: 0 the previewed paint, 1 the previewed rim
    float Timer_xXx = 0;       // seconds between asking for the video and showing it

    // Sets the garage up and shows the selected rim of the car on show.
    void onEnabled() override;

    // The garage's main view.
    void GoToMainCarSelection();
    void SetStartSetting();
    void CheckCarUnlock();
    void OnClickCustomSelectbtn();
    void GoBackToMainCarSelection();
    // The popup.
    void OnClickSaveChangesPanelShow();
    void OnClickResetValues();
    void SetAlertPanel(std::string value);
    void ClosePopupPanel();
    // The close views.
    void MoveCamera(int index, bool active);
    void setCarRotate();
    void setCurrentCarParent(bool value);

    // Customisation.
    void onClickCustomizeCarBtn();
    void onclickCustomizeOpentionSelect(int index);
    void ChangeCarPaint(int index);
    void ChangeCarWheels(int index);
    void OnClickColorBuybtn();
    void OnClickRimBuybtn();
    void OnClick_GetReward_UnlockCarColor();
    void call();
    void OnClickSaveChangesData();
    void checkColorBuyorNot(int index);
    void checkRimBuyorNot(int index);
    void OnSetChangePaintLockUI();
    void OnSetChangeRimLockUI();
    void OnChangePaintCarSlotUI();
    void UnLockCarColor();
    void UnLockCarRim();
    void Chk_Coins();

    // The record of car `index`; an index outside `CarDetail`, or an empty entry, is a scene-data
    // error.
    CarWheelsDetail& carDetailAt(int index) const;

private:
    CarWheelsDetail& car() const { return carDetailAt(currentCarIndex); }
    void setBlendTime(float seconds) const;
    engine::Routine RewardedUnlock();
    // Shows the buy control and the entry's number when it is locked.
    void refreshBuyControl(bool unlocked, int index, const engine::ObjectRef& button,
                           const engine::Handle<engine::Text>& number) const;
};

void registerCarSelectionHandlerTypes();
