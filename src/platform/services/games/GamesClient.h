#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace games {

struct ClientConfiguration {
    bool debugLog = false;  // the client logs every call it gets
};

// The game services client as the game reaches it: the player signs in,
// scores go to leaderboards, achievements are unlocked, and the service's own
// screens show them. Results come on the main thread from the service's tick,
// never from inside the call. A result handler belongs to the caller: it runs
// even when the caller is gone, so guard it.
class GamesClient {
public:
    virtual ~GamesClient() = default;

    // Set-up. Until Initialize every call fails.
    virtual void Initialize(const ClientConfiguration& configuration) = 0;
    virtual void SetDefaultLeaderboardForUI(std::string_view leaderboardId) = 0;

    // The player. A silent sign-in never asks; an interactive one may.
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(bool silent, std::function<void(bool success)> callback) = 0;

    // The service's screens; they need a signed-in player.
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;

    // Reports; they need a signed-in player. Progress is 0..100; 100 unlocks.
    virtual void ReportProgress(std::string_view achievementId, double progress,
                                std::function<void(bool success)> callback) = 0;
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId,
                             std::function<void(bool success)> callback) = 0;
};

}  // namespace games
