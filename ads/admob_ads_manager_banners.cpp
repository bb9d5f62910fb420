// Banner views of the primary network: the top banner, the medium rectangle, the two bottom banners
// and the cross-promotion placeholders. Loaded is kept apart from wanted on screen: a view that
// (re)loads while the game wants it shows itself through its class-wide event. The views' events only
// hand their steps to the main thread, so every banner flag changes there.
#include <exception>
#include <string>

#include "ads/admob_ads_manager.hpp"
#include "ads/grs_ad_ids.hpp"
#include "ads/logging.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace sdk = engine::sdk;

namespace {
// Converts by number, not by name: the enumerators of AdPosition and sdk::BannerAnchor have to
// keep equal values. Reordering one of them alone would move banners to another edge without a
// compile error.
sdk::BannerAnchor anchorOf(AdPosition pos) { return static_cast<sdk::BannerAnchor>(static_cast<int>(pos)); }

// Empty references in a scene list are skipped, so a gap does not stop the rest from being
// switched.
void activateEach(const std::vector<engine::ObjectRef>& objects, bool active) {
    for (const engine::ObjectRef& object : objects)
        if (object) object->setActive(active);
}
}  // namespace

// Stays true when a refresh fails, since the failure handler keeps the flag once a first ad has
// arrived.
bool AdmobAdsManager::IsSmallBannerReady() { return isSmallBannerLoaded; }

bool AdmobAdsManager::IsMediumBannerReady() { return isMediumBannerLoaded; }

// ---- Loads -------------------------------------------------------------------------------------

void AdmobAdsManager::LoadSmallBanner() {
    // A request under way is not repeated. A previous NoInventory does not block, so calling again
    // after a failure is the way to retry.
    if (smallBannerStatus == AdLoadingStatus::Loading || !isAdmobInitialized || !GRS_AdIDs::IfUseSmallBanner) {
        say("NotLoading return");
        return;
    }
    if (!online()) return;
    // Once a first ad has arrived, this method sends no further requests; later onAdLoaded events
    // are treated as refreshes of the same view.
    if (isSmallBannerLoaded) {
        say("Banner is Already loaded");
        return;
    }
    say("Small Banner Loading Request Send");
    // The view and its handlers are made once and reused: a retry after a failed load calls load()
    // on the same view, and the handlers are not bound twice.
    if (!SmallBanner) Create_SmallBannerView();
    SmallBanner->load(sdk::AdRequest{});
    // Setting the status after load() loses no answer, because the handlers merely queue their
    // steps for the main thread and so write Loaded or NoInventory later.
    smallBannerStatus = AdLoadingStatus::Loading;
    // A load is not a show: the view stays hidden until ShowSmallBanner(pos) puts it on screen.
    SmallBanner->hide();
}

void AdmobAdsManager::Create_SmallBannerView() {
    say("Creating banner view.");
    // An old view is destroyed before the pointer is replaced. The loaded flag and the status are
    // not touched here, so a caller that replaces a live view has to reset them itself.
    if (SmallBanner) {
        say("Destroying banner view.");
        SmallBanner->destroy();
        SmallBanner.reset();
    }
    SmallBanner = network().createBanner(ADMOB_ID.ADMOB_BANNER_AD_ID_Top, sdk::AdSize::anchoredAdaptiveFullWidth(),
                                         sdk::BannerAnchor::Top);
    // Binding dereferences SmallBanner and applies to that one view, so it has to follow each
    // creation.
    BindSmallBannerEvents();
    say("Banner view created.");
}

void AdmobAdsManager::LoadMediumBanner() {
    // Works as LoadSmallBanner does, with Skip_MedRec as an additional switch. It also returns
    // before creating a view, so a skipped rectangle costs no view.
    if (Skip_MedRec || mediumBannerStatus == AdLoadingStatus::Loading || !isAdmobInitialized || !GRS_AdIDs::IfUseMRec ||
        !online())
        return;
    say("Loading Call MRec ");
    if (isMediumBannerLoaded) {
        say("Loading Call Skip: MRec is Already Loaded");
        return;
    }
    if (!MediumBanner) Create_MediumBannerView();
    MediumBanner->load(sdk::AdRequest{});
    mediumBannerStatus = AdLoadingStatus::Loading;
    MediumBanner->hide();
}

void AdmobAdsManager::Create_MediumBannerView() {
    if (MediumBanner) {
        MediumBanner->destroy();
        MediumBanner.reset();
    }
    // The anchor matches the position that ShowMediumBanner() and Close_CP_Interstitial use, so
    // the rectangle does not change corners between them.
    MediumBanner = network().createBanner(ADMOB_ID.ADMOB_MEDIUMBANNER_AD_ID, sdk::AdSize::mediumRectangle(),
                                          sdk::BannerAnchor::BottomLeft);
    BindMediumBannerEvents();
}

void AdmobAdsManager::BindSmallBannerEvents() {
    SmallBanner->onAdLoaded(lifeline_.wrap([this] {
        queue([this] {
            // The same event serves the first ad and each refresh; the flag, still false before
            // the first one, tells them apart.
            if (isSmallBannerLoaded) {
                say("SmallBanner:Refreshed Success");
                smallBannerStatus = AdLoadingStatus::Loaded;
            } else {
                isSmallBannerLoaded = true;
                smallBannerStatus = AdLoadingStatus::Loaded;
                say(Logging::Kv("Admob:smallBanner:Loaded"));
            }
            // The game may have asked for the banner before it was loaded. The raised flag records
            // that wish, and the event turns it into a show; without listeners nothing is raised.
            if (isSmallBannerShowing && !SM_ShowEvent.empty()) SM_ShowEvent.raise();
        });
    }));
    SmallBanner->onAdFailedToLoad(lifeline_.wrap([this](sdk::AdError) {
        queue([this] {
            smallBannerStatus = AdLoadingStatus::NoInventory;
            // A failed refresh sets the status to NoInventory but leaves the banner counted as
            // loaded, so it can still be shown with the ad it had.
            if (isSmallBannerLoaded) {
                say("SmallBanner:Refresh_Failed");
                return;
            }
            say(Logging::Kv("Admob:smallBanner:Failed to Load"));
            isSmallBannerLoaded = false;
        });
    }));
}

// Follows BindSmallBannerEvents, with isMRecShowing as the recorded wish and MRec_ShowEvent as the
// way to the screen.
void AdmobAdsManager::BindMediumBannerEvents() {
    MediumBanner->onAdLoaded(lifeline_.wrap([this] {
        queue([this] {
            if (isMediumBannerLoaded) {
                say("New MRec Loaded ,Previous replaced");
            } else {
                say("MRec:Loaded_");
                isMediumBannerLoaded = true;
            }
            mediumBannerStatus = AdLoadingStatus::Loaded;
            if (isMRecShowing && !MRec_ShowEvent.empty()) MRec_ShowEvent.raise();
        });
    }));
    MediumBanner->onAdFailedToLoad(lifeline_.wrap([this](sdk::AdError) {
        queue([this] {
            mediumBannerStatus = AdLoadingStatus::NoInventory;
            if (isMediumBannerLoaded) {
                say("MRec:Refresh_Failed");
                return;
            }
            say("MRec:Failed to Load");
            isMediumBannerLoaded = false;
        });
    }));
}

// ---- Shows and hides ---------------------------------------------------------------------------

void AdmobAdsManager::ShowSmallBanner(AdPosition pos) {
    try {
        if (!isAdmobInitialized || !GRS_AdIDs::IfUseSmallBanner) {
            say("Small Banner: not shown, the network is not ready or small banners are off");
        } else if (isSmallBannerLoaded && SmallBanner) {
            // Hiding first takes down a cross-promotion placeholder that may fill the spot. It
            // also clears isSmallBannerShowing, so the flag has to be set after this call, not
            // before.
            HideSmallBannerEvent();
            say(Logging::Kv("Admob:smallBanner:WillDisplay"));
            SmallBanner->show();
            SmallBanner->setPosition(anchorOf(pos));
            isSmallBannerShowing = true;
        } else {
            say("Error Trying to show CustomFirst_Ecpm ButNot Loaded");
        }
    } catch (const engine::SceneDataError&) {
        // A mistake in the scene's data goes on to the caller; other standard exceptions end as a
        // log line, so a failing banner does not stop the game.
        throw;
    } catch (const std::exception& e) {
        say(std::string("Small Banner Error: ") + e.what());
    }
}

void AdmobAdsManager::ShowMediumBanner(AdPosition pos) {
    try {
        if (!isAdmobInitialized || !GRS_AdIDs::IfUseMRec) {
            say("MRec: not shown, the network is not ready or medium rectangles are off");
        } else if (isMediumBannerLoaded && MediumBanner) {
            // Same order as for the small banner: the hide drops the placeholder and clears
            // isMRecShowing, which is set again once the view is shown.
            HideMediumBannerEvent();
            say("MRec :WillDisplay_CustomFirst_Ecpm");
            MediumBanner->show();
            MediumBanner->setPosition(anchorOf(pos));
            isMRecShowing = true;
        } else {
            say("Error Trying to show MRec CustomFirst_Ecpm ButNot Loaded");
        }
    } catch (const engine::SceneDataError&) {
        throw;
    } catch (const std::exception& e) {
        say(std::string("MRec Error: ") + e.what());
    }
}

// Clears the wish as well as the view, so an ad that loads afterwards stays hidden. A caller that
// still wants the banner sets the flag again after this call.
void AdmobAdsManager::HideSmallBannerEvent() {
    isSmallBannerShowing = false;
    if (SmallBanner) SmallBanner->hide();
    Hide_CP_SmallBanner();
    say(Logging::Kv("Admob:smallBanner:Hide"));
}

void AdmobAdsManager::HideMediumBannerEvent() {
    // Without this, an ad arriving later would raise MRec_ShowEvent and bring the rectangle back.
    isMRecShowing = false;
    if (MediumBanner) MediumBanner->hide();
    if (isCP_MRec_Showing) Hide_CP_MediumBanner();
    say(Logging::Kv("Admob:mediumBanner:Hide"));
}

void AdmobAdsManager::ShowSmallBanner() {
    // The bottom banners are just prepared here: the first call creates them hidden, and
    // Btn_Show_Bottom or Btn_Show_Bottom_Ab brings them up.
    if (!Skip_Banner_B_Small) Btn_Create_Bottom();
    if (!Skip_Banner_B_Adp) Btn_Create_Bottom_Ab();
    chk_top();
    // Has to stay last, because chk_top clears the flag through HideSmallBannerEvent when no ad is
    // loaded. Example: no ad yet, the placeholder goes up, the flag becomes true here, and the ad
    // that loads later raises SM_ShowEvent.
    isSmallBannerShowing = true;
}

void AdmobAdsManager::chk_top() {
    if (Skip_Banner_Top) return;
    if (isSmallBannerLoaded) {
        ShowSmallBanner(AdPosition::Top);
    } else {
        // The hide has to precede the placeholder. It switches off the whole CPSmallBanner list,
        // so in the reverse order it would remove the placeholder just shown.
        HideSmallBannerEvent();
        ShowCrossPermotion_SmallBanner();
    }
}

// Once the view exists, a repeated call creates nothing; Btn_Create_Bottom then marks it as
// loaded.
void AdmobAdsManager::chk_btn_sml() {
    if (!Skip_Banner_B_Small) Btn_Create_Bottom();
}

void AdmobAdsManager::chk_btn_adp() {
    if (!Skip_Banner_B_Adp) Btn_Create_Bottom_Ab();
}

void AdmobAdsManager::ShowMediumBanner() {
    if (Skip_MedRec) return;
    if (isMediumBannerLoaded) {
        ShowMediumBanner(AdPosition::BottomLeft);
    } else {
        // As in chk_top, hide before placeholder, or the placeholder would vanish at once.
        HideMediumBannerEvent();
        ShowCrossPermotion_MediumBanner();
    }
    // Records the wish even when the placeholder stands in, so the real rectangle can replace it
    // on loading.
    isMRecShowing = true;
}

// ---- Cross-promotion placeholders --------------------------------------------------------------

void AdmobAdsManager::ShowCrossPermotion_SmallBanner() {
    if (!GRS_AdIDs::UseCrossPermotion) return;
    // Besides having nothing to show, an empty list would make the remainder below a division by
    // zero.
    if (CPSmallBanner.empty()) {
        say("No CP_SmallBanner available.");
        return;
    }
    // Walks round the list: with three entries, last index 0 gives 1, and last index 2 gives (2 +
    // 1) % 3 = 0.
    const int index = (CP_SM_lastShownIndex + 1) % static_cast<int>(CPSmallBanner.size());
    engine::at(CPSmallBanner, index, "CPSmallBanner")->setActive(true);
    // Stored after the activation, so an exception there leaves the rotation where it was.
    CP_SM_lastShownIndex = index;
    isCP_SM_Showing = true;
}

void AdmobAdsManager::ShowCrossPermotion_MediumBanner() {
    if (!GRS_AdIDs::UseCrossPermotion) return;
    if (CPMRec.empty()) {
        say("No CP_MRec available.");
        return;
    }
    // The rectangle keeps a rotation of its own, independent of the small placeholders.
    const int index = (CP_MRec_lastShownIndex + 1) % static_cast<int>(CPMRec.size());
    engine::at(CPMRec, index, "CPMRec")->setActive(true);
    CP_MRec_lastShownIndex = index;
    isCP_MRec_Showing = true;
}

void AdmobAdsManager::Hide_CP_SmallBanner() {
    if (!isCP_SM_Showing) return;
    // Switches off the full list rather than the last index, so a placeholder left on from an
    // earlier turn goes too.
    activateEach(CPSmallBanner, false);
    isCP_SM_Showing = false;
}

void AdmobAdsManager::Hide_CP_MediumBanner() {
    if (!isCP_MRec_Showing) return;
    activateEach(CPMRec, false);
    isCP_MRec_Showing = false;
}

// ---- Bottom banners ----------------------------------------------------------------------------

void AdmobAdsManager::Btn_Create_Bottom() {
    if (!ADMOB_ID.Small_CR_Allow) return;
    // The second pass of a two-step scheme. The first call creates, loads and hides the view and
    // books this method again 2.5 seconds later; that call finds the view and sets isAdLoaded.
    // Here the flag therefore means that the view exists and was asked for again, not that the
    // network has answered.
    if (sb_bottom) {
        isAdLoaded = true;
        say("00000000000 Banner load already created.");
        return;
    }
    say("00000000000 Banner load start created.");
    sb_bottom = network().createBanner(ADMOB_ID.ADMOB_BANNER_AD_ID_Small_CR, sdk::AdSize::banner(),
                                       sdk::BannerAnchor::BottomRight);
    ar_bt = sdk::AdRequest{};
    sb_bottom->load(ar_bt);
    sb_bottom->hide();
    // The delayed call is booked by name, so a rename of the method has to change this string too.
    invoke("Btn_Create_Bottom", 2.5f);
}

void AdmobAdsManager::Btn_Create_Bottom_Ab() {
    if (!ADMOB_ID.Bottom_Allow) return;
    // Same two steps as Btn_Create_Bottom, with its own view, request, flag and permission, so
    // either bottom banner can run without the other.
    if (sb_bottom_Ab) {
        isAdLoaded_Ab = true;
        say("00000000000 Banner_Ab load already created.");
        return;
    }
    say("00000000000 Banner_Ab load start created.");
    sb_bottom_Ab = network().createBanner(ADMOB_ID.ADMOB_BANNER_AD_ID_Bottom, sdk::AdSize::anchoredAdaptiveFullWidth(),
                                          sdk::BannerAnchor::Bottom);
    ar_bt_Ab = sdk::AdRequest{};
    sb_bottom_Ab->load(ar_bt_Ab);
    sb_bottom_Ab->hide();
    invoke("Btn_Create_Bottom_Ab", 2.5f);
}

void AdmobAdsManager::Btn_Create_Show() {
    if (!ADMOB_ID.Small_CR_Allow) return;
    // Reached from Btn_Show_Bottom when the view exists but isAdLoaded is still false, for
    // instance one second after Btn_Create_Bottom. The call then marks the view as loaded, and the
    // next show request displays it.
    if (sb_bottom) {
        isAdLoaded = true;
        say("11111111 Banner reload already created.");
        return;
    }
    say("1111111111 Banner reload start created.");
    sb_bottom = network().createBanner(ADMOB_ID.ADMOB_BANNER_AD_ID_Small_CR, sdk::AdSize::banner(),
                                       sdk::BannerAnchor::BottomRight);
    ar_bt = sdk::AdRequest{};
    // Unlike in Btn_Create_Bottom, no hide and no delayed call follow, because the caller wanted
    // the banner on screen.
    sb_bottom->load(ar_bt);
}

void AdmobAdsManager::Btn_Create_Show_Ab() {
    // Also honours Skip_Banner_B_Adp, which Btn_Show_Bottom_Ab does not test itself.
    if (Skip_Banner_B_Adp || !ADMOB_ID.Bottom_Allow) return;
    if (sb_bottom_Ab) {
        isAdLoaded_Ab = true;
        say("11111111 Banner_Ab reload already created.");
        return;
    }
    say("1111111111 Banner_Ab reload start created.");
    sb_bottom_Ab = network().createBanner(ADMOB_ID.ADMOB_BANNER_AD_ID_Bottom, sdk::AdSize::anchoredAdaptiveFullWidth(),
                                          sdk::BannerAnchor::Bottom);
    ar_bt_Ab = sdk::AdRequest{};
    sb_bottom_Ab->load(ar_bt_Ab);
}

void AdmobAdsManager::Btn_Show_Bottom(AdPosition pos) {
    if (Skip_Banner_B_Small || !ADMOB_ID.Small_CR_Allow) return;
    // Both are needed: the flag alone says nothing about the view, and a view alone may still be
    // in its first 2.5 seconds.
    if (isAdLoaded && sb_bottom) {
        cancelInvoke("Btn_Create_Show");
        say("2222222222 Banner show now created.");
        sb_bottom->show();
        sb_bottom->setPosition(anchorOf(pos));
    } else {
        say("2222222222 Banner show reload created.");
        Btn_Create_Show();
    }
}

void AdmobAdsManager::Btn_Show_Bottom_Ab() {
    if (!ADMOB_ID.Bottom_Allow) return;
    if (isAdLoaded_Ab && sb_bottom_Ab) {
        cancelInvoke("Btn_Create_Show_Ab");
        say("2222222222 Banner show now created.");
        sb_bottom_Ab->show();
        // This banner spans the full width, so it takes no position from the caller, unlike
        // Btn_Show_Bottom.
        sb_bottom_Ab->setPosition(sdk::BannerAnchor::Bottom);
    } else {
        say("2222222222 Banner_Ab show reload created.");
        Btn_Create_Show_Ab();
    }
}

void AdmobAdsManager::Btn_Hide_Bottom() {
    if (!ADMOB_ID.Small_CR_Allow) return;
    say("33333333 Banner hide.");
    // The view and isAdLoaded survive the hide, so the next Btn_Show_Bottom can display it without
    // a new load.
    if (sb_bottom) sb_bottom->hide();
}

void AdmobAdsManager::Btn_Hide_Bottom_Ab() {
    if (!ADMOB_ID.Bottom_Allow) return;
    say("33333333 Banner_Ab hide.");
    if (sb_bottom_Ab) sb_bottom_Ab->hide();
}

// One call marks both bottom banners; the full-width one is included when Bottom_Allow is set.
// HandleAdFailedToLoad is its mirror image.
void AdmobAdsManager::HandleAdLoaded() {
    say("Ad loaded successfully.");
    isAdLoaded = true;
    if (ADMOB_ID.Bottom_Allow) isAdLoaded_Ab = true;
}

void AdmobAdsManager::HandleAdFailedToLoad() {
    sayError("Ad failed to load:");
    isAdLoaded = false;
    if (ADMOB_ID.Bottom_Allow) isAdLoaded_Ab = false;
}
