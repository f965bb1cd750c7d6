#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/Store.h"

namespace games {

// What the game services remember of this player, in the service's own
// store: whether they ever agreed to sign in, their best score on each
// leaderboard and the achievements they unlocked. The store cannot list its
// keys, so the record keeps the lists of ids itself.
class GamesRecord {
public:
    explicit GamesRecord(prefs::Store& store);  // broken entries are logged and read as absent

    bool consented() const { return consented_; }  // the player accepted a sign-in once
    void Consent();

    std::vector<std::string> leaderboards() const;  // those with a score, in the order of their first
    std::optional<std::int64_t> Best(std::string_view leaderboardId) const;
    // True when the score beat the best one, which it then replaces.
    bool Submit(std::string_view leaderboardId, std::int64_t score);

    const std::vector<std::string>& unlocked() const { return unlocked_; }  // in the order they were unlocked
    bool Unlocked(std::string_view achievementId) const;
    // True when the achievement was locked until now.
    bool Unlock(std::string_view achievementId);

private:
    struct Score {
        std::string leaderboardId;
        std::int64_t best;
    };

    prefs::Store& store_;
    bool consented_ = false;
    std::vector<Score> scores_;
    std::vector<std::string> unlocked_;
};

}  // namespace games
