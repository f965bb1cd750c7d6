/*
 * Builds the mission selection's objects and ties them to one LevelSelection component. Each
 * mission adds a button to the grid and an entry to each of the component's lists, so one index
 * means the same mission in all of them. Button presses come back to the component through lambdas
 * that hold a reference to it, so it must stay in place as long as the buttons can be pressed.
 */
#include "scenes/LevelSelectionScene.h"

#include <string>

#include "frontend/LevelSelection.h"
#include "platform/engine/GameObject.h"
#include "scenes/UiBuild.h"

namespace {

using namespace uibuild;

constexpr int kColumns = 5;
constexpr Vec2 kGridTopLeft{-560, 200};  // centre of the first button
// A button is 104 wide and high, which leaves a gap of 14 between neighbours.
constexpr float kPitch = 118;            // canvas units from one button to the next
constexpr Vec2 kButton{104, 104};
constexpr Color kLockedNote{0.42f, 0.09f, 0.06f, 0.95f};

}  // namespace

void BuildLevelSelectionScene(engine::World& world, const LevelContent& levels) {
    LevelSelection& screen = world.CreateObject("LevelSelection").AddComponent<LevelSelection>();
    // Set before the loop, which gives every button the first of these sprites to start with.
    screen.lvlButtonSprites = {"level-locked", "level-open", "level-current"};

    GameObject& canvas = uibuild::Canvas(world, "Canvas");
    Picture(world, canvas, "Background", {0, 0}, kFullScreen, "levels-background");
    Label(world, canvas, "Title", {0, 320}, {800, 70}, "SELECT MISSION", 48);

    GameObject& grid = uibuild::Node(world, canvas, "Missions", {0, 0}, kFullScreen);
    for (size_t i = 0; i < levels.missions.size(); ++i) {
        const int index = static_cast<int>(i);
        // Fills rows from the left and goes downwards: mission 8 has index 7, so column 2 and row
        // 1, which puts it at x = -560 + 236 = -324 and y = 200 - 118 = 82.
        const Vec2 at{kGridTopLeft.x + kPitch * static_cast<float>(index % kColumns),
                      kGridTopLeft.y - kPitch * static_cast<float>(index / kColumns)};
        // `index` is captured by value, so each button keeps its own mission. It counts from 0
        // while the name and the caption count from 1.
        engine::Button& button =
            Press(world, grid, "Mission" + std::to_string(i + 1), at, kButton, screen.lvlButtonSprites[0],
                  std::to_string(i + 1), [&screen, index] { screen.DisplayLevel(index); });
        screen.LevelButtons.push_back(button.gameObject().GetComponent<engine::Image>());
        // The glow lies on the tile's own edge, under its padlock.
        GameObject& frame =
            Picture(world, button.gameObject(), "Selected", {0, 0}, kButton, "level-selected").gameObject();
        frame.SetActive(false);
        screen.selectionFrames.push_back(&frame);
        // Shown by design; the screen lifts the overlays of the open missions.
        screen.locks.push_back(
            &Picture(world, button.gameObject(), "Lock", {30, -30}, {40, 40}, "lock").gameObject());
        screen.levelImages.push_back(levels.missions[i].picture);
        screen.levelsTexts.push_back(levels.missions[i].description);
    }

    GameObject& detail = Picture(world, canvas, "Detail", {330, 0}, {560, 540}, "panel", kBoard).gameObject();
    // Picture and texts start blank; the component gets pointers to them, while its lists hold
    // each mission's content.
    screen.levelImage = &Picture(world, detail, "Picture", {0, 120}, {500, 280}, "");
    screen.levelInfoText = &Label(world, detail, "Name", {0, -55}, {500, 50}, "", 36);
    screen.levelsText = &Label(world, detail, "Briefing", {0, -140}, {500, 100}, "", 22);
    GameObject& note =
        Picture(world, detail, "Locked", {0, -228}, {530, 66}, "panel", kLockedNote).gameObject();
    Picture(world, note, "Padlock", {-232, 0}, {44, 44}, "lock");
    screen.lockedText = &Label(world, note, "Text", {28, 0}, {460, 60}, "", 19);
    screen.lockedNote = &note;
    engine::Button& play = Press(world, canvas, "Play", {330, -310}, {260, 80}, "btn-play", "PLAY",
                                 [&screen] { screen.LoadLevel(0); });
    // The caption is found as the button's child named "Text", so that name has to match the one
    // Press creates.
    screen.playText = play.gameObject().Find("Text")->GetComponent<engine::Text>();
    Press(world, canvas, "Back", {-540, -310}, {160, 70}, "button", "BACK", [&screen] { screen.Back(); });
}
