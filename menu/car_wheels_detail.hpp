#pragma once
// One car of the garage: its name in the stored keys, its palette and rim sets with their prices, and
// which paints and rims the player has unlocked and selected. Paint 0 and rim 0 are unlocked from the
// start; unlocks and selections are stored per car name, and a paint shows by tinting the car's
// body material.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {
class Material;
class PreferenceStore;
}  // namespace engine

class CarWheelsDetail : public engine::Component {
public:
    std::shared_ptr<engine::Material> CarMaterial;  // the body; a paint sets its "_Color"
    std::string CarName;                            // unique per car: part of every stored key
    std::vector<engine::Color> DefaultCarPaints;    // the palette, by paint index
    std::vector<int> UnlockCarColorPrice;           // coins, by paint index
    std::vector<int> UnlockCarRimPrice;             // coins, by rim index
    // As last loaded from the store; their lengths are the numbers of paints and rims.
    std::deque<bool> UnlockCarColor;
    std::deque<bool> UnlockCarRim;
    // The stored selections (each pair holds the same value after every load or save).
    int SelectedColorIndex = 0;
    int CurrentColorIndex = 0;
    int SelectedRimIndex = 0;
    int CurrentRimIndex = 0;
    engine::Color CurrentCarPaints;            // the stored paint's colour
    std::vector<engine::ObjectRef> AllWheels;  // the rim sets, by rim index; one is shown

    // A car name met for the first time on this device: paint 0 and rim 0 unlocked, the rest locked.
    void onEnabled() override;

    // Loads the selections and unlocks and puts the stored paint on the body.
    void CarSelectionStart();
    void SetColorUnlock();
    void SetRimUnlock();
    bool iscolorUnlock(int index);
    bool isRimUnlock(int index);
    void Unlock_Car_Color(int index);
    void Unlock_Car_Rim(int index);
    // Previews: nothing is stored.
    void OnClickChangeColor(int index);
    void onChangeColor(engine::Color color);
    void onChangeRim(int index);
    // Stores the selection, or goes back to the stored paint and rim when that entry is locked.
    void SetNewCarColor(int index);
    void SetNewCarRim(int index);
    void Save_Car_Color(int index);
    void Save_Car_Rim(int index);
    // Back to the stored paint and rim.
    void ResetValues();
    engine::Color GetCurrentColor() const;
    int GetCurrentColorIndex() const;
    int GetCurrentRimIndex();

private:
    engine::PreferenceStore& prefs() const;
    void loadSelections();
    // Stores every flag of a car met for the first time: entry 0 unlocked, the others locked.
    void initialiseFlags(std::string_view prefix, std::size_t count);
    void loadFlags(std::string_view prefix, std::deque<bool>& flags);
};

void registerCarWheelsDetailTypes();
