// The outbound links: the yes/no popup of the privacy-policy and more-games buttons, and the rate
// button. Addresses are scene configuration except this app's store page.
#include "engine/runtime/world.hpp"
#include "menu/main_menu_handler.hpp"
#include "menu/store_page.hpp"

void MainMenuHandler::OnClickPopupPanel(std::string panelName) {
    if (panelName == "privacypolicy") {
        PopupTitle->setText("PRIVACY POLICY");
        PopupDescription->setText("Do you want to visit our privacy policy?");
        MoreYesBtn->setActive(false);
        PrivacyPolicyYesBtn->setActive(true);
    } else if (panelName == "moregames") {
        PopupTitle->setText("MORE GAMES");
        PopupDescription->setText("Do you want to visit our More Games?");
        MoreYesBtn->setActive(true);
        PrivacyPolicyYesBtn->setActive(false);
    } else {
        return;
    }
    PopupPanel->setActive(true);
}

void MainMenuHandler::OnClickPrivacyPolicyBtn() {
    if (!online()) return ShowNoInternetPanel();
    world().device().openUrl(PrivacyPolicyURL);
}

void MainMenuHandler::OnClickMoreGamesBtn() {
    if (!online()) return ShowNoInternetPanel();
    world().device().openUrl(MoreGamesURL);
}

void MainMenuHandler::OnClickRateUs() { world().device().openUrl(StorePageOf(world().device().appIdentifier())); }
