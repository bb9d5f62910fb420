#pragma once
// The main menu's one controller. It shows the coin balance, switches between the menu's full-screen
// panels (main menu, mode selection, the level lists of modes 0 and 1, the garage) with the music clip
// of each, keeps the music and sound switches, opens the settings, exit, notification, no-internet and
// reward-wait panels, and asks the ad manager for the app-open ad when the menu comes up. It also runs
// mode selection and the mode unlocks, the daily coin shop, the garage's next, previous and Play, and
// the outbound links.
//
// Delayed steps (viewpoint steps, the entrance-animation stop, the reward waits, the coin-label
// refresh, the shop's refresh, the 3.6 s load into play) belong to the controller and end with the
// menu scene.
//
// Scene-data errors: a `CurrentMode` outside `Heighlights`, a viewpoint or car index outside
// `CameraPos` or the garage's cars, and a pack index outside `shopSlider` abort the call that met them.
// The connectivity checks of the reward offers and links ask the progress store, which the menu needs;
// the ad managers may be absent (their app-open requests are then skipped).
//
// Sources by topic: main_menu_handler.cpp (life, panels, music, sound, viewpoints, coins, waits),
// main_menu_handler_modes.cpp (mode selection), main_menu_handler_shop.cpp (coin shop),
// main_menu_handler_garage.cpp (next, previous, Play), main_menu_handler_links.cpp (outbound links),
// main_menu_handler_types.cpp (registration).
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kits/ui_animation/ui_animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/services/assets.hpp"

class CarSelectionHandler;

class MainMenuHandler : public engine::Component {
public:
    // The controller of the loaded menu scene; set when it is created.
    static engine::Handle<MainMenuHandler> instance;

    // ---- Panels, music and settings ----------------------------------------------------------------
    engine::ObjectRef MainMenuPanel, ModeSelectionPanel, LevelSelectionPanelMode1, LevelSelectionPanelMode2,
        CarSelectionPanel, SettingPanel, ExitPanel, NotificationPanel, NoInternetPanel, RewardPanel,
        MainMenuLoadingPanel;
    engine::ObjectRef currentPanel;                          // the panel last shown by the panel switch
    std::vector<engine::Handle<engine::Text>> AllCoinsText;  // every coin label; entries may be empty
    engine::Handle<engine::Text> NotificationPanelText;
    std::vector<engine::Handle<engine::UIAnimator>> MainMneuAnim;  // the main panel's entrance animations
    engine::Handle<engine::AudioSource> MusicSource;
    std::shared_ptr<engine::AudioClip> MainMenuClip, SettingClip, CarSelection;
    int PrevesMusicIndex = 0;  // the clip after a popup: 0 SettingClip, 1 MainMenuClip, 2 CarSelection
    engine::Handle<engine::AudioSource> SoundSource;
    engine::Handle<engine::AudioSource> indicatorSound;  // enabled when a viewpoint step completes
    engine::Handle<engine::Image> MusicOn, MusicOff, SoundON, SoundOff;
    std::shared_ptr<engine::Sprite> OnSettingSprite, OffSettingSprite;
    bool IsMusicValue = false;
    bool IsSoundValue = false;
    std::vector<engine::ObjectRef> CameraPos;          // one viewpoint per garage car; 0 is the menu's too
    std::vector<engine::ObjectRef> MovingCamMainMenu;  // the animated camera of each viewpoint
    bool isMainMenu = false;                           // allows the animated cameras
    bool Game = false;
    std::vector<engine::ObjectRef> Obj_On, Obj_Off;

    // ---- Mode selection ------------------------------------------------------------------------------
    std::deque<bool> UnlockLevelsCheck = std::deque<bool>(3, false);  // per mode, as last loaded
    int CurrentMode = 0;  // the highest unlocked mode, as last loaded; its highlight is shown
    int Indexvalue = 0;   // the mode of the last unlock request
    std::vector<engine::ObjectRef> UnlockModeImage;  // its length is the number of modes refreshed
    std::vector<engine::ObjectRef> LoackModeImages, Heighlights;
    engine::ObjectRef UnlockParticals;
    bool OnTimeRewadCheck = false;    // set by the first real-time unlock wait of the scene
    engine::ObjectRef LoadingScreen;  // shown when mode 2 is chosen

    // ---- Coin shop -----------------------------------------------------------------------------------
    std::vector<engine::Handle<engine::Slider>> shopSlider;  // per pack; maximum = the pack's videos
    std::vector<engine::ObjectRef> Shoplock;                 // claimed-today overlays; the packs walked
    std::vector<engine::Handle<engine::Text>> ShopRewardCounterText;
    engine::ObjectRef CongratulationPanel;
    engine::Handle<engine::Text> CongDescriptionText;
    engine::ObjectRef CongSkipBtn, CongContinueBtn;
    int Today = 0;                 // day of the month, taken when the menu is enabled
    std::string RewadValue = "0";  // the pack of the pending pack video
    int number_xXx = 0;            // the pending video's grant: 0 the 350 coins, 1 the pack
    float Timer_xXx = 0;           // seconds between asking for a video and showing it

    // ---- Garage --------------------------------------------------------------------------------------
    engine::Handle<CarSelectionHandler> carSelectionHandler;
    int currentCarIndex = 0;
    engine::ObjectRef simpleLoading;  // the loading screen before play

    // ---- Outbound links ------------------------------------------------------------------------------
    engine::ObjectRef PopupPanel;
    engine::Handle<engine::Text> PopupTitle, PopupDescription;
    engine::ObjectRef MoreYesBtn, PrivacyPolicyYesBtn;
    std::string PrivacyPolicyURL;  // the publisher's privacy-policy page
    std::string MoreGamesURL;      // the publisher's developer page in the app store

    // ---- Events --------------------------------------------------------------------------------------
    void onCreated() override;
    void onEnabled() override;
    void onFirstFrame() override;

    // ---- Panels, music and settings ----------------------------------------------------------------
    void OnClickModeBackBtn();
    void OnClickSettigBtn();
    void OnClickSettigBackBtn();
    void OnClickExitBtn();
    void OnClickExitBackBtn();
    void YesQuitGame();
    void OnChangeMusic();
    void OnChangeSound();
    void SetMusic(std::string value);
    void OnClickChangeMusic(int value);
    void OnSetPresMusic();
    void StartCamMove(int index, bool active, float delay);
    void tsk();
    void chk();
    void OnClickControllerIDSet(int value);
    // Panel names: "MainMenu", "Mode", "Mode1Level", "Mode2Level", "CarSelection"; any other keeps
    // the current panel.
    void PanelsActivAtion(std::string value);
    // Plays `clip` unless it is already the music's; it starts only while "Music0" is 1.
    void SetMusicbg(std::shared_ptr<engine::AudioClip> clip);
    engine::Routine MoveCamera(int index, bool active, float delay);
    void SetCoins();
    void ShowNotificationPanel(std::string text);
    void ShowNoInternetPanel();
    void AO_Show();
    // The reward waits' check steps (after 1 s) and later steps (6 s more); see startRewardWait.
    void waitAD_nowcoins();
    void waitAD_LaterCoins();
    void waitAD_now();
    void waitAD_Later();
    void waitAD_nowA();
    void waitAD_LaterA();

    // ---- Mode selection ------------------------------------------------------------------------------
    int UnlockModeTwoCheckCount() const;
    void setUnlockModeTwoCheckCount(int value);
    int UnlockModeThreeCheckCount() const;
    void setUnlockModeThreeCheckCount(int value);
    void OnClickPlayeBtn();
    void OnclickSelectMode(int value);
    void OnClickUnlockModeRewadedAdShow(int value);
    void OnclickModeSkipReward(int value);
    void UnlockModesReward();
    void OnClickLevelBackBtn();
    void UnlockLevelSelection();
    void UpdateUnockMode();
    void ModesValueReset();
    void UnlockModeSelection();
    void OnClickLevelSelectionBtn();

    // ---- Coin shop -----------------------------------------------------------------------------------
    void OnClickRewaededADShop(std::string value);
    void OnClickRewaededADShop_2();
    void OnclcikAddCoins();
    void OnClick_Get_Coins_Rewarded();
    void OnClick_Get_Coins3000_Rewarded();
    void Chk_Coins();
    void Chk_CoinsA();
    void HideCongPanel();
    int getToday();
    void setStartingDate();
    void RewardShopResetByDay();
    void shopPanelRewardVideoRemaingValuesSet();
    int getRemainVideos(int index);
    void IncreaseCoins(int value);
    void ADD_CoinsSpecific();
    void showCongPanel(std::string text);
    void SetCongBtnsActivation(bool value);
    void RewadAllocation();
    void Chk_Coinss();

    // ---- Garage --------------------------------------------------------------------------------------
    void OnClickNextCarBtn();
    void OnClickPrevCarBtn();
    void OnClickCarSelectionBtn();

    // ---- Outbound links ------------------------------------------------------------------------------
    void OnClickPopupPanel(std::string panelName);
    void OnClickPrivacyPolicyBtn();
    void OnClickMoreGamesBtn();
    void OnClickRateUs();

private:
    // "Music0" reads 1.
    bool musicOn() const;
    // The progress store's connectivity check.
    bool online() const;
    void switchTo(engine::ObjectRef panel, int musicIndex, const std::shared_ptr<engine::AudioClip>& clip);
    engine::Routine StopEntranceAnimations();
    // The reward wait: "LoadReward" = 0, the reward panel up, `checkStep` after 1 s.
    void startRewardWait(std::string_view checkStep);
    // Closes the panel when "LoadReward" was set, else runs `laterStep` 6 s later.
    void checkRewardWait(std::string_view laterStep);
    engine::Routine RealTimeRewardWait();
    // Mode selection's reaction to an unlock: the effect shown, the mode's lock hidden, the message.
    void announceUnlock(int mode, std::string message);
    // The shop: the video request and the pack grants.
    engine::Routine RequestVideo(int grant);
    int packCount(int pack) const;
    void setPackCount(int pack, int count);
    void claimPackZero();
    void completePack(int pack);
    void showClosingResult(std::string text);
    engine::Routine LoadPlay();
};

void registerMainMenuHandlerTypes();
