#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/games/Dialog.h"
#include "platform/services/games/GamesClient.h"
#include "platform/services/games/GamesRecord.h"

namespace games {

// The game services as the game sees them, over the service's own store
// (`store`, never the game's). The player signs in per run; an interactive
// sign-in shows the prompt "SignInPrompt" (buttons Accept and Cancel) until
// the player answers, and a silent one succeeds once the player has accepted
// a sign-in on this installation. Leaderboards keep the best score; an
// achievement unlocks at progress 100. The screens "LeaderboardScreen" and
// "AchievementsScreen" list them, each with a Close button. Ids are checked
// for the console's form: 18 characters of letters, digits, '-' and '_'.
// Signing in and reporting need the network.
//
// Knobs, under the service name "games":
//   signin ask|accept|refuse   who answers interactive sign-ins: the player (default), or the knob,
//                              which also answers a prompt that is up now; refuse fails silent ones too
class SimulatedGames final : public GamesClient {
public:
    SimulatedGames(engine::World& world, prefs::Store& store);
    SimulatedGames(const SimulatedGames&) = delete;
    SimulatedGames& operator=(const SimulatedGames&) = delete;

    // The client.
    void Initialize(const ClientConfiguration& configuration) override;
    void SetDefaultLeaderboardForUI(std::string_view leaderboardId) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void Authenticate(bool silent, std::function<void(bool success)> callback) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    void ReportProgress(std::string_view achievementId, double progress,
                        std::function<void(bool success)> callback) override;
    void ReportScore(std::int64_t score, std::string_view leaderboardId,
                     std::function<void(bool success)> callback) override;

    std::string SetKnob(std::string_view knob, std::string_view value);  // what was wrong, or empty

    // State, for the front ends and tests.
    const Dialog& prompt() const { return prompt_; }
    const Dialog& leaderboardScreen() const { return leaderboard_; }
    const Dialog& achievementsScreen() const { return achievements_; }
    const GamesRecord& record() const { return record_; }

    // Per frame: delivers the results queued before this call.
    void Tick();

private:
    enum class Answerer { Player, Accept, Refuse };

    void Post(std::function<void()> event);
    // Queues a result; a successful sign-in takes effect when it is delivered.
    void Finish(std::function<void(bool)> callback, bool success, bool signIn);
    void AnswerPrompt(bool accept);
    // Why a call for the player cannot be served now, or an empty text.
    std::string Refusal(bool needPlayer) const;
    void Debug(const std::string& line) const;

    engine::Application& device_;
    GamesRecord record_;
    Dialog prompt_;
    Dialog leaderboard_;
    Dialog achievements_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void(bool)>> waiting_;  // interactive sign-ins the prompt answers

    bool initialized_ = false;
    bool debugLog_ = false;
    bool authenticated_ = false;      // this run only: every run signs in again
    std::string defaultLeaderboard_;  // the one the leaderboard screen opens on; all of them when empty
    Answerer answerer_ = Answerer::Player;
};

}  // namespace games
