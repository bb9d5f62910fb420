// The menu's life, its panels, music and sound switches, viewpoint steps, coin labels and the reward
// waits.
#include "menu/main_menu_handler.hpp"

#include "ads/admob_ads_manager.hpp"
#include "core/game_manager.hpp"
#include "core/preference_keys.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/reward_request.hpp"
#include "menu/car_selection_handler.hpp"

// The way other menu parts reach the menu, such as a level press. It is empty until onCreated has
// run, and a menu created later takes it over.
engine::Handle<MainMenuHandler> MainMenuHandler::instance;

// ---- Events ---------------------------------------------------------------------------------------

void MainMenuHandler::onCreated() {
    instance = this;
    if (world().prefs().getInt(PrefKeys::PrivecyPolicyShow, 0) != 0) MainMenuLoadingPanel->setActive(false);
}

void MainMenuHandler::onEnabled() {
    // Puts game time back to normal speed, so a pause or slow motion left by an earlier scene does
    // not carry into the menu.
    world().setTimeScale(1);
    SetCoins();
    // The field and the stored value are set together because OnChangeMusic flips the field while
    // musicOn reads the store. Music is therefore on after each enabling, whatever was stored
    // before.
    IsMusicValue = true;
    world().prefs().setInt(PrefKeys::Music0, 1);
    setStartingDate();
    if (RewardRequest::AnalyticsOn()) world().analytics().logEvent("Game_MainMenu");
    world().prefs().setInt(PrefKeys::carsound, 0);
    // A menu started without the ad managers still runs; its app-open requests are skipped.
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->Btn_App_Load();
    // AO_Show runs a second later, so it tests the ad manager again for itself.
    invoke("AO_Show", 1);
}

void MainMenuHandler::onFirstFrame() {
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->Btn_Skip_AppOpen();
}

void MainMenuHandler::AO_Show() {
    if (AdmobAdsManager::Instance) AdmobAdsManager::Instance->Btn_App_Show();
}

// ---- Panels ---------------------------------------------------------------------------------------

void MainMenuHandler::OnClickModeBackBtn() { PanelsActivAtion("MainMenu"); }

void MainMenuHandler::OnClickSettigBtn() {
    // The settings and exit panels stand in for the main panel without going through
    // PanelsActivAtion. currentPanel and PrevesMusicIndex keep their values, and the back buttons
    // undo the swap by hand.
    SetMusicbg(SettingClip);
    SettingPanel->setActive(true);
    MainMenuPanel->setActive(false);
}

void MainMenuHandler::OnClickSettigBackBtn() {
    SetMusicbg(MainMenuClip);
    MainMenuPanel->setActive(true);
    SettingPanel->setActive(false);
}

void MainMenuHandler::OnClickExitBtn() {
    SetMusicbg(SettingClip);
    ExitPanel->setActive(true);
    MainMenuPanel->setActive(false);
}

void MainMenuHandler::OnClickExitBackBtn() {
    SetMusicbg(MainMenuClip);
    MainMenuPanel->setActive(true);
    ExitPanel->setActive(false);
}

void MainMenuHandler::YesQuitGame() { world().device().requestQuit(); }

void MainMenuHandler::switchTo(engine::ObjectRef panel, int musicIndex,
                               const std::shared_ptr<engine::AudioClip>& clip) {
    // The index and the clip must agree with the cases in OnSetPresMusic: 1 goes with
    // MainMenuClip, 2 with CarSelection. Nothing is shown here; PanelsActivAtion hides the old
    // panel before this call and shows the new one after it.
    PrevesMusicIndex = musicIndex;
    SetMusicbg(clip);
    currentPanel = panel;
}

void MainMenuHandler::PanelsActivAtion(std::string value) {
    // An unknown name matches no branch, so the panel hidden here is shown again at the end and
    // the menu stays where it was.
    if (currentPanel) currentPanel->setActive(false);
    if (value == "MainMenu") {
        StartCamMove(0, true, 0.1f);
        switchTo(MainMenuPanel, 1, MainMenuClip);
        startRoutine(StopEntranceAnimations());
    } else if (value == "Mode" || value == "Mode1Level" || value == "Mode2Level") {
        const engine::ObjectRef panel = value == "Mode"         ? ModeSelectionPanel
                                        : value == "Mode1Level" ? LevelSelectionPanelMode1
                                                                : LevelSelectionPanelMode2;
        switchTo(panel, 1, MainMenuClip);
        // MoveCamera turns this sound on again at the next viewpoint step.
        indicatorSound->setEnabled(false);
    } else if (value == "CarSelection") {
        switchTo(CarSelectionPanel, 2, CarSelection);
        // Runs while the garage panel is still hidden, as the panel is shown only at the end.
        carSelectionHandler->GoToMainCarSelection();
    }
    if (currentPanel) currentPanel->setActive(true);
}

engine::Routine MainMenuHandler::StopEntranceAnimations() {
    // The wait starts with each opening of the main panel and does not hold up the panel itself.
    co_await engine::WaitSeconds{3};
    for (const engine::Handle<engine::UIAnimator>& animation : MainMneuAnim) animation->setEnabled(false);
}

// ---- Music and sound ------------------------------------------------------------------------------

bool MainMenuHandler::musicOn() const { return world().prefs().getInt(PrefKeys::Music0, 0) == 1; }

void MainMenuHandler::SetMusicbg(std::shared_ptr<engine::AudioClip> clip) {
    engine::AudioSource& music = *MusicSource;
    if (music.clip() == clip) return;  // the same clip goes on without a restart
    // The clip is set even with music off, so that turning music on later plays the one belonging
    // to the current panel.
    music.setClip(std::move(clip));
    if (musicOn()) music.play();
}

void MainMenuHandler::OnChangeMusic() {
    const bool on = !IsMusicValue;
    // The side in force wears OnSettingSprite and the other OffSettingSprite. Turning music on,
    // for example, gives MusicOn the first and MusicOff the second.
    MusicOff->sprite = on ? OffSettingSprite : OnSettingSprite;
    MusicOn->sprite = on ? OnSettingSprite : OffSettingSprite;
    IsMusicValue = on;
    world().prefs().setInt(PrefKeys::Music0, on ? 1 : 0);
    if (on)
        MusicSource->play();
    else
        MusicSource->pause();
}

// The sound choice is not stored; it lasts as long as the menu scene.
void MainMenuHandler::OnChangeSound() {
    const bool on = !IsSoundValue;
    SoundOff->sprite = on ? OffSettingSprite : OnSettingSprite;
    SoundON->sprite = on ? OnSettingSprite : OffSettingSprite;
    IsSoundValue = on;
    // Works through the volume, so the source itself is neither stopped nor disabled.
    SoundSource->setVolume(on ? 1 : 0);
}

void MainMenuHandler::SetMusic(std::string value) {
    if (value == "Panel")
        SetMusicbg(SettingClip);
    else if (value == "MainMenu")
        SetMusicbg(MainMenuClip);
}

// Only notes the index; the music changes when OnSetPresMusic is called.
void MainMenuHandler::OnClickChangeMusic(int value) { PrevesMusicIndex = value; }

void MainMenuHandler::OnSetPresMusic() {
    switch (PrevesMusicIndex) {
    case 0: SetMusicbg(SettingClip); break;
    case 1: SetMusicbg(MainMenuClip); break;
    case 2: SetMusicbg(CarSelection); break;
    default: break;
    }
}

// ---- Viewpoints -----------------------------------------------------------------------------------

void MainMenuHandler::StartCamMove(int index, bool active, float delay) {
    startRoutine(MoveCamera(index, active, delay));
}

// The camera rig blends the main camera to the most recently shown viewpoint, and back to the one
// before when the latest is hidden.
engine::Routine MainMenuHandler::MoveCamera(int index, bool active, float delay) {
    co_await engine::WaitSeconds{delay};
    // The index must be valid in both lists, CameraPos and MovingCamMainMenu.
    engine::at(CameraPos, index, "CameraPos")->setActive(active);
    // The moving camera is shown only while isMainMenu is set, but a call with active false hides
    // it in either case.
    engine::at(MovingCamMainMenu, index, "MovingCamMainMenu")->setActive(isMainMenu && active);
    indicatorSound->setEnabled(true);
}

// ---- Settings and scene switches ------------------------------------------------------------------

void MainMenuHandler::chk() {
    if (!Game) return;
    for (const engine::ObjectRef& shown : Obj_On)
        if (shown) shown->setActive(true);
    // Runs after the showing pass, so an object in both lists ends up hidden. Empty entries are
    // skipped in both.
    for (const engine::ObjectRef& hidden : Obj_Off)
        if (hidden) hidden->setActive(false);
}

void MainMenuHandler::OnClickControllerIDSet(int value) {
    if (GameManager::instance) GameManager::instance->ControllerId = value;
}

// ---- Coin labels ----------------------------------------------------------------------------------

void MainMenuHandler::SetCoins() {
    // Without a GameManager the labels keep the text they have.
    if (!GameManager::instance) return;
    const std::string balance = std::to_string(GameManager::instance->Coins());
    for (const engine::Handle<engine::Text>& label : AllCoinsText)
        if (label) label->setText(balance);
}

void MainMenuHandler::tsk() {
    SetCoins();
    // Calls itself again by name each second, so one call is enough to keep the labels following
    // the balance.
    invoke("tsk", 1);
}

// ---- Notification, no-internet and reward-wait panels ---------------------------------------------

void MainMenuHandler::ShowNotificationPanel(std::string text) {
    NotificationPanelText->setText(std::move(text));
    NotificationPanel->setActive(true);
}

void MainMenuHandler::ShowNoInternetPanel() { NoInternetPanel->setActive(true); }

// Uses GameManager untested, so it must exist before this is asked.
bool MainMenuHandler::online() const { return GameManager::instance->checkInternet(); }

void MainMenuHandler::startRewardWait(std::string_view checkStep) {
    // Cleared before the wait begins; a value left from an earlier reward would make the first
    // check close the panel straight away.
    world().prefs().setInt(PrefKeys::LoadReward, 0);
    RewardPanel->setActive(true);
    invoke(checkStep, 1);
}

// Looks once, 1 s after the start. If LoadReward is no longer 0 the panel closes now; otherwise
// laterStep closes it 6 s on, 7 s after the start, whether or not the reward has come by then.
void MainMenuHandler::checkRewardWait(std::string_view laterStep) {
    if (world().prefs().getInt(PrefKeys::LoadReward, 0) != 0) {
        RewardPanel->setActive(false);
        return;
    }
    invoke(laterStep, 6);
}

// Three pairs of steps share one flow and one panel. The steps are called by name, so each string
// has to match the method that closes its wait.
void MainMenuHandler::waitAD_nowcoins() { checkRewardWait("waitAD_LaterCoins"); }
void MainMenuHandler::waitAD_LaterCoins() { RewardPanel->setActive(false); }
void MainMenuHandler::waitAD_now() { checkRewardWait("waitAD_Later"); }
void MainMenuHandler::waitAD_Later() { RewardPanel->setActive(false); }
void MainMenuHandler::waitAD_nowA() { checkRewardWait("waitAD_LaterA"); }
void MainMenuHandler::waitAD_LaterA() { RewardPanel->setActive(false); }
