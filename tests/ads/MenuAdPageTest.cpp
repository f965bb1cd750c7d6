/*
 * Drives the menu advertisement page by hand: taking its picture, the delayed opening, the fade,
 * the late close button and both ways of leaving. Open waits for the configured delay, while
 * showMenuAd shows the page at once, so most tests use the latter to time the animations from a
 * known moment.
 */
#include <string>

#include "BootFixture.h"

namespace boottest {
namespace {

class MenuAdTest : public BootTest {
protected:
    // Without a picture the menu advertisement never opens by itself: each test drives the page.
    MenuAdTest() { StartLaterRun(); }
    MenuAdPage& page() { return *MenuAdPage::instance; }
    engine::GameObject& picture() { return page().MenuAdImg->gameObject(); }
    float Alpha() { return page().MenuAdImg->color.a; }
    float CloseScale() { return page().CloseBtn->transform().localScale().x; }
};

TEST_F(MenuAdTest, ThePageTakesTheDownloadedPicture) {
    AdManager::instance->menuAdImg = std::make_shared<engine::Texture>(4, 2);
    page().SetMenuAdTexture();
    EXPECT_EQ(page().MenuAdImg->texture, AdManager::instance->menuAdImg);
}

TEST_F(MenuAdTest, OpeningShowsThePageAfterMenuAdDelay) {
    AdManager::instance->menuAdDelay = 2;
    const double opened = run->Now();
    page().Open();
    // Frames last a quarter of a second, so 1.75 is the last frame before the delay of 2 is over.
    run->RunUntil(opened + 1.75);
    EXPECT_FALSE(run->Shown("MenuAdPage"));
    run->RunUntil(opened + 2);
    EXPECT_TRUE(run->Shown("MenuAdPage"));
}

// The picture fades in on real time, so a paused game under it does not hold it back.
TEST_F(MenuAdTest, ThePictureFadesInOverOneSecondEvenWhilePaused) {
    page().MenuAdImg->color.a = 0;
    // Game time stands still from here, so frames are counted; RunUntil would wait for a clock
    // that no longer moves.
    run->world.time().timeScale = 0;
    page().showMenuAd();
    run->Frames(2);
    EXPECT_GT(Alpha(), 0);
    EXPECT_LT(Alpha(), 1);
    // Two frames make half a second, and three more bring it to 1.25, past the end of the fade.
    run->Frames(3);
    EXPECT_EQ(Alpha(), 1);
}

TEST_F(MenuAdTest, TheCloseButtonAppearsAfterTwoAndAHalfSecondsAndGrowsToFullSize) {
    // A size that is neither hidden nor full shows that the page itself sets the button to zero.
    page().CloseBtn->transform().SetLocalScale({0.3f, 0.3f, 1});
    const double shown = run->Now();
    page().showMenuAd();
    EXPECT_EQ(CloseScale(), 0);
    run->RunUntil(shown + 2.5);
    EXPECT_EQ(CloseScale(), 0);
    run->RunUntil(shown + 3);
    EXPECT_EQ(CloseScale(), 1);
    EXPECT_EQ(page().CloseBtn->transform().localScale().y, 1);
}

TEST_F(MenuAdTest, TappingThePictureOpensItsLinkAndClosesThePage) {
    AdManager::instance->MenuAdLinkTo = "market://search?q=pub:Halvek Games";
    page().showMenuAd();
    ASSERT_TRUE(picture().GetComponent<engine::Button>()->Press());
    EXPECT_EQ(run->app.openedUrls, (std::vector<std::string>{"market://search?q=pub:Halvek Games"}));
    EXPECT_TRUE(sink.Contains("MenuAdLink=market://search?q=pub:Halvek Games"));
    EXPECT_FALSE(run->Shown("MenuAdPage"));
}

TEST_F(MenuAdTest, TheCloseButtonHidesThePage) {
    page().showMenuAd();
    ASSERT_TRUE(page().CloseBtn->GetComponent<engine::Button>()->Press());
    EXPECT_FALSE(run->Shown("MenuAdPage"));
    // Both buttons hide the page; only the picture may open a link.
    EXPECT_TRUE(run->app.openedUrls.empty());
}

}  // namespace
}  // namespace boottest
