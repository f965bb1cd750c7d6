#pragma once

#include "platform/engine/Component.h"

namespace engine {
class GameObject;
}

// The screen after a lost mission. It pays nothing and changes no key; it
// reports the page to the ad manager and offers the mission again, the menu
// or the publisher's other games.
class LevelFailed : public engine::Component {
public:
    // ------------------------------------------------------------ fields, as the scene sets them
    engine::GameObject* ScoreBoard = nullptr;  // the result panel; grows in
    engine::GameObject* buttonsObj = nullptr;  // the row of buttons; rises in
    engine::GameObject* Title = nullptr;       // the "failed" title; grows in

    // ------------------------------------------------------------ button handlers
    void Retry();  // the same mission, in the scene the mission selection would open
    void Home();
    void mGames();  // the publisher's other games in the store

    // ------------------------------------------------------------ run once after opening
    void ShowAd();

protected:
    void Start() override;  // the screen opens

private:
    int level = 0;  // saved "SelectedLevel" when the screen opened
};
