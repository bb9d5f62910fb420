// The menu's outbound links: the yes/no popup, the privacy-policy and more-games pages behind the
// connectivity check, and this app's store page.
#include <gtest/gtest.h>

#include "tests/menu/menu_world.hpp"

namespace {

using menutest::MenuScene;

// Each name gets a new scene, so a popup or Yes button left on by the first case cannot make the
// second pass. The two Yes buttons exclude each other, which is why one flag per row gives the
// expectation for both.
TEST(MenuLinks, PopupByName) {
    const struct {
        const char* name;
        const char* title;
        const char* text;
        bool moreYes;
    } cases[] = {{"moregames", "MORE GAMES", "Do you want to visit our More Games?", true},
                 {"privacypolicy", "PRIVACY POLICY", "Do you want to visit our privacy policy?", false}};
    for (const auto& c : cases) {
        MenuScene w;
        w.menu().OnClickPopupPanel(c.name);
        EXPECT_TRUE(w.shown("popup")) << c.name;
        EXPECT_EQ(w.text("popupTitle"), c.title);
        EXPECT_EQ(w.text("popupText"), c.text);
        EXPECT_EQ(w.shown("moreYes"), c.moreYes) << c.name;
        EXPECT_EQ(w.shown("ppYes"), !c.moreYes) << c.name;
    }
}

// Popup names are case-sensitive: "MoreGames" is not "moregames", so neither the panel nor its
// title changes.
TEST(MenuLinks, AnUnknownPopupNameShowsNothing) {
    MenuScene w;
    w.menu().OnClickPopupPanel("MoreGames");
    EXPECT_FALSE(w.shown("popup"));
    EXPECT_EQ(w.text("popupTitle"), "");
}

// The two openings made online stay recorded, so a count still at 2 after both offline calls shows
// that neither added a page.
TEST(MenuLinks, PagesOpenOnlyWithAConnection) {
    MenuScene w;
    w.press("moreGames");
    w.press("moreYes");
    w.menu().OnClickPrivacyPolicyBtn();
    EXPECT_EQ(w.world.device().openedUrls(),
              (std::vector<std::string>{"market://search?q=pub:Example", "https://example.com/privacy"}));
    w.world.device().overrideReachability(engine::Reachability::NotReachable);
    w.menu().OnClickPrivacyPolicyBtn();
    w.menu().OnClickMoreGamesBtn();
    EXPECT_EQ(w.world.device().openedUrls().size(), 2u);
    EXPECT_TRUE(w.shown("noInternet"));
}

// The expected address ends in the identifier set just before the press, so the link is built from
// the device and not from a fixed text.
TEST(MenuLinks, RateUsOpensThisAppsStorePageWithoutTheCheck) {
    MenuScene w;
    w.world.device().overrideAppIdentifier("com.example.citydrive");
    w.world.device().overrideReachability(engine::Reachability::NotReachable);
    w.press("rateUs");
    EXPECT_EQ(w.world.device().openedUrls(), std::vector<std::string>{"market://details?id=com.example.citydrive"});
    EXPECT_FALSE(w.shown("noInternet"));
}

}  // namespace
