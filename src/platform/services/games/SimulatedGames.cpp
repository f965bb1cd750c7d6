/*
 * Plays the game services locally: Refusal checks each request, the record keeps accepted results,
 * and dialogs serve as the service's screens. Outcomes of sign-ins and reports pass through Finish
 * into queue_ and reach the caller at the next Tick, not inside the call. A sign-in takes effect
 * there too, so calls that need a player are still refused until that Tick. Sign-ins that need the
 * player's answer wait in waiting_ until AnswerPrompt settles them together.
 */
#include "platform/services/games/SimulatedGames.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace games {

namespace {

constexpr size_t kIdLength = 18;

// Checks the form only. There is no list of existing boards or achievements to compare with, so an
// id that fits is accepted as real.
bool WellFormed(std::string_view id) {
    if (id.size() != kIdLength) return false;
    for (char c : id) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '-' && c != '_') return false;
    }
    return true;
}

}  // namespace

// The handlers capture this before construction is complete. That works because a Dialog merely
// stores its choices here and runs them on a button press, which takes a Show first.
SimulatedGames::SimulatedGames(engine::World& world, prefs::Store& store)
    : device_(world.application()),
      record_(store),
      prompt_(world, "SignInPrompt", "Sign in to Play Games",
              {{"Accept", [this] { AnswerPrompt(true); }}, {"Cancel", [this] { AnswerPrompt(false); }}}),
      leaderboard_(world, "LeaderboardScreen", "Leaderboard", {{"Close", [this] { leaderboard_.Hide(); }}}),
      achievements_(world, "AchievementsScreen", "Achievements",
                    {{"Close", [this] { achievements_.Hide(); }}}) {}

// ---------------------------------------------------------------- set-up

void SimulatedGames::Initialize(const ClientConfiguration& configuration) {
    initialized_ = true;
    debugLog_ = configuration.debugLog;
    Debug("initialised");
}

void SimulatedGames::SetDefaultLeaderboardForUI(std::string_view leaderboardId) {
    if (!WellFormed(leaderboardId)) {
        engine::Log::Warning("games: '" + std::string(leaderboardId) +
                             "' is not a leaderboard id; the screen shows all");
        return;
    }
    defaultLeaderboard_ = leaderboardId;
}

// Gives the first reason to refuse, or an empty text when the call may go ahead. The network is
// asked on every call, so a signed-in player is refused as well while offline.
std::string SimulatedGames::Refusal(bool needPlayer) const {
    if (!initialized_) return "the client is not initialised";
    if (device_.internetReachability() == engine::NetworkReachability::NotReachable) return "no network";
    if (needPlayer && !authenticated_) return "nobody is signed in";
    return {};
}

// ---------------------------------------------------------------- signing in

void SimulatedGames::Authenticate(bool silent, std::function<void(bool success)> callback) {
    if (std::string refusal = Refusal(false); !refusal.empty()) {
        engine::Log::Info("games: sign-in failed: " + refusal);
        Finish(std::move(callback), false, true);
        return;
    }
    if (authenticated_) {
        Finish(std::move(callback), true, true);
    } else if (silent) {
        // A silent sign-in shows no prompt and relies on earlier consent. A player who never
        // agreed fails even with the knob at accept; one who did gets in unless it is at refuse.
        bool success = record_.consented() && answerer_ != Answerer::Refuse;
        Debug(std::string("silent sign-in ") + (success ? "succeeds" : "fails"));
        Finish(std::move(callback), success, true);
    } else if (answerer_ != Answerer::Player) {
        Finish(std::move(callback), answerer_ == Answerer::Accept, true);
    } else {
        // Requests made while the prompt is up join the same wait, and one answer settles them
        // all.
        waiting_.push_back(std::move(callback));
        if (!prompt_.shown())
            prompt_.Show("commando would like to sign you in to save your scores and achievements.");
    }
}

void SimulatedGames::AnswerPrompt(bool accept) {
    // SetKnob calls this whether or not a prompt is up, so there may be nobody to answer.
    if (waiting_.empty()) return;
    prompt_.Hide();
    engine::Log::Info(accept ? "games: the player accepted the sign-in"
                             : "games: the player cancelled the sign-in");
    std::vector<std::function<void(bool)>> answered;
    // Leaves waiting_ empty, so a second answer finds nobody and no callback is posted twice.
    answered.swap(waiting_);
    for (auto& callback : answered)
        Finish(std::move(callback), accept, true);
}

void SimulatedGames::Finish(std::function<void(bool)> callback, bool success, bool signIn) {
    Post([this, callback = std::move(callback), success, signIn] {
        // Reports pass signIn as false, so their success leaves the sign-in state alone. The state
        // changes before the callback runs, which lets the callback make calls that need a player;
        // it changes even when the callback is empty.
        if (signIn && success) {
            authenticated_ = true;
            record_.Consent();
        }
        if (callback) callback(success);
    });
}

// ---------------------------------------------------------------- screens

void SimulatedGames::ShowLeaderboardUI() {
    if (std::string refusal = Refusal(true); !refusal.empty()) {
        engine::Log::Warning("games: cannot show the leaderboards: " + refusal);
        return;
    }
    std::string body;
    auto line = [&](const std::string& id) {
        // A board without a score adds no line, so a default board nobody has scored on ends in
        // the text for no scores.
        if (std::optional<std::int64_t> best = record_.Best(id))
            body += id + ": " + std::to_string(*best) + '\n';
    };
    if (!defaultLeaderboard_.empty()) {
        line(defaultLeaderboard_);
    } else {
        for (const std::string& id : record_.leaderboards())
            line(id);
    }
    // Filling in an empty body first matters, since back() on an empty string is undefined.
    if (body.empty()) body = "No scores yet";
    if (body.back() == '\n') body.pop_back();
    leaderboard_.Show(std::move(body));
}

void SimulatedGames::ShowAchievementsUI() {
    if (std::string refusal = Refusal(true); !refusal.empty()) {
        engine::Log::Warning("games: cannot show the achievements: " + refusal);
        return;
    }
    std::string body;
    for (const std::string& id : record_.unlocked())
        body += (body.empty() ? "" : "\n") + id + ": unlocked";
    achievements_.Show(body.empty() ? "No achievements unlocked yet" : std::move(body));
}

// ---------------------------------------------------------------- reports

void SimulatedGames::ReportProgress(std::string_view achievementId, double progress,
                                    std::function<void(bool success)> callback) {
    std::string refusal = Refusal(true);
    if (refusal.empty() && !WellFormed(achievementId))
        refusal = "no achievement has the id '" + std::string(achievementId) + "'";
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    // Values above 100 pass and unlock like 100.
    if (refusal.empty() && !(progress >= 0))
        refusal = "progress " + std::to_string(progress) + " is not 0..100";
    if (!refusal.empty()) {
        engine::Log::Warning("games: achievement report refused: " + refusal);
        Finish(std::move(callback), false, false);
        return;
    }
    // Partial progress is not kept: 99.9 reports success and changes nothing. So does a second
    // 100, as Unlock then returns false.
    if (progress >= 100 && record_.Unlock(achievementId))
        engine::Log::Info("games: achievement " + std::string(achievementId) + " unlocked");
    Finish(std::move(callback), true, false);
}

void SimulatedGames::ReportScore(std::int64_t score, std::string_view leaderboardId,
                                 std::function<void(bool success)> callback) {
    std::string refusal = Refusal(true);
    if (refusal.empty() && !WellFormed(leaderboardId))
        refusal = "no leaderboard has the id '" + std::string(leaderboardId) + "'";
    if (!refusal.empty()) {
        engine::Log::Warning("games: score report refused: " + refusal);
        Finish(std::move(callback), false, false);
        return;
    }
    // A score below the best is still a successful report: with a best of 500, reporting 300
    // stores nothing and calls back with true.
    if (record_.Submit(leaderboardId, score)) Debug("a new best score of " + std::to_string(score));
    Finish(std::move(callback), true, false);
}

// ---------------------------------------------------------------- knobs and ticks

std::string SimulatedGames::SetKnob(std::string_view knob, std::string_view value) {
    if (knob != "signin") return "games has no knob '" + std::string(knob) + "'";
    if (value == "ask") {
        answerer_ = Answerer::Player;
    } else if (value == "accept" || value == "refuse") {
        answerer_ = value == "accept" ? Answerer::Accept : Answerer::Refuse;
        // Also answers a prompt that is already up, so sign-ins waiting on it get their result.
        // Setting ask leaves an open prompt to the player.
        AnswerPrompt(value == "accept");
    } else {
        return "signin takes ask, accept or refuse, not '" + std::string(value) + "'";
    }
    return {};
}

void SimulatedGames::Debug(const std::string& line) const {
    if (debugLog_) engine::Log::Info("games: " + line);
}

void SimulatedGames::Post(std::function<void()> event) {
    queue_.push_back(std::move(event));
}

void SimulatedGames::Tick() {
    std::vector<std::function<void()>> due;
    // Events may post further events, and growing queue_ while looping over it would invalidate
    // the loop. After the swap those land in the emptied queue and run at the next Tick, so a
    // callback that keeps making new calls cannot hold this one forever.
    due.swap(queue_);
    for (auto& event : due)
        event();
}

}  // namespace games
