/*
 * Holds the player's consent, best scores and achievements in memory and writes each change to the
 * store at once. The constructor loads everything, and later reads are answered from memory. One
 * store value lists the board ids and each board's score has its own key, so loading goes from the
 * list to the scores.
 */
#include "platform/services/games/GamesRecord.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/Log.h"

namespace games {

namespace {

constexpr std::string_view kConsentKey = "signed_in_before";
constexpr std::string_view kLeaderboardsKey = "leaderboards";
constexpr std::string_view kAchievementsKey = "achievements";

// Loading and Submit share this key; with another prefix, scores already saved would not be found.
std::string ScoreKey(std::string_view leaderboardId) {
    return "leaderboard." + std::string(leaderboardId);
}

// Ids never hold a line break, so the lists are one id a line.
std::vector<std::string> Lines(const std::string& text) {
    // Empty pieces are dropped, so the break that Joined puts after the last id adds no extra one:
    // "a\n\nb\n" gives a and b. A last line without a break still counts.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

}  // namespace

GamesRecord::GamesRecord(prefs::Store& store) : store_(store) {
    consented_ = store_.GetInt(kConsentKey, 0) == 1;
    for (const std::string& id : Lines(store_.GetString(kLeaderboardsKey))) {
        const std::string text = store_.GetString(ScoreKey(id));
        std::int64_t best = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), best);
        // The whole text must be a number: "12x" stops at the x and is refused, as are an empty
        // text and a value beyond 64 bits. The board is then left out, so the next score submitted
        // for it counts as its first.
        if (error != std::errc() || end != text.data() + text.size()) {
            engine::Log::Error("games: the saved best score of leaderboard " + id + " is unreadable (\"" +
                               text + "\"); it counts as none");
            continue;
        }
        scores_.push_back({id, best});
    }
    unlocked_ = Lines(store_.GetString(kAchievementsKey));
}

void GamesRecord::Consent() {
    if (consented_) return;
    consented_ = true;
    store_.SetInt(kConsentKey, 1);
}

std::vector<std::string> GamesRecord::leaderboards() const {
    std::vector<std::string> ids;
    for (const Score& score : scores_)
        ids.push_back(score.leaderboardId);
    return ids;
}

std::optional<std::int64_t> GamesRecord::Best(std::string_view leaderboardId) const {
    for (const Score& score : scores_) {
        if (score.leaderboardId == leaderboardId) return score.best;
    }
    return std::nullopt;
}

bool GamesRecord::Submit(std::string_view leaderboardId, std::int64_t score) {
    auto it = std::find_if(scores_.begin(), scores_.end(),
                           [&](const Score& s) { return s.leaderboardId == leaderboardId; });
    // An equal score is no new best. A board without an entry takes any first score, even zero or
    // a negative one.
    if (it != scores_.end() && it->best >= score) return false;
    // The score first, then the list that leads to it: a crash between them
    // leaves a score nobody lists, never a listed board without a score.
    store_.SetString(ScoreKey(leaderboardId), std::to_string(score));
    if (it != scores_.end()) {
        it->best = score;
        return true;
    }
    // Has to come before the list is written, because leaderboards() reads the ids from scores_. A
    // known board returns earlier, as its id is already listed.
    scores_.push_back({std::string(leaderboardId), score});
    store_.SetString(kLeaderboardsKey, Joined(leaderboards()));
    return true;
}

bool GamesRecord::Unlocked(std::string_view achievementId) const {
    return std::find(unlocked_.begin(), unlocked_.end(), achievementId) != unlocked_.end();
}

bool GamesRecord::Unlock(std::string_view achievementId) {
    if (Unlocked(achievementId)) return false;
    unlocked_.emplace_back(achievementId);
    store_.SetString(kAchievementsKey, Joined(unlocked_));
    return true;
}

}  // namespace games
