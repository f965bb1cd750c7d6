#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The store's search for the publisher's games, opened by both result screens.
inline constexpr std::string_view kPublisherGamesLink = "market://search?q=pub:Halvek Games";

// The screen after a won mission. Opening it pays the mission's reward and
// bonus, makes sure the next mission is open, shows the mission's figures,
// opens the more-games strip beside it and reports the page to the ad
// manager; its buttons lead on to the weapon screen, the menu, the same
// mission again or the publisher's other games.
class LevelComplete : public engine::Component {
public:
    // ------------------------------------------------------------ fields, as the scene sets them
    std::vector<int> LevelReward;              // coins per mission, entry n - 1
    std::vector<int> LevelBonus;               // bonus coins per mission, entry n - 1
    engine::Text* LevelText = nullptr;         // the mission's number
    engine::Text* AlienCountText = nullptr;    // enemies killed
    engine::Text* headShotsText = nullptr;     // head shots
    engine::Text* RewardText = nullptr;        // the mission's reward
    engine::Text* BonusText = nullptr;         // the mission's bonus
    engine::Text* TotalRewardText = nullptr;   // reward + bonus, what was paid
    engine::GameObject* ScoreBoard = nullptr;  // the result panel; grows in
    engine::GameObject* buttonsObj = nullptr;  // the row of buttons; rises in
    engine::Text* notSavedText = nullptr;      // shown when the payment or the unlock could not be saved

    // ------------------------------------------------------------ button handlers
    void Next();  // the weapon screen, from where the player picks the next mission
    void Home();
    void Replay();  // the finished mission again
    void LoadLevel(int level);
    void mGames();  // the publisher's other games in the store

    // ------------------------------------------------------------ run once after opening
    void ShowAd();  // the page report, with the coin total the payment has raised

    // The mission scene a replay of mission n opens: "Theme1" up to 5, "Theme2" after.
    static std::string_view ReplaySceneOf(int level);

protected:
    void Start() override;      // the screen opens
    void OnDestroy() override;  // the screen goes, and the strip with it

private:
    int MissionFromSave() const;  // saved "SelectedLevel", or the nearest mission the arrays know
    void Unlock();
    void ShowFiguresAndPay();
    void SayWhatIsNotSaved();

    int selLevel = 0;  // the finished mission, 1-based
};
