#include "scenes/BootScene.h"

#include <string>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"
#include "ads/LCMoreGames.h"
#include "ads/MenuAdPage.h"
#include "ads/RemoteSettings.h"
#include "ads/SaveFailureToast.h"
#include "ads/WebViewController.h"
#include "ads/WelcomeGiftPage.h"
#include "ads/XMLReader.h"
#include "frontend/DontDestroy.h"
#include "frontend/FullScreenController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "scenes/AudioRig.h"
#include "scenes/NotificationContent.h"
#include "scenes/PurchasePages.h"
#include "scenes/RateSharePages.h"
#include "scenes/Scenes.h"
#include "scenes/ServiceContent.h"
#include "scenes/UiBuild.h"
#include "scenes/WeaponSelectionScene.h"
#include "store/NotificationController.h"
#include "store/PlayServicesController.h"

namespace {

using namespace uibuild;

// Over the game's screens, in this order from the bottom: the strip sits on the
// level-complete page, the popups over any page, the loading overlay over them
// while the start-up waits for the menu.
constexpr int kStripOrder = 500;
constexpr int kMenuAdOrder = 600;
constexpr int kPopupOrder = 700;
constexpr int kLoadingOrder = 800;

constexpr int kWelcomeGiftCoins = 500;   // about two missions' pay: the first weapon upgrade is near
constexpr int kAnotherVideoCoins = 200;  // the coins popup's extra video
constexpr int kMoreGamesEntries = 10;    // the common file names at most ten more-games pictures

// A root canvas kept across scene changes, optionally with a dimmed backdrop.
GameObject& SurvivingCanvas(World& world, const char* name, int sortingOrder, bool dim) {
    GameObject& canvas = uibuild::Canvas(world, name, sortingOrder);
    if (dim) canvas.AddComponent<engine::Image>().color = kDim;
    canvas.AddComponent<DontDestroy>();
    return canvas;
}

// Asks for no dimmed backdrop, since the overlay puts a background image of its own on the canvas.
// The object is returned so that BuildManagers can hand it to the ad manager.
GameObject& BuildLoading(World& world) {
    GameObject& loading = SurvivingCanvas(world, "Loading", kLoadingOrder, false);
    loading.AddComponent<engine::Image>("loading-background").color = Color::Black();
    uibuild::Label(world, loading, "Text", {0, -260}, {600, 60}, "Loading...", 36);
    return loading;
}

void BuildManagers(World& world, const SceneServices& services, const WeaponContent& weapons,
                   GameObject& loading) {
    GameObject& managerObject = world.CreateObject("AdManager");
    AdManager& manager = managerObject.AddComponent<AdManager>();
    managerObject.AddComponent<SaveFailureToast>().lostSavesNotice = services.lostSavesNotice;
    manager.Loading = &loading;
    manager.WelcomeGiftReward = kWelcomeGiftCoins;
    manager.RewardToWatchAnotherVideo = kAnotherVideoCoins;
    manager.ShareUrl = "https://play.google.com/store/apps/details?id=" + world.application().identifier();
    if (services.remote) {
        manager.Game_Category = services.remote->gameCategory;
        manager.AllCommonUrl = services.remote->baseUrl + "allcomman.xml";
    } else {
        engine::Log::Error("boot scene: no remote settings; the remote configuration has no address");
    }

    AdController& adapter = world.CreateObject("AdController").AddComponent<AdController>();
    adapter.networks = services.adNetworks;
    adapter.AdmobAdUnitID = adaccounts::AdmobAppId;
    adapter.AdmobRewardID = adaccounts::AdmobRewardUnit;
    adapter.UnityGameID = adaccounts::UnityGameId;

    world.CreateObject("CallbacksController").AddComponent<CallbacksController>().weaponCounts =
        WeaponCountsOf(weapons);
    world.CreateObject("WebViewController").AddComponent<WebViewController>().androidBridge = services.bridge;

    GameObject& readerObject = world.CreateObject("XMLReader");
    world.DontDestroyOnLoad(readerObject);
    XMLReader& reader = readerObject.AddComponent<XMLReader>();
    reader.downloads = services.downloads;
    if (services.remote) reader.packageIdentifier = services.remote->packageIdentifier;
}

// Wires the controller in two steps: the push client and the clock first, which need no content,
// then the texts, rewards, timing and ids copied from the notification content.
void BuildNotificationController(World& world, const SceneServices& services) {
    NotificationController& notifications =
        world.CreateObject("NotificationController").AddComponent<NotificationController>();
    notifications.pushClient = services.push;
    notifications.deviceClock = services.deviceClock;
    // The early return leaves a controller that exists and has its client and clock, but whose
    // content fields are still at their defaults. The null test must stay ahead of the dereference
    // below.
    if (!services.notifications) {
        engine::Log::Error("boot scene: no notification content; no come-back notification is posted");
        return;
    }
    const NotificationContent& content = *services.notifications;
    notifications.LocalNotifications = content.texts;
    notifications.RewardTypeList = content.rewards;
    notifications.RewardCoins = content.coins;
    notifications.duration = content.duration;
    notifications.builtInAppIds = content.appIds;
}

void BuildPlayServices(World& world, const SceneServices& services) {
    PlayServicesController& controller =
        world.CreateObject("PlayServicesController").AddComponent<PlayServicesController>();
    controller.client = services.games;
    // As with the notifications, the client is already set at this point, so missing content costs
    // only the ids and the achievement levels.
    if (!services.gameServices) {
        engine::Log::Error("boot scene: no game services content; no score or achievement is reported");
        return;
    }
    controller.ids = services.gameServices->ids;
    controller.UnlockAchievementsInLvls = services.gameServices->achievementLevels;
}

void BuildCoinsAddedPopUp(World& world) {
    GameObject& root = SurvivingCanvas(world, "CoinsAddedPopUp", kPopupOrder, true);
    CoinsAddedPopUp& popup = root.AddComponent<CoinsAddedPopUp>();
    GameObject& panel = uibuild::Picture(world, root, "PopUp", {0, 0}, {640, 420}, "panel").gameObject();
    popup.PopUp = &panel;
    popup.Desc = &uibuild::Label(world, panel, "Desc", {0, 120}, {500, 60}, "", 34);
    popup.RewardDesc = &uibuild::Label(world, panel, "RewardDesc", {0, 40}, {580, 60}, "", 30);
    uibuild::Press(world, panel, "WatchVideo", {0, -100}, {420, 90}, "button",
                   "WATCH VIDEO +" + std::to_string(kAnotherVideoCoins),
                   [&popup] { popup.WatchVideoClick(); });
    popup.CloseBtn = &uibuild::Press(world, panel, "Close", {285, 175}, {50, 50}, "btn-close", "X", [&popup] {
                          popup.Close();
                      }).gameObject();
}

void BuildWelcomeGiftPage(World& world) {
    GameObject& root = SurvivingCanvas(world, "WelcomeGiftPage", kPopupOrder, false);
    WelcomeGiftPage& page = root.AddComponent<WelcomeGiftPage>();
    // The gift opens before the menu ever has: its backdrop stands in for it, dimmed as a popup's page.
    uibuild::Picture(world, root, "Backdrop", {0, 0}, uibuild::kFullScreen, "menu-background");
    uibuild::Picture(world, root, "Dim", {0, 0}, uibuild::kFullScreen, "", kDim);
    GameObject& panel = uibuild::Picture(world, root, "PopUp", {0, 0}, {680, 460}, "panel").gameObject();
    page.PopUp = &panel;
    uibuild::Label(world, panel, "Title", {0, 160}, {620, 70}, "WELCOME, COMMANDO!", 40);
    page.Desc = &uibuild::Label(world, panel, "Desc", {0, 40}, {620, 120},
                                "Here is a gift of " + std::to_string(kWelcomeGiftCoins) +
                                    " coins to arm yourself for the first mission.");
    page.ClaimBtn = &uibuild::Press(world, panel, "Claim", {0, -150}, {320, 90}, "btn-play", "CLAIM",
                                    [&page] { page.claimBtnClick(); });
}

void BuildMenuAdPage(World& world) {
    GameObject& root = SurvivingCanvas(world, "MenuAdPage", kMenuAdOrder, true);
    MenuAdPage& page = root.AddComponent<MenuAdPage>();
    // The picture fades in from nothing when the page shows.
    page.MenuAdImg = &uibuild::Picture(world, root, "MenuAdImg", {0, 0}, {900, 520}, "", Color{1, 1, 1, 0});
    page.MenuAdImg->gameObject().AddComponent<engine::Button>().AddListener([&page] { page.MenuAdClick(); });
    // A sibling of the picture, not a child, so that the picture's fade leaves it to its own grow-in.
    page.CloseBtn = &uibuild::Press(world, root, "Close", {410, 220}, {60, 60}, "btn-close", "X", [&page] {
                         page.Close();
                     }).gameObject();
}

// Built without a dimmed backdrop, so the page it sits on stays visible around it.
void BuildLCMoreGames(World& world) {
    GameObject& root = SurvivingCanvas(world, "LCMoreGames", kStripOrder, false);
    LCMoreGames& strip = root.AddComponent<LCMoreGames>();
    // Right of the results panel, clear of the button row and the service buttons above.
    uibuild::Label(world, root, "Title", {510, 150}, {240, 40}, "MORE GAMES", 24);
    // One place on the strip: each opening shows one entry, so they all sit where it is.
    for (int i = 0; i < kMoreGamesEntries; ++i) {
        // Object names count from 1 and the index handed to MGBtnClick from 0: "Game1" reports 0
        // and "Game10" reports 9. `i` is captured by value, so each button keeps its own number
        // after the loop has moved on.
        engine::Button& entry = uibuild::Press(world, root, "Game" + std::to_string(i + 1), {510, 40},
                                               {240, 140}, "", "", [&strip, i] { strip.MGBtnClick(i); });
        // Pushed in loop order, which makes MGList[i] the button that reports i; adding entries in
        // another order would break that match.
        strip.MGList.push_back(&entry.gameObject());
    }
}

}  // namespace

void BuildBootScene(World& world, const SceneServices& services, const WeaponContent& weapons) {
    // A second boot scene would bring a second set of the kit's singletons.
    if (AdManager::instance) {
        // Returns before anything is created, so the objects already alive keep their state and
        // their pointers to one another.
        engine::Log::Error("boot scene: the kit's objects are already alive; nothing built");
        return;
    }
    GameObject& loading = BuildLoading(world);
    BuildManagers(world, services, weapons, loading);
    // The music and the sound list outlive every scene from here on.
    BuildAudioRig(world);
    // Its one-second switch lands after the start-up's keys and before the menu's.
    GameObject& fullScreen = world.CreateObject("FullScreenController");
    world.DontDestroyOnLoad(fullScreen);
    fullScreen.AddComponent<FullScreenController>();
    BuildInAppController(world, services);
    BuildNotificationController(world, services);
    BuildPlayServices(world, services);
    BuildCoinsAddedPopUp(world);
    BuildWelcomeGiftPage(world);
    BuildMenuAdPage(world);
    BuildPurchasePages(world, services);
    // kPopupOrder is private to this source, so it is passed along to put these pages level with
    // the other popups.
    BuildRateSharePages(world, kPopupOrder);
    BuildLCMoreGames(world);
}
