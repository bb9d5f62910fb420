// The coin shop: the daily reset by day of the month, the eight packs and their videos, the 350 and
// 3,000 coin offers, and the result panel.
#include "core/game_manager.hpp"
#include "core/preference_keys.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/number_text.hpp"
#include "gameplay/reward_request.hpp"
#include "menu/main_menu_handler.hpp"
#include "menu/shop_packs.hpp"

// `pack` indexes ShopVideoCounts unchecked, so callers pass an index from shopPackIndex or from a
// loop over kShopPacks.
int MainMenuHandler::packCount(int pack) const { return world().prefs().getInt(PrefKeys::ShopVideoCounts[pack], 0); }
void MainMenuHandler::setPackCount(int pack, int count) {
    world().prefs().setInt(PrefKeys::ShopVideoCounts[pack], count);
}

// ---- Daily reset and refresh ----------------------------------------------------------------------

int MainMenuHandler::getToday() { return world().device().localDateTime().day; }

// Only the day of the month counts: a visit on the same day number a month later resets nothing.
void MainMenuHandler::setStartingDate() {
    Today = getToday();
    engine::PreferenceStore& prefs = world().prefs();
    // A missing entry reads 0, which is no day of the month, so the first visit always resets.
    if (prefs.getInt(PrefKeys::TodayDate, 0) != Today) {
        prefs.setInt(PrefKeys::TodayDate, Today);
        for (std::size_t i = 0; i < Shoplock.size(); ++i)
            prefs.setInt(PrefKeys::indexed(PrefKeys::ShopPackOneTime, static_cast<int>(i)), 0);
        // Counts must be cleared along with the claim flags: a full count left behind would make
        // OnClickRewaededADShop refuse a pack whose overlay is gone.
        for (std::size_t pack = 0; pack < kShopPacks.size(); ++pack) setPackCount(static_cast<int>(pack), 0);
    }
    // Outside the condition, because the sliders and overlays must be drawn from the store on a
    // same-day visit too.
    RewardShopResetByDay();
}

void MainMenuHandler::shopPanelRewardVideoRemaingValuesSet() {
    for (std::size_t pack = 0; pack < kShopPacks.size(); ++pack)
        engine::at(shopSlider, static_cast<long long>(pack), "shopSlider")->setValue(packCount(static_cast<int>(pack)));
}

void MainMenuHandler::RewardShopResetByDay() {
    // The sliders are set first because getRemainVideos, used for the labels below, reads its
    // number back from them.
    shopPanelRewardVideoRemaingValuesSet();
    for (std::size_t i = 0; i < Shoplock.size(); ++i) {
        const int pack = static_cast<int>(i);
        Shoplock[i]->setActive(world().prefs().getInt(PrefKeys::indexed(PrefKeys::ShopPackOneTime, pack), 0) != 0);
        engine::at(ShopRewardCounterText, pack, "ShopRewardCounterText")
            ->setText(std::to_string(getRemainVideos(pack)) + "/" + std::to_string(pack));
    }
}

// Despite the name, this is the slider's current value, which the refresh sets to the videos
// already watched, not those left.
int MainMenuHandler::getRemainVideos(int index) {
    return static_cast<int>(engine::at(shopSlider, index, "shopSlider")->value());
}

// ---- Asking for videos ----------------------------------------------------------------------------

void MainMenuHandler::OnClickRewaededADShop(std::string value) {
    // Kept for later: RewadAllocation picks the pack from this text once the video is over.
    RewadValue = value;
    const std::optional<int> pack = shopPackIndex(value);
    if (pack && packCount(*pack) == kShopPacks[*pack].videos) return;  // complete until the next reset
    startRoutine(RequestVideo(1));
}

// Asks for another video for the pack still held in RewadValue.
void MainMenuHandler::OnClickRewaededADShop_2() { startRoutine(RequestVideo(1)); }

void MainMenuHandler::OnClick_Get_Coins_Rewarded() { startRoutine(RequestVideo(0)); }

// The loader's return value is the delay before showing. The grant is noted after that delay,
// right before the video it belongs to, because Chk_Coinss reads it when the callback comes.
engine::Routine MainMenuHandler::RequestVideo(int grant) {
    Timer_xXx = RewardRequest::Load();
    co_await engine::WaitSeconds{Timer_xXx};
    number_xXx = grant;
    // The menu scene can end while the video plays, so the callback is bound to the controller's
    // lifetime.
    RewardRequest::Show(engine::whileAlive(this, [](MainMenuHandler& menu) { menu.Chk_Coinss(); }));
}

void MainMenuHandler::Chk_Coinss() {
    if (number_xXx == 0)
        ADD_CoinsSpecific();
    else if (number_xXx == 1)
        RewadAllocation();
}

// ---- Grants ---------------------------------------------------------------------------------------

void MainMenuHandler::IncreaseCoins(int value) {
    // Without a game manager no coins are added, but the labels are still refreshed.
    if (GameManager::instance) GameManager::instance->addCoins(value);
    SetCoins();
}

void MainMenuHandler::ADD_CoinsSpecific() {
    IncreaseCoins(350);
    ShowNotificationPanel("you have won 350 coins");
}

// These two pay without a message, unlike ADD_CoinsSpecific, which also opens the notification
// panel.
void MainMenuHandler::Chk_Coins() { IncreaseCoins(3000); }
void MainMenuHandler::Chk_CoinsA() { IncreaseCoins(350); }

void MainMenuHandler::claimPackZero() {
    setPackCount(0, addSaturated(packCount(0), 1));
    engine::at(shopSlider, 0, "shopSlider")->setValue(1);
    IncreaseCoins(kShopPacks[0].coins);
    showClosingResult(std::string(kShopPacks[0].wonMessage));
    // This only records the claim; the overlay appears when RewardShopResetByDay next reads the
    // flag.
    world().prefs().setInt(PrefKeys::indexed(PrefKeys::ShopPackOneTime, 0), 1);
}

void MainMenuHandler::completePack(int pack) {
    engine::Slider& slider = *engine::at(shopSlider, pack, "shopSlider");
    // The slider jumps to its own maximum while the store gets the pack's video count. The scene's
    // maximum must match that count, or the next refresh would move the slider.
    slider.setValue(slider.maxValue());
    setPackCount(pack, kShopPacks[pack].videos);
    IncreaseCoins(kShopPacks[pack].coins);
    showClosingResult(std::string(kShopPacks[pack].wonMessage));
    world().prefs().setInt(PrefKeys::indexed(PrefKeys::ShopPackOneTime, pack), 1);
}

void MainMenuHandler::RewadAllocation() {
    const std::optional<int> pack = shopPackIndex(RewadValue);
    // An empty optional equals neither 0 nor 1 and fails the last test too, so a text naming no
    // pack grants nothing.
    if (pack == 0) {
        claimPackZero();
    } else if (pack == 1) {
        completePack(1);
    } else if (pack) {
        const int count = packCount(*pack);
        // For a pack of 3 videos, stored counts 0 and 1 take this branch and announce 2 and then 1
        // remaining; with 2 stored, the third video completes the pack.
        if (count < kShopPacks[*pack].videos - 1) {
            setPackCount(*pack, count + 1);
            engine::Slider& slider = *engine::at(shopSlider, *pack, "shopSlider");
            slider.setValue(static_cast<float>(count + 1));
            showCongPanel("you have remaining " + numberText(slider.maxValue() - static_cast<float>(count + 1)) +
                          std::string(kShopPacks[*pack].remainingTail));
            SetCongBtnsActivation(true);
        } else {
            completePack(*pack);
        }
    }
    // The delayed refresh brings the counter labels and overlays in line with the counts and flags
    // stored above.
    invoke("RewardShopResetByDay", 1);
}

// The free claim shares pack 0's count with its video: after either, the other does nothing.
void MainMenuHandler::OnclcikAddCoins() {
    if (packCount(0) == 1) return;
    claimPackZero();
}

void MainMenuHandler::OnClick_Get_Coins3000_Rewarded() {
    if (!online()) {
        ShowNoInternetPanel();
        return;
    }
    // No coins are paid here; this only opens the reward wait. Chk_Coins is the method that adds
    // the 3,000.
    startRewardWait("waitAD_nowcoins");
}

// ---- Result panel ---------------------------------------------------------------------------------

void MainMenuHandler::showCongPanel(std::string text) {
    // The text is set before the panel is shown, so an earlier result does not appear first.
    CongDescriptionText->setText(std::move(text));
    CongratulationPanel->setActive(true);
}

// The buttons and the timed close are alternatives: with true the panel stays up with Skip and
// Continue, with false both are hidden and the panel closes after 4 seconds.
void MainMenuHandler::SetCongBtnsActivation(bool value) {
    CongSkipBtn->setActive(value);
    CongContinueBtn->setActive(value);
    if (!value) invoke("HideCongPanel", 4);
}

void MainMenuHandler::showClosingResult(std::string text) {
    showCongPanel(std::move(text));
    SetCongBtnsActivation(false);
}

void MainMenuHandler::HideCongPanel() { CongratulationPanel->setActive(false); }
