/*
 * Builds the main menu's objects and ties them to the components that run them: Menu, Settings,
 * Store, the social buttons and the exit prompt. The Menu component comes first, because the
 * builders store objects in its fields and many buttons call back into it through captured
 * references. Build order also decides what lies over what on the shared canvas, so the panels
 * follow the buttons they cover. The store and story panels end up hidden, while the settings
 * panel is left open.
 */
#include "scenes/MenuScene.h"

#include <string>

#include "frontend/ExitPopUp.h"
#include "frontend/Menu.h"
#include "frontend/Settings.h"
#include "frontend/Store.h"
#include "scenes/PurchasePages.h"
#include "scenes/UiBuild.h"
#include "store/FBLikeHandler.h"
#include "store/FBShareHandler.h"
#include "store/InstagramFollowHandler.h"
#include "store/SocialBtnsController.h"
#include "store/TwitterFollowHandler.h"
#include "store/YoutubeSubscribeHandler.h"

namespace {

using namespace uibuild;

constexpr int kExitPromptOrder = 10;  // over every panel of the menu

// The rest of the story, after the opening the menu holds.
constexpr const char* kStorySecondPage =
    "Twenty missions stand between the invaders and the end of our world.\n"
    "Strike their bases one by one and leave no alien standing.\n"
    "Where a nuclear cell waits, charge it, hold your ground, and carry it out.\n"
    "Spend the coins you earn on better guns. Good luck, Commando.";

// A full-screen dimmer holding one board in its centre.
GameObject& Panel(World& world, GameObject& parent, const char* name, const char* boardName,
                  GameObject*& board, Vec2 boardSize, const char* title) {
    // The dimmer is what gets returned and shown or hidden as a whole; the board is its child and
    // goes out through the `board` reference.
    GameObject& panel = Picture(world, parent, name, {0, 0}, kFullScreen, "", kDim).gameObject();
    // Callers pass a field of Menu as `board`, so that field is set by the time Panel returns, and
    // they read it straight away to place their own contents.
    board = &Picture(world, panel, boardName, {0, 0}, boardSize, "panel", kBoard).gameObject();
    // The title's centre lies 45 units below the board's top edge: on a board 560 high that is y =
    // 280 - 45 = 235.
    Label(world, *board, "Title", {0, boardSize.y / 2 - 45}, {400, 60}, title, 40);
    return panel;
}

// The player's coins above the way to spend them, with a purchase's "+N COINS" under them.
void BuildCoinCounter(World& world, GameObject& canvas) {
    ::BuildCoinCounter(world, canvas, "Coins", {470, 130}, {240, 56}, canvas, "CoinsGain", {470, 80});
}

// Groups the buttons by the part of the screen they stand in and keeps the address of each
// button's object. A braced list is evaluated from left to right, so the buttons are also created
// in the order written.
void BuildButtons(World& world, GameObject& canvas, Menu& menu) {
    menu.ButtonsRight = {
        &Press(world, canvas, "Play", {470, -40}, {300, 110}, "btn-play", "PLAY",
               [&menu] { menu.GotoWeaponSel(); })
             .gameObject(),
        &Press(world, canvas, "Store", {470, -180}, {300, 90}, "btn-store", "STORE",
               [&menu] { menu.ShowStore(); })
             .gameObject(),
    };
    menu.ButttonsTop = {
        &Press(world, canvas, "Settings", {-580, 300}, {90, 90}, "btn-settings", "",
               [&menu] { menu.ShowSettings(); })
             .gameObject(),
        &Press(world, canvas, "Story", {-470, 300}, {90, 90}, "btn-story", "", [&menu] { menu.ShowStory(); })
             .gameObject(),
    };
    menu.ButtonsBottom = {
        &Press(world, canvas, "Leaderboard", {-580, -290}, {90, 90}, "btn-leaderboard", "",
               [&menu] { menu.ShowLeadeBoard(); })
             .gameObject(),
        &Press(world, canvas, "Achievements", {-470, -290}, {90, 90}, "btn-achievements", "",
               [&menu] { menu.ShowAchievements(); })
             .gameObject(),
        &Press(world, canvas, "MoreGames", {-360, -290}, {90, 90}, "btn-moregames", "",
               [&menu] { menu.mGames(); })
             .gameObject(),
    };
}

// Built open: the menu hides it when it opens, after the panel has woken and
// set its sound buttons.
void BuildSettings(World& world, GameObject& canvas, Menu& menu) {
    GameObject& panel =
        Panel(world, canvas, "SettingsPannel", "SettingsBoard", menu.SettingsBoard, {520, 560}, "SETTINGS");
    menu.SettingsPannel = &panel;
    Settings& settings = panel.AddComponent<Settings>();
    // Set by the Panel call above, so it cannot be read any earlier.
    GameObject& board = *menu.SettingsBoard;
    settings.soundOnBtn =
        &Press(world, board, "SoundOn", {0, 166}, {280, 66}, "btn-sound-on", "SOUND: ON", [&settings] {
             settings.ToggleSound();
         }).gameObject();
    // Takes the same place and calls the same toggle as the button before it, so just one of the
    // two may be active at a time.
    settings.soundOffBtn =
        &Press(world, board, "SoundOff", {0, 166}, {280, 66}, "btn-sound-off", "SOUND: OFF", [&settings] {
             settings.ToggleSound();
         }).gameObject();
    // Starts the pair with the "on" button showing.
    settings.soundOffBtn->SetActive(false);
    // A row for each choice: its button's label says what it is set to.
    auto choice = [&](const char* name, float y, const char* caption, void (Settings::*change)()) {
        // `change` is captured by value because it is a parameter and gone once `choice` returns,
        // while `settings` refers to the component itself. The caption's text is returned so that
        // Settings can hold on to it and reword the row.
        engine::Text* text = Press(world, board, name, {0, y}, {360, 40}, "button", caption,
                                   [&settings, change] { (settings.*change)(); })
                                 .gameObject()
                                 .Find("Text")
                                 ->GetComponent<engine::Text>();
        text->fontSize = 26;
        return text;
    };
    // The music's and the effects' volumes under the switch.
    settings.musicVolumeText = choice("MusicVolume", 112, "MUSIC: 100%", &Settings::ChangeMusicVolume);
    settings.effectsVolumeText = choice("EffectsVolume", 69, "EFFECTS: 100%", &Settings::ChangeEffectsVolume);
    // The mouse's look in a mission, for players at a desktop.
    settings.lookSpeedText = choice("LookSpeed", 26, "LOOK SPEED: 100%", &Settings::ChangeLookSpeed);
    settings.invertLookText = choice("InvertLook", -17, "INVERT LOOK: OFF", &Settings::ToggleInvertLook);
    settings.fpsCounterText = choice("FpsCounter", -60, "FPS COUNTER: ON", &Settings::ToggleFpsCounter);
    // The rows step down by 43 units, 3 more than their height: 112, 69, 26, -17, -60, -103. This
    // last one ends at -123, just above the follow row, whose marks begin at -130, so another row
    // would not fit without moving something.
    settings.graphicsText = choice("Graphics", -103, "GRAPHICS: HIGH", &Settings::ChangeGraphics);
    Press(world, board, "Close", {0, -235}, {200, 60}, "button", "CLOSE", [&settings] { settings.Close(); });
}

// Unlike the story, this panel has its own component, and its close button goes to Store instead
// of Menu.
void BuildStore(World& world, GameObject& canvas, Menu& menu) {
    GameObject& panel =
        Panel(world, canvas, "StorePanel", "StoreBoard", menu.StoreBoard, kCoinStoreBoard, "COIN STORE");
    menu.StorePanel = &panel;
    Store& store = panel.AddComponent<Store>();
    BuildCoinStore(world, *menu.StoreBoard, [&store] { store.Close(); });
    // Comes last, once the panel's component and contents are in place.
    panel.SetActive(false);
}

void BuildStory(World& world, GameObject& canvas, Menu& menu) {
    GameObject& panel =
        Panel(world, canvas, "StoryPannel", "StoryBoard", menu.StoryBoard, {1000, 520}, "THE MISSION");
    menu.StoryPannel = &panel;
    GameObject& board = *menu.StoryBoard;
    // The first page's text is read from the Menu component while building, so the menu must
    // already hold it.
    menu.StoryTexts[0] =
        &Label(world, board, "Page1", {0, 0}, {920, 340}, menu.StoryTextMessge, 26).gameObject();
    menu.StoryTexts[1] = &Label(world, board, "Page2", {0, 0}, {920, 340}, kStorySecondPage, 26).gameObject();
    // Both pages occupy the same rectangle, so the second has to start hidden.
    menu.StoryTexts[1]->SetActive(false);
    Press(world, board, "Next", {380, -210}, {180, 60}, "button", "NEXT", [&menu] { menu.StoryNext(); });
    Press(world, board, "Close", {-380, -210}, {180, 60}, "button", "CLOSE", [&menu] { menu.HideStory(); });
    panel.SetActive(false);
}

// Every network's page pays the same: none is worth more to us than another.
constexpr int kFollowCoins = 100;

// The bar offers one network at a time, each in the same place, with its reward beside it.
void BuildSocialBar(World& world, GameObject& canvas) {
    GameObject& bar = uibuild::Node(world, canvas, "SocialBtns", {470, 290}, {300, 90});
    // The component sits on the bar, and the `offer` lambda below fills in its fields by
    // reference, one set for each network.
    SocialBtnsController& social = bar.AddComponent<SocialBtnsController>();
    auto offer = [&](const char* name, const char* sprite, const char* caption, GameObject*& button,
                     engine::Text*& coins, int& reward, void (SocialBtnsController::*click)()) {
        // The member pointer `click` is copied into the action because it is a parameter that ends
        // with the call to `offer`.
        engine::Button& press = Press(world, bar, name, {0, 0}, {300, 90}, sprite, caption,
                                      [&social, click] { (social.*click)(); });
        button = &press.gameObject();
        // The label starts empty, and the component is given both it and the number of coins.
        coins = &Label(world, *button, "Coins", {110, -30}, {80, 30}, "", 22);
        reward = kFollowCoins;
    };
    // The fields and the handler in one call must all belong to the same network; mixing them up
    // would still compile, but would tie one network's button to another's label or reward.
    offer("Facebook", "btn-facebook", "LIKE US", social.FacebookBtn, social.FBCoinsTxt, social.FBRewardCoins,
          &SocialBtnsController::FacebookBtnClick);
    offer("Youtube", "btn-youtube", "SUBSCRIBE", social.YoutubeBtn, social.YoutubeCoinsTxt,
          social.YoutubeRewardCoins, &SocialBtnsController::YoutubeBtnClick);
    offer("Twitter", "btn-twitter", "FOLLOW US", social.TwitterBtn, social.TwitterCoinsTxt,
          social.TwitterRewardCoins, &SocialBtnsController::TwitterBtnClick);
    offer("Instagram", "btn-instagram", "FOLLOW US", social.InstagramBtn, social.InstagramCoinsTxt,
          social.InstagramRewardCoins, &SocialBtnsController::InstagramBtnClick);
}

// A row on the settings board that offers every network, every time, and a share: each
// network by its round mark, the share by its word.
template <class Handler>
void FollowButton(World& world, GameObject& board, const char* name, float x, Vec2 size, const char* sprite,
                  const char* caption) {
    // Press gets an empty action here, and the Handler is added to the same object. Any type used
    // as Handler must be a component with a RewardCoins field that takes an int.
    engine::Button& button = Press(world, board, name, {x, -160}, size, sprite, caption, {});
    button.gameObject().AddComponent<Handler>().RewardCoins = kFollowCoins;
}

void BuildFollowRow(World& world, GameObject& board) {
    // Marks stand 75 units apart, which leaves 15 between them. The last one ends at x = 55 and
    // the share button, 150 wide around 160, runs from 85 to 235, inside the board's right edge at
    // 260.
    constexpr Vec2 kMark{60, 60};
    FollowButton<FBLikeHandler>(world, board, "FBLike", -200, kMark, "round-facebook", "");
    FollowButton<YoutubeSubscribeHandler>(world, board, "YoutubeSubscribe", -125, kMark, "round-youtube", "");
    FollowButton<TwitterFollowHandler>(world, board, "TwitterFollow", -50, kMark, "round-twitter", "");
    FollowButton<InstagramFollowHandler>(world, board, "InstagramFollow", 25, kMark, "round-instagram", "");
    FollowButton<FBShareHandler>(world, board, "FBShare", 160, {150, 56}, "btn-share", "SHARE");
}

void BuildExitPrompt(World& world) {
    // A canvas of its own, so the prompt's place over the menu comes from its sorting order and
    // not from when it is built.
    GameObject& canvas = uibuild::Canvas(world, "ExitCanvas", kExitPromptOrder);
    // The component sits on the canvas and not on the dimmer, so hiding the dimmer leaves the
    // component's own object active.
    ExitPopUp& exit = canvas.AddComponent<ExitPopUp>();
    GameObject& prompt = Picture(world, canvas, "ExitInNoNet", {0, 0}, kFullScreen, "", kDim).gameObject();
    GameObject& box = Picture(world, prompt, "PopUp", {0, 0}, {560, 280}, "panel", kBoard).gameObject();
    Label(world, box, "Message", {0, 60}, {500, 100}, "Do you really want to quit?", 34);
    // The whole dimmer and the box inside it are handed over separately, so the component can
    // treat the two apart.
    exit.ExitInNoNet = &prompt;
    exit.PopUp = &box;
    exit.YesBtn = &Press(world, box, "Yes", {-120, -70}, {180, 70}, "button", "YES", [&exit] {
                       exit.YesClick();
                   }).gameObject();
    exit.NoBtn = &Press(world, box, "No", {120, -70}, {180, 70}, "button", "NO", [&exit] {
                      exit.NoClick();
                  }).gameObject();
}

}  // namespace

// The Menu component lives on an object of its own, outside the canvas that holds what it
// controls.
void BuildMenuScene(World& world) {
    Menu& menu = world.CreateObject("Menu").AddComponent<Menu>();
    GameObject& canvas = uibuild::Canvas(world, "Canvas");
    Picture(world, canvas, "Background", {0, 0}, kFullScreen, "menu-background");
    Label(world, canvas, "Title", {0, 230}, {620, 110}, "COMMANDO", 80);
    BuildButtons(world, canvas, menu);
    BuildCoinCounter(world, canvas);
    // Under the settings panel, which dims everything built before it.
    BuildSocialBar(world, canvas);
    BuildSettings(world, canvas, menu);
    // Has to follow BuildSettings, which sets the board pointer that is dereferenced here.
    BuildFollowRow(world, *menu.SettingsBoard);
    BuildStore(world, canvas, menu);
    BuildStory(world, canvas, menu);
    BuildExitPrompt(world);
}
