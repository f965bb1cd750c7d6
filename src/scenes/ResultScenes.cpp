/*
 * Builds the two screens that end a mission, won and lost. Each puts its screen component on an
 * object of its own, then lays out a canvas with a background, a board and a row of buttons whose
 * actions call that component. The builders write no results: the figures start at "0", and the
 * component gets pointers to their labels. Screen and ButtonRow are common to both; the figures,
 * the service buttons and the notice about an unsaved payment belong to the won mission.
 */
#include "scenes/ResultScenes.h"

#include <functional>
#include <initializer_list>
#include <string>

#include "frontend/ButtonSound.h"
#include "frontend/LevelComplete.h"
#include "frontend/LevelFailed.h"
#include "scenes/AudioRig.h"
#include "scenes/UiBuild.h"
#include "store/RateBtnHandler.h"
#include "store/ShowAchHandler.h"
#include "store/ShowLBHandler.h"

namespace {

using namespace uibuild;

constexpr Vec2 kButtonSize{200, 90};
constexpr float kButtonRowY = -285;
// From centre to centre: 200-wide buttons leave a gap of 30, and a 250-wide one beside a 200-wide
// one leaves 5.
constexpr float kButtonSpacing = 230;

GameObject& Screen(World& world, const char* background) {
    GameObject& canvas = uibuild::Canvas(world, "Canvas");
    uibuild::Picture(world, canvas, "Background", {0, 0}, kFullScreen, background);
    return canvas;
}

// The row of buttons, centred at the bottom of the screen, each sounding when pressed.
struct RowButton {
    const char* name;
    const char* sprite;
    const char* caption;
    int sound;
    std::function<void()> onClick;
    // Last and with defaults, so that an entry can stop after its action.
    Vec2 size = kButtonSize;
    int fontSize = 28;
};

// Wider, and in smaller type, so that the caption fits beside the button's mark.
constexpr Vec2 kMoreGamesSize{250, 90};
constexpr int kMoreGamesType = 22;

GameObject& ButtonRow(World& world, GameObject& canvas, std::initializer_list<RowButton> buttons) {
    const float width = kButtonSpacing * static_cast<float>(buttons.size());
    GameObject& row = uibuild::Node(world, canvas, "Buttons", {0, kButtonRowY}, {width, kButtonSize.y});
    // Centres the row: four buttons start at -345 and end at 345, three at -230 and 230. At least
    // one is needed, as `size() - 1` is unsigned.
    float x = -kButtonSpacing * static_cast<float>(buttons.size() - 1) / 2;
    for (const RowButton& b : buttons) {
        engine::Button& button =
            uibuild::Press(world, row, b.name, {x, 0}, b.size, b.sprite, b.caption, b.onClick);
        // Press is given no type size, so it is set afterwards on the caption, a child found by
        // the name "Text".
        button.gameObject().Find("Text")->GetComponent<engine::Text>()->fontSize = b.fontSize;
        button.gameObject().AddComponent<ButtonSound>().sound = b.sound;
        x += kButtonSpacing;
    }
    return row;
}

// One line of the result panel: its caption on the left, the figure on the right.
engine::Text* Figure(World& world, GameObject& board, const char* name, const char* caption, float y) {
    // Caption and figure share a height without overlapping: the caption's box spans x -310 to 50,
    // the figure's 90 to 310.
    uibuild::Label(world, board, std::string(name) + "Caption", {-130, y}, {360, 48}, caption, 30).alignment =
        engine::Text::Align::Left;
    engine::Text& value = uibuild::Label(world, board, name, {200, y}, {220, 48}, "0", 30);
    value.alignment = engine::Text::Align::Right;
    return &value;
}

// A won mission is where a player is most glad to rate the game and to look at the leaderboard.
void BuildServiceButtons(World& world, GameObject& canvas) {
    // Gives the button no action and returns its object, to which each call below adds a handler
    // component.
    auto icon = [&](const char* name, float x, const char* sprite) -> GameObject& {
        return uibuild::Press(world, canvas, name, {x, 290}, {90, 90}, sprite, "", {}).gameObject();
    };
    // Right of the score board, within the canvas.
    icon("Rate", 592, "btn-rate").AddComponent<RateBtnHandler>();
    // Steps of 98 leave 8 between the 90-wide icons; the leftmost begins at 351, just past the
    // board's edge at 350.
    icon("Leaderboard", 494, "btn-leaderboard").AddComponent<ShowLBHandler>();
    icon("Achievements", 396, "btn-achievements").AddComponent<ShowAchHandler>();
}

}  // namespace

void BuildLevelCompleteScene(World& world, const RewardContent& rewards) {
    // The object is separate from the canvas; the buttons' actions hold a reference to the
    // component, so it must live as long as they do.
    LevelComplete& screen = world.CreateObject("LevelComplete").AddComponent<LevelComplete>();
    screen.LevelReward = rewards.reward;
    screen.LevelBonus = rewards.bonus;

    GameObject& canvas = Screen(world, "results-background");
    GameObject& board =
        uibuild::Picture(world, canvas, "ScoreBoard", {0, 60}, {700, 480}, "panel", kBoard).gameObject();
    screen.ScoreBoard = &board;
    uibuild::Label(world, board, "Title", {0, 190}, {660, 70}, "MISSION COMPLETE", 48);
    screen.LevelText = Figure(world, board, "LevelText", "MISSION", 110);
    screen.AlienCountText = Figure(world, board, "AlienCountText", "ALIENS KILLED", 55);
    screen.headShotsText = Figure(world, board, "headShotsText", "HEAD SHOTS", 0);
    screen.RewardText = Figure(world, board, "RewardText", "REWARD", -70);
    screen.BonusText = Figure(world, board, "BonusText", "BONUS", -125);
    screen.TotalRewardText = Figure(world, board, "TotalRewardText", "TOTAL COINS", -190);
    // Between the panel and the buttons; shown only while the disk refuses the payment.
    engine::Text& notSaved = uibuild::Label(world, canvas, "NotSaved", {0, -210}, {1000, 40}, "", 24);
    notSaved.color = engine::Color{1.0f, 0.8f, 0.3f, 1.0f};
    // Its box reaches from -190 down to -230, between the board's lower edge at -180 and the
    // buttons' upper edge at -240.
    notSaved.gameObject().SetActive(false);
    screen.notSavedText = &notSaved;
    BuildServiceButtons(world, canvas);

    // Keeps the row's parent, so the screen can reach all four buttons through one object.
    screen.buttonsObj =
        &ButtonRow(world, canvas,
                   {
                       {"Home", "btn-home", "HOME", kClickSound, [&screen] { screen.Home(); }},
                       {"Replay", "btn-replay", "REPLAY", kSelectSound, [&screen] { screen.Replay(); }},
                       {"Next", "btn-next", "NEXT", kSelectSound, [&screen] { screen.Next(); }},
                       {"MoreGames", "btn-moregames-row", "MORE GAMES", kClickSound,
                        [&screen] { screen.mGames(); }, kMoreGamesSize, kMoreGamesType},
                   });
}

void BuildLevelFailedScene(World& world) {
    LevelFailed& screen = world.CreateObject("LevelFailed").AddComponent<LevelFailed>();

    GameObject& canvas = Screen(world, "results-background");
    // The title hangs on the canvas, outside the board, so the screen can handle the two apart.
    screen.Title =
        &uibuild::Label(world, canvas, "Title", {0, 250}, {800, 100}, "MISSION FAILED", 64).gameObject();
    GameObject& board =
        uibuild::Picture(world, canvas, "ScoreBoard", {0, 20}, {700, 300}, "panel", kBoard).gameObject();
    screen.ScoreBoard = &board;
    uibuild::Label(world, board, "Message", {0, 20}, {640, 200},
                   "The aliens held their base this time.\nRegroup and go in again, Commando.", 30);

    screen.buttonsObj =
        &ButtonRow(world, canvas,
                   {
                       {"Home", "btn-home", "HOME", kClickSound, [&screen] { screen.Home(); }},
                       {"Retry", "btn-retry", "RETRY", kSelectSound, [&screen] { screen.Retry(); }},
                       {"MoreGames", "btn-moregames-row", "MORE GAMES", kClickSound,
                        [&screen] { screen.mGames(); }, kMoreGamesSize, kMoreGamesType},
                   });
}
