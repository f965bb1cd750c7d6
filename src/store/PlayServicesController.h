#pragma once

#include <array>
#include <string>
#include <vector>

#include "controllers/Registry.h"
#include "platform/engine/Component.h"

namespace games {
class GamesClient;
}

// The game's identifiers on the game services console: one leaderboard for
// the coin total and ten achievements, each in the console's 18-character form.
struct PlayServicesIds {
    std::string leaderboard;
    std::array<std::string, 10> achievements;
};

// Signs the player in to the game services (interactively until a sign-in
// has once succeeded, silently after), puts the coin total on the leaderboard
// after each completed level, unlocks the achievement of a listed level and
// opens the services' own screens. AdManager is its only caller. It lives in
// the boot scene and survives every scene change; reached through `instance`.
//
// Nothing is queued while the player is signed out: a report made then is
// lost, and the next completion reports again.
class PlayServicesController : public engine::Component, public controllers::GameServices {
public:
    // The boot scene's controller, null before it wakes and after it is gone.
    static inline controllers::Instance<PlayServicesController, controllers::GameServices> instance{
        controllers::gameServices};

    // ------------------------------------------------------------ fields
    std::vector<int>
        UnlockAchievementsInLvls;  // levels whose completion unlocks the achievement at the same place
    std::array<std::string, 10> AchievementIds;  // filled from `ids` at the first activation
    bool IsCheckedSignIn = false;                // the automatic sign-in was tried in this run

    // ------------------------------------------------------------ set by the scene
    games::GamesClient* client = nullptr;  // null: every call is logged and does nothing
    PlayServicesIds ids;                   // configuration

    // ------------------------------------------------------------ signing in
    void CheckAutoSignIn() override;  // once per run, from the menu's page report
    void SignIn();                    // interactive, unless the player is signed in already
    void SignInCallback(bool success);

    // ------------------------------------------------------------ the services' screens
    void ShowLeaderBoards() override;  // or, signed out, a sign-in
    void ShowAchievements() override;

    // ------------------------------------------------------------ reports
    void Check_UnlockAchievement(int LvlNo) override;
    void SubmitScoreToLB(int score) override;

protected:
    void Awake() override;
    void OnEnable() override;  // the first activation sets the client up
    void OnDestroy() override;

private:
    bool SignedIn() const;

    bool setUp_ = false;
};
