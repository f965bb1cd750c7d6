#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// The mission screen: one button per mission with its number, faced by
// whether the mission is open, and a detail area with the picture,
// description and title of the mission pointed at. Play starts an open
// mission through the loading screen; on a locked one it offers the
// unlock-all-missions purchase instead. The unlock state is read once, when
// the screen opens. The mission pointed at is the one selection the tile's
// frame, the detail area and play all follow; a locked one says so, and what
// opens it.
class LevelSelection : public engine::Component {
public:
    // ------------------------------------------------------------ fields, as the scene sets them
    std::vector<engine::Image*> LevelButtons;          // entry n - 1 for mission n; the count of missions
    std::vector<engine::Text*> levelTexts;             // number label inside each button, found at opening
    int LevelsUnlocked = 0;                            // copy of "LevelsUnlocked" taken at opening
    std::array<std::string, 3> lvlButtonSprites;       // faces: locked, open, the highest open mission
    std::vector<engine::GameObject*> locks;            // lock overlay per mission, entry n - 1
    std::vector<std::string> levelImages;              // picture per mission, entry n - 1
    std::vector<std::string> levelsTexts;              // description per mission, entry n - 1
    engine::Image* levelImage = nullptr;               // picture of the mission pointed at
    engine::Text* levelsText = nullptr;                // its description
    engine::Text* levelInfoText = nullptr;             // "MISSION " and its number
    std::vector<engine::GameObject*> selectionFrames;  // frame per mission, shown on the one pointed at
    engine::GameObject* lockedNote = nullptr;          // shown while the mission pointed at is locked
    engine::Text* lockedText = nullptr;                // inside it: what opens that mission
    engine::Text* playText = nullptr;                  // play's caption: "PLAY", or "UNLOCK ALL" when locked

    // ------------------------------------------------------------ button handlers
    void DisplayLevel(int levelNum);  // 0-based; locked missions may be looked at too
    void LoadLevel(int level);        // the play button; starts the mission pointed at, not `level`
    void Back();

    // ------------------------------------------------------------ shared rule
    // The mission scene of mission n: "Theme1", "Theme2", "Theme3" in turn, and
    // "Theme3" for a number that is no mission.
    static std::string_view SceneOf(int level);

protected:
    void Start() override;  // the screen opens

private:
    void ShowPointed();  // the frame, the lock note and play's caption, for the mission pointed at

    int levelToLoad = 0;  // 0-based index of the mission pointed at
};
