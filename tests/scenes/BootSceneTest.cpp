/*
 * Follows the start of the game from the boot scene to the menu: which objects survive the change,
 * when the menu opens and when the gift and the menu advertisement appear. Most tests start a
 * BootRun through the fixture and move its clock with RunUntil, which takes a time on that clock,
 * or with Frames, which takes a count. The picture for the menu is the main trigger, and its
 * arrival is played at chosen moments. The last test uses a real Game to check its own wiring.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "ads/BootFixture.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"
#include "ads/XMLReader.h"
#include "app/Game.h"
#include "frontend/DontDestroy.h"

namespace boottest {
namespace {

class BootSceneTest : public BootTest {
protected:
    // Counts loads and not the present scene, so loading the menu a second time shows up although
    // the scene's name stays the same.
    long MenuVisits() const { return std::count(run->loadedScenes.begin(), run->loadedScenes.end(), "Menu"); }
};

TEST_F(BootSceneTest, TheKitsObjectsSurviveTheMenuWithTheirSceneValues) {
    StartLaterRun();
    // No picture arrives in this test, so the run has to pass the eight-second wait before the
    // menu is there.
    run->RunUntil(9);
    ASSERT_EQ(run->Scene(), "Menu");

    for (const char* name :
         {"Loading", "AdManager", "AdController", "CallbacksController", "CoinsAddedPopUp", "WelcomeGiftPage",
          "MenuAdPage", "LCMoreGames", "WebViewController", "XMLReader"})
        EXPECT_NE(run->world.Find(name), nullptr) << name;
    // The kit's canvases are kept by the component made for it.
    for (const char* canvas :
         {"Loading", "CoinsAddedPopUp", "WelcomeGiftPage", "MenuAdPage", "LCMoreGames"}) {
        const engine::GameObject* object = run->world.Find(canvas);
        EXPECT_TRUE(object && object->GetComponent<DontDestroy>()) << canvas;
    }
    // These stop the test on a null instance, as several are dereferenced below.
    ASSERT_NE(AdManager::instance, nullptr);
    ASSERT_NE(AdController::instance, nullptr);
    ASSERT_NE(CallbacksController::instance, nullptr);
    ASSERT_NE(CoinsAddedPopUp::instance, nullptr);
    ASSERT_NE(WelcomeGiftPage::instance, nullptr);
    ASSERT_NE(MenuAdPage::instance, nullptr);
    ASSERT_NE(LCMoreGames::instance, nullptr);
    ASSERT_NE(WebViewController::instance, nullptr);

    const AdManager& manager = *AdManager::instance;
    EXPECT_EQ(manager.Loading, run->world.Find("Loading"));
    EXPECT_EQ(manager.AllCommonUrl, run->remote.baseUrl + "allcomman.xml");
    EXPECT_EQ(manager.MenuAdUrl, run->remote.baseUrl + "categoryxmls/Action.xml");
    EXPECT_GT(manager.WelcomeGiftReward, 0);
    EXPECT_GT(manager.RewardToWatchAnotherVideo, 0);
    EXPECT_EQ(manager.ShareUrl, "https://play.google.com/store/apps/details?id=com.commando.game");
    EXPECT_EQ(run->admob.initializedWith, AdController::instance->AdmobAdUnitID);
    EXPECT_EQ(run->unity.initializedWith, AdController::instance->UnityGameID);
    EXPECT_EQ(run->ironSource.inits.size(), 2u);
    EXPECT_EQ(LCMoreGames::instance->MGList.size(), 10u);
    EXPECT_EQ(run->world.Find("XMLReader")->GetComponent<XMLReader>()->packageIdentifier,
              "com.commando.game");
}

TEST_F(BootSceneTest, WithoutTheMenuPictureTheMenuOpensEightSecondsAfterStart) {
    StartLaterRun();
    const double started = run->Now();
    EXPECT_TRUE(run->Shown("Loading"));
    // One frame on either side of eight seconds pins the moment down without depending on how the
    // frame times add up.
    run->RunUntil(started + 8 - kFrame);
    EXPECT_EQ(run->Scene(), "Boot");
    run->RunUntil(started + 8 + kFrame);
    EXPECT_EQ(run->Scene(), "Menu");
    EXPECT_FALSE(run->Shown("Loading"));
}

TEST_F(BootSceneTest, TheMenuOpensAsSoonAsItsPictureArrivesAndOnlyOnce) {
    StartLaterRun();
    run->RunUntil(2);
    run->MenuPictureArrives();
    run->Frames(2);
    EXPECT_EQ(run->Scene(), "Menu");
    // Goes past the eight-second mark, where the wait for the picture would have run out; that
    // must not load the menu again.
    run->RunUntil(12);
    EXPECT_EQ(MenuVisits(), 1);
}

TEST_F(BootSceneTest, APictureHereBeforeStartOpensTheMenuAtOnce) {
    // Sets the picture straight on the manager, so the test needs no arrival later in the run.
    StartLaterRun([](BootRun&) { AdManager::instance->menuAdImg = std::make_shared<engine::Texture>(); });
    run->Frames(2);
    EXPECT_EQ(run->Scene(), "Menu");
}

TEST_F(BootSceneTest, TheFirstRunShowsTheGiftBeforeAnything) {
    StartRun();
    EXPECT_TRUE(run->Shown("WelcomeGiftPage"));
    EXPECT_FALSE(run->Shown("Loading"));
    EXPECT_EQ(run->loadedScenes, (std::vector<std::string>{"Boot"}));
}

TEST_F(BootSceneTest, TheMenuAdvertisementOpensOnceOnTheFirstMenuVisitWithItsPicture) {
    StartLaterRun();
    run->RunUntil(1);
    run->MenuPictureArrives();
    // The terms are the picture's arrival at 1 second, two frames for the menu to open, the
    // advertisement's delay, and one frame to spare.
    run->RunUntil(1 + kFrame * 2 + AdManager::instance->menuAdDelay + kFrame);
    EXPECT_TRUE(run->Shown("MenuAdPage"));
    MenuAdPage::instance->Close();

    // Scene 1 is the menu. The picture is still there from the first visit, so only the rule of
    // showing it once keeps the page closed.
    run->world.LoadScene(1);
    run->RunUntil(run->Now() + 3);
    EXPECT_EQ(MenuVisits(), 2);
    EXPECT_FALSE(run->Shown("MenuAdPage"));
}

TEST_F(BootSceneTest, APictureArrivingAfterTheMenuWaitsForTheNextMenuVisit) {
    StartLaterRun();
    run->RunUntil(9);
    ASSERT_EQ(run->Scene(), "Menu");
    // The menu is already open by the timeout, so the picture must neither show its page on this
    // visit nor load the menu again.
    run->MenuPictureArrives();
    run->RunUntil(12);
    EXPECT_FALSE(run->Shown("MenuAdPage"));
    EXPECT_EQ(MenuVisits(), 1);

    run->world.LoadScene(1);
    run->RunUntil(15);
    EXPECT_TRUE(run->Shown("MenuAdPage"));
}

TEST_F(BootSceneTest, LoadingTheBootSceneAgainBuildsNoSecondKit) {
    StartLaterRun();
    AdManager* first = AdManager::instance;
    // Scene 0 is the boot scene, and the kit from the first load is still alive when it runs
    // again.
    run->world.LoadScene(0);
    run->Frames(2);
    EXPECT_EQ(AdManager::instance, first);
    EXPECT_TRUE(sink.Contains("boot scene: the kit's objects are already alive; nothing built"));
}

// ---------------------------------------------------------------- the game's own wiring

TEST_F(BootSceneTest, TheGameWiresItsServicesIntoTheBootScene) {
    Game game(std::make_unique<prefs::MemoryStore>(), std::make_unique<engine::ScriptedApplication>());
    game.Start();
    for (int i = 0; i < 3; ++i)
        game.Frame(1.0f / 60);

    ASSERT_EQ(game.world().activeScene().buildIndex(), 0);
    ASSERT_NE(AdController::instance, nullptr);
    // Addresses are compared, which proves that the kit holds the game's own services and not
    // others of the same type.
    EXPECT_EQ(AdController::instance->networks.admob, &game.adNetworks().admob());
    EXPECT_EQ(AdController::instance->networks.unity, &game.adNetworks().unity());
    EXPECT_EQ(AdController::instance->networks.ironSource, &game.adNetworks().ironSource());
    ASSERT_NE(WebViewController::instance, nullptr);
    EXPECT_EQ(WebViewController::instance->androidBridge, &game.androidBridge());
    EXPECT_EQ(game.world().Find("XMLReader")->GetComponent<XMLReader>()->downloads, &game.downloads());
    // Stops here if no call was recorded, since the next line reads the first one.
    ASSERT_FALSE(game.androidBridge().calls().empty());
    EXPECT_EQ(game.androidBridge().calls()[0].method, "SetToastObj");
}

}  // namespace
}  // namespace boottest
