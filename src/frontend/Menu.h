#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

// Entries of the audio manager's sound list that the menu and its panels play.
inline constexpr int kMenuOpenSound = 2;   // a panel or a story page opens
inline constexpr int kMenuCloseSound = 3;  // a panel closes

// The main menu, the hub the player comes back to between missions. Opening it
// reports the page to the ad manager, lets game time run again (a mission left
// from its pause panel had stopped it) and flies the three button groups in.
// Its buttons open the settings, store and story panels, start the way to a
// mission and hand leaderboards, achievements and more games to the ad manager.
class Menu : public engine::Component {
public:
    // ------------------------------------------------------------ fields, as the scene sets them
    engine::GameObject* SettingsPannel = nullptr;     // settings panel; hidden whenever the menu opens
    engine::GameObject* SettingsBoard = nullptr;      // its board, the part that grows in
    engine::GameObject* StorePanel = nullptr;         // coin store panel
    engine::GameObject* StoreBoard = nullptr;         // its board
    engine::GameObject* StoryPannel = nullptr;        // story panel
    engine::GameObject* StoryBoard = nullptr;         // its board
    std::array<engine::GameObject*, 2> StoryTexts{};  // the two story pages, first shown by design
    std::vector<engine::GameObject*> ButtonsRight;    // fly in from 800 below, all at once
    std::vector<engine::GameObject*> ButttonsTop;     // fly in from 500 above, one after another
    std::vector<engine::GameObject*> ButtonsBottom;   // fly in from 500 below, one after another
    // The story's opening; the scene writes it on the first page.
    std::string StoryTextMessge =
        "Welcome Commando...\n"
        "Aliens have invaded some lands \n"
        "and working on some Nuclear Technologies which can destroy whole earth.\n"
        "Your job is to clear all those alien bases and bring those nuclear cells "
        "which can power up whole world.";

    // ------------------------------------------------------------ button handlers
    void GotoWeaponSel();  // the weapon screen, on the way to a mission
    void ShowSettings();
    void ShowStore();
    void ShowStory();  // reopens on the page where the player left it
    void HideStory();
    void StoryNext();  // the second page, or closes the story from there
    void ShowAchievements();
    void ShowLeadeBoard();
    void mGames();  // the more-games page

    // ------------------------------------------------------------ run once after opening
    void TweenInMenu();

protected:
    void Start() override;  // the menu opens
};
