/*
 * Signs the player in to the game services, opens their leaderboard and achievement screens, and
 * reports scores and achievements. OnEnable prepares the client once, and everything that needs an
 * account asks SignedIn first. A successful sign-in is remembered in the saved preferences, which
 * decides how CheckAutoSignIn goes about it next time.
 */
#include "store/PlayServicesController.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/games/GamesClient.h"
#include "progress/Keys.h"

namespace {

constexpr double kUnlocked = 100;  // achievement progress that unlocks it

const char* Flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// ---------------------------------------------------------------- set-up and lifetime

void PlayServicesController::Awake() {
    instance.Take(*this);
    world().DontDestroyOnLoad(gameObject());
}

void PlayServicesController::OnEnable() {
    // Enabling can happen repeatedly, but the client is set up once. The flag is raised before the
    // client test, so a missing client is reported once too.
    if (setUp_) return;
    setUp_ = true;
    AchievementIds = ids.achievements;
    if (!client) {
        engine::Log::Error("PlayServicesController: no game services client; nobody signs in");
        return;
    }
    client->Initialize({.debugLog = true});
    client->SetDefaultLeaderboardForUI(ids.leaderboard);
    engine::Log::Info(std::string("PlayServicesController: signed in ") + Flag(client->IsAuthenticated()));
}

void PlayServicesController::OnDestroy() {
    instance.Leave(*this);
}

bool PlayServicesController::SignedIn() const {
    return client && client->IsAuthenticated();
}

// ---------------------------------------------------------------- signing in

void PlayServicesController::CheckAutoSignIn() {
    // Makes one attempt while IsCheckedSignIn is unset, whatever its outcome. Until a sign-in has
    // succeeded, the saved flag is False and the player gets the ordinary sign-in; afterwards it
    // runs in the background.
    if (IsCheckedSignIn) return;
    if (progress::Get(world().prefs(), progress::IsGoogleAuthenticate) == progress::False) {
        SignIn();
    } else if (client) {
        engine::Log::Info("------------ Google Authenticating in background");
        client->Authenticate(true, Guard([this](bool success) { SignInCallback(success); }));
    }
    IsCheckedSignIn = true;
}

void PlayServicesController::SignIn() {
    if (!client) {
        engine::Log::Warning("PlayServicesController: no game services client to sign in with");
        return;
    }
    if (client->IsAuthenticated()) return;
    client->Authenticate(false, Guard([this](bool success) { SignInCallback(success); }));
}

void PlayServicesController::SignInCallback(bool success) {
    if (!success) {
        engine::Log::Info("PlayServicesController: sign-in failed");
        return;
    }
    engine::Log::Info(" Signed in!");
    // Written on success alone, so a failed attempt leaves the saved choice as it was.
    progress::Set(world().prefs(), progress::IsGoogleAuthenticate, progress::True);
}

// ---------------------------------------------------------------- the services' screens

void PlayServicesController::ShowLeaderBoards() {
    engine::Log::Info("ShowLeaderBoards called");
    if (SignedIn()) {
        client->ShowLeaderboardUI();
        return;
    }
    // Starts the sign-in but does not come back to the screen afterwards; the player has to ask
    // for it again.
    SignIn();
    engine::Log::Info("Cannot show leaderboard: not authenticated");
}

void PlayServicesController::ShowAchievements() {
    engine::Log::Info("ShowAchievements called");
    if (SignedIn()) {
        client->ShowAchievementsUI();
        return;
    }
    SignIn();
    engine::Log::Info("Cannot show Achievements, not logged in");
}

// ---------------------------------------------------------------- reports

void PlayServicesController::Check_UnlockAchievement(int LvlNo) {
    engine::Log::Info("Check_UnlockAchievement level " + std::to_string(LvlNo));
    // The position in the level list is also the position in AchievementIds. If the list held 5,
    // 10 and 20, level 10 would give index 1. A level listed twice uses its first position.
    const auto found = std::find(UnlockAchievementsInLvls.begin(), UnlockAchievementsInLvls.end(), LvlNo);
    if (found == UnlockAchievementsInLvls.end()) return;
    const auto index = static_cast<size_t>(found - UnlockAchievementsInLvls.begin());
    engine::Log::Info("Check_UnlockAchievement index " + std::to_string(index));
    // More listed levels than ids is a scene mistake; the extra levels unlock nothing.
    if (index >= AchievementIds.size()) {
        engine::Log::Error("PlayServicesController: level " + std::to_string(LvlNo) +
                           " is listed past the ten achievements");
        return;
    }
    // A report made while signed out is dropped, not kept for later.
    if (!SignedIn()) return;
    client->ReportProgress(AchievementIds[index], kUnlocked, [](bool success) {
        engine::Log::Info(std::string("Achievement unlocked ") + Flag(success));
    });
}

void PlayServicesController::SubmitScoreToLB(int score) {
    if (!SignedIn()) return;
    // The callback captures nothing, so it does not depend on this object still existing.
    client->ReportScore(static_cast<std::int64_t>(score), ids.leaderboard, [](bool success) {
        engine::Log::Info(std::string("Score submitted to LB ") + Flag(success));
    });
}
