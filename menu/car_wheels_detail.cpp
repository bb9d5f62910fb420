/*
 * Keeps one car's paint and rim state in step between the preference store, the fields and the car
 * on show. The first enabling for a car name stores the default unlock flags; CarSelectionStart
 * then copies selections and flags from the store into the fields. Unlocking writes both store and
 * field, while choosing an entry first tests the field and, when it is locked, falls back to the
 * stored selection. Previews touch only the material or the rim objects, which is what lets
 * ResetValues undo them.
 */
#include "menu/car_wheels_detail.hpp"

#include "core/preference_keys.hpp"
#include "engine/base/errors.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/assets.hpp"

namespace {

constexpr std::string_view kPaintProperty = "_Color";

}  // namespace

void CarWheelsDetail::onEnabled() {
    // The marker is kept per car name. Without this test each later enabling would store the
    // default flags again and lock what the player had unlocked.
    if (prefs().getInt(PrefKeys::named(PrefKeys::OneTime, CarName), 0) != 0) return;
    initialiseFlags(PrefKeys::UnlockColor, UnlockCarColor.size());
    SetColorUnlock();
    initialiseFlags(PrefKeys::UnlockRim, UnlockCarRim.size());
    SetRimUnlock();
    // Written last, so a first run cut short before this point is repeated at the next enabling.
    prefs().setInt(PrefKeys::named(PrefKeys::OneTime, CarName), 1);
}

// The selections are loaded first because the tint at the end uses CurrentCarPaints, which
// loadSelections fills. The rim objects are not switched here; that is onChangeRim's work.
void CarWheelsDetail::CarSelectionStart() {
    loadSelections();
    SetColorUnlock();
    SetRimUnlock();
    onChangeColor(CurrentCarPaints);
}

void CarWheelsDetail::SetColorUnlock() { loadFlags(PrefKeys::UnlockColor, UnlockCarColor); }

void CarWheelsDetail::SetRimUnlock() { loadFlags(PrefKeys::UnlockRim, UnlockCarRim); }

bool CarWheelsDetail::iscolorUnlock(int index) { return engine::at(UnlockCarColor, index, "UnlockCarColor"); }

bool CarWheelsDetail::isRimUnlock(int index) { return engine::at(UnlockCarRim, index, "UnlockCarRim"); }

void CarWheelsDetail::Unlock_Car_Color(int index) {
    // The index is checked by this lookup before the store is written, so a bad one leaves no
    // stray key. The flags sit in a deque because a vector<bool> could not give a bool& to an
    // element.
    bool& flag = engine::at(UnlockCarColor, index, "UnlockCarColor");
    // Only the unlock is recorded: no coins are taken and the selection stays as it was.
    prefs().setInt(PrefKeys::indexedNamed(PrefKeys::UnlockColor, index, CarName), 1);
    flag = true;
}

void CarWheelsDetail::Unlock_Car_Rim(int index) {
    // Looked up before the store is written, as for paints.
    bool& flag = engine::at(UnlockCarRim, index, "UnlockCarRim");
    prefs().setInt(PrefKeys::indexedNamed(PrefKeys::UnlockRim, index, CarName), 1);
    flag = true;
}

void CarWheelsDetail::OnClickChangeColor(int index) {
    // CurrentCarPaints keeps the stored paint during a preview, so GetCurrentColor does not report
    // the previewed one.
    onChangeColor(engine::at(DefaultCarPaints, index, "DefaultCarPaints"));
}

void CarWheelsDetail::onChangeColor(engine::Color color) {
    if (!CarMaterial) throw engine::SceneDataError("CarMaterial is empty");
    CarMaterial->setColor(kPaintProperty, color);
}

void CarWheelsDetail::onChangeRim(int index) {
    // Checked before anything changes, so a bad index leaves the rim on show as it was.
    engine::at(AllWheels, index, "AllWheels");
    // Shows the chosen set and hides the others: with index 2 of 4, sets 0, 1 and 3 go off and 2
    // goes on. Empty entries are skipped. The cast is sound because the check above has ruled out
    // a negative index.
    for (std::size_t i = 0; i < AllWheels.size(); ++i)
        if (engine::SceneObject* rim = AllWheels[i].get()) rim->setActive(i == static_cast<std::size_t>(index));
}

void CarWheelsDetail::SetNewCarColor(int index) {
    // Tests the flag as last loaded or unlocked, so SetColorUnlock must have run for this car. A
    // locked paint resets the rim too, ending a rim preview as well.
    if (!iscolorUnlock(index)) {
        ResetValues();
        return;
    }
    prefs().setInt(PrefKeys::named(PrefKeys::SelectColorIndex, CarName), index);
    // Read back from the store, so both fields hold what a later loadSelections will find.
    SelectedColorIndex = CurrentColorIndex = prefs().getInt(PrefKeys::named(PrefKeys::SelectColorIndex, CarName), 0);
    CurrentCarPaints = engine::at(DefaultCarPaints, SelectedColorIndex, "DefaultCarPaints");
    onChangeColor(CurrentCarPaints);
}

void CarWheelsDetail::SetNewCarRim(int index) {
    // A locked rim likewise drops a paint preview along with the rim preview. An unlocked one
    // leaves the body's tint alone.
    if (!isRimUnlock(index)) {
        ResetValues();
        return;
    }
    prefs().setInt(PrefKeys::named(PrefKeys::SelectedRimIndex, CarName), index);
    SelectedRimIndex = CurrentRimIndex = prefs().getInt(PrefKeys::named(PrefKeys::SelectedRimIndex, CarName), 0);
    onChangeRim(SelectedRimIndex);
}

void CarWheelsDetail::Save_Car_Color(int index) { SetNewCarColor(index); }

void CarWheelsDetail::Save_Car_Rim(int index) { SetNewCarRim(index); }

void CarWheelsDetail::ResetValues() {
    // Reloads indices and paint before applying them; the unlock flags are not reloaded.
    loadSelections();
    onChangeColor(CurrentCarPaints);
    onChangeRim(SelectedRimIndex);
}

engine::Color CarWheelsDetail::GetCurrentColor() const { return CurrentCarPaints; }

int CarWheelsDetail::GetCurrentColorIndex() const { return CurrentColorIndex; }

int CarWheelsDetail::GetCurrentRimIndex() {
    // Brings the current index back to the selected one before returning it, which is why this
    // getter is not const.
    CurrentRimIndex = SelectedRimIndex;
    return CurrentRimIndex;
}

engine::PreferenceStore& CarWheelsDetail::prefs() const { return world().prefs(); }

void CarWheelsDetail::loadSelections() {
    SelectedColorIndex = CurrentColorIndex = prefs().getInt(PrefKeys::named(PrefKeys::SelectColorIndex, CarName), 0);
    SelectedRimIndex = CurrentRimIndex = prefs().getInt(PrefKeys::named(PrefKeys::SelectedRimIndex, CarName), 0);
    // A car with nothing stored gets index 0, so the palette needs at least one paint.
    CurrentCarPaints = engine::at(DefaultCarPaints, SelectedColorIndex, "DefaultCarPaints");
}

// With a count of 4, entry 0 is stored as 1 and entries 1 to 3 as 0. Entry 0 is written even for a
// count of 0. Only the store changes, so onEnabled follows each call with the matching load.
void CarWheelsDetail::initialiseFlags(std::string_view prefix, std::size_t count) {
    prefs().setInt(PrefKeys::indexedNamed(prefix, 0, CarName), 1);
    for (std::size_t i = 1; i < count; ++i)
        prefs().setInt(PrefKeys::indexedNamed(prefix, static_cast<int>(i), CarName), 0);
}

// The length of the list decides how many keys are read; the list is never resized. A key that was
// not stored reads as locked, and any value but 0 as unlocked.
void CarWheelsDetail::loadFlags(std::string_view prefix, std::deque<bool>& flags) {
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = prefs().getInt(PrefKeys::indexedNamed(prefix, static_cast<int>(i), CarName), 0) != 0;
}

void registerCarWheelsDetailTypes() {
    engine::registerComponent<CarWheelsDetail>("CarWheelsDetail")
        .field("CarMaterial", &CarWheelsDetail::CarMaterial)
        .field("CarName", &CarWheelsDetail::CarName)
        .field("DefaultCarPaints", &CarWheelsDetail::DefaultCarPaints)
        .field("UnlockCarColorPrice", &CarWheelsDetail::UnlockCarColorPrice)
        .field("UnlockCarRimPrice", &CarWheelsDetail::UnlockCarRimPrice)
        .field("UnlockCarColor", &CarWheelsDetail::UnlockCarColor)
        .field("UnlockCarRim", &CarWheelsDetail::UnlockCarRim)
        .field("SelectedColorIndex", &CarWheelsDetail::SelectedColorIndex)
        .field("CurrentColorIndex", &CarWheelsDetail::CurrentColorIndex)
        .field("SelectedRimIndex", &CarWheelsDetail::SelectedRimIndex)
        .field("CurrentRimIndex", &CarWheelsDetail::CurrentRimIndex)
        .field("CurrentCarPaints", &CarWheelsDetail::CurrentCarPaints)
        .field("AllWheels", &CarWheelsDetail::AllWheels)
        .op("CarSelectionStart", &CarWheelsDetail::CarSelectionStart)
        .op("SetColorUnlock", &CarWheelsDetail::SetColorUnlock)
        .op("SetRimUnlock", &CarWheelsDetail::SetRimUnlock)
        .op("iscolorUnlock", &CarWheelsDetail::iscolorUnlock)
        .op("isRimUnlock", &CarWheelsDetail::isRimUnlock)
        .op("Unlock_Car_Color", &CarWheelsDetail::Unlock_Car_Color)
        .op("Unlock_Car_Rim", &CarWheelsDetail::Unlock_Car_Rim)
        .op("OnClickChangeColor", &CarWheelsDetail::OnClickChangeColor)
        .op("onChangeRim", &CarWheelsDetail::onChangeRim)
        .op("SetNewCarColor", &CarWheelsDetail::SetNewCarColor)
        .op("SetNewCarRim", &CarWheelsDetail::SetNewCarRim)
        .op("Save_Car_Color", &CarWheelsDetail::Save_Car_Color)
        .op("Save_Car_Rim", &CarWheelsDetail::Save_Car_Rim)
        .op("ResetValues", &CarWheelsDetail::ResetValues)
        .op("GetCurrentRimIndex", &CarWheelsDetail::GetCurrentRimIndex);
}
