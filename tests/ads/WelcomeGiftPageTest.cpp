/*
 * Starts boot runs and drives their clock to check when the gift page opens, what a claim pays and
 * how the scene is left. A test calls StartRun or StartLaterRun before it touches the page, since
 * objects are looked up in that run's world. What one run leaves in the store decides whether the
 * next run in the same test shows the gift.
 */
#include <string>

#include "BootFixture.h"
#include "ads/CoinsAddedPopUp.h"

namespace boottest {
namespace {

constexpr const char* kClaim = "WelcomeGiftPage/PopUp/Claim";

class WelcomeGiftTest : public BootTest {
protected:
    engine::Button& claim() const { return *run->world.Find(kClaim)->GetComponent<engine::Button>(); }
};

TEST_F(WelcomeGiftTest, OnlyTheFirstRunOpensTheGiftAndItHoldsTheMenuBack) {
    StartRun();
    EXPECT_TRUE(run->Shown("WelcomeGiftPage"));
    // Later than 9, when the second run below is already in the menu, so the open gift is what
    // holds this run back.
    run->RunUntil(12);
    EXPECT_EQ(run->Scene(), "Boot");

    StartRun();
    EXPECT_FALSE(run->Shown("WelcomeGiftPage"));
    run->RunUntil(9);
    EXPECT_EQ(run->Scene(), "Menu");
}

TEST_F(WelcomeGiftTest, ClaimingPaysWithoutTheCoinsPopupOnceAndHeadsForTheMenu) {
    progress::Set(store, progress::TotalMoney, 100);
    StartRun();
    run->RunUntil(3);

    EXPECT_TRUE(claim().Press());
    EXPECT_EQ(progress::Get(store, progress::TotalMoney), 100 + AdManager::instance->WelcomeGiftReward);
    EXPECT_FALSE(CoinsAddedPopUp::instance->gameObject().activeSelf());
    EXPECT_FALSE(run->Shown("WelcomeGiftPage"));
    EXPECT_FALSE(claim().interactable);
    EXPECT_TRUE(run->Shown("Loading"));

    // The claim came at 3 and the menu is due 8 seconds later, with one frame of slack.
    run->RunUntil(3 + 8 + kFrame);
    EXPECT_EQ(run->Scene(), "Menu");
    EXPECT_FALSE(run->Shown("Loading"));
}

TEST_F(WelcomeGiftTest, ThePanelSlidesInFromAbove) {
    StartLaterRun();
    engine::GameObject& panel = *run->world.Find("WelcomeGiftPage/PopUp");
    panel.transform().SetLocalPosition({40, -30, 0});
    const double opened = run->Now();
    WelcomeGiftPage::instance->Open();

    const int line = sink.Find("----------- welcomegift open");
    ASSERT_GE(line, 0);
    EXPECT_EQ(sink.Lines()[static_cast<size_t>(line)].level, engine::LogLevel::Error);
    EXPECT_EQ(panel.transform().localPosition().x, 0);
    EXPECT_EQ(panel.transform().localPosition().y, 1000);
    run->RunUntil(opened + 0.5);
    EXPECT_EQ(panel.transform().localPosition().y, 0);
}

}  // namespace
}  // namespace boottest
