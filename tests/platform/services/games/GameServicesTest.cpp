/*
 * Tests sign-in, leaderboards and achievements of the simulated game services, including what they
 * remember from one run of the game to the next. GamesRig keeps the world and the store while Open
 * tears the service down and builds it anew, so what survives must come from the store. Requests
 * take a callback that is answered at the service's Tick; SignIn and Report wrap that pattern and
 * return the answer. A new run starts signed out, so tests sign in again before they expect a
 * screen or an accepted report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "platform/services/games/SimulatedGames.h"

namespace {

using Journal = std::vector<std::string>;

constexpr const char* kBoard = "CgkI7ZSe4vYSEAIQAQ";  // the console's form: 18 characters
constexpr const char* kLevel5 = "CgkI7ZSe4vYSEAIQAg";
constexpr const char* kLevel10 = "CgkI7ZSe4vYSEAIQAw";

// The game services over a store of their own that outlives them: opening
// them again is the next run of the game.
class GamesRig {
public:
    GamesRig() {
        engine::Log::SetStderrEnabled(false);
        Open();
    }
    ~GamesRig() {
        // Taken down by hand before the log is turned on again, so lines from its teardown stay
        // off stderr.
        service.reset();
        engine::Log::SetStderrEnabled(true);
    }

    void Open() {
        // Does nothing on the first call, from the constructor, when there is no service yet.
        service.reset();
        world.Step(0.1f);  // the old windows are gone before the new ones are made
        // Built over the same store, which is the link between one run and the next.
        service.emplace(world, store);
        service->Initialize({});
    }
    // Signs in and returns what the callback said, once the tick delivered it.
    std::optional<bool> SignIn(bool silent) {
        // The callback writes into this local variable, so it must be called before the function
        // returns. With silent false the signin knob therefore has to be set first: otherwise the
        // prompt waits and the answer comes later. An empty result means that no answer came.
        std::optional<bool> result;
        service->Authenticate(silent, [&](bool success) { result = success; });
        service->Tick();
        return result;
    }
    void SignInAccepted() {
        // A failed assertion ends this helper but not the test that called it.
        ASSERT_EQ(service->SetKnob("signin", "accept"), "");
        ASSERT_EQ(SignIn(false), true);
    }
    // Hands the callback to the given function, which starts one report, then ticks once to have
    // it answered. An empty result means no answer and equals neither true nor false.
    std::optional<bool> Report(std::function<void(std::function<void(bool)>)> report) {
        std::optional<bool> result;
        report([&](bool success) { result = success; });
        service->Tick();
        return result;
    }
    bool Press(const std::string& path) {
        engine::GameObject* object = world.Find(path);
        // False for a missing or hidden button as well as for one that refuses the press, so true
        // shows that the player could reach it.
        return object && object->activeInHierarchy() && object->GetComponent<engine::Button>()->Press();
    }

    prefs::MemoryStore gameStore;
    prefs::MemoryStore store;  // the service's own
    engine::ScriptedApplication app;
    engine::World world{gameStore, app};
    // Declared last because it uses the world and the store. Being optional, it can be destroyed
    // and made again in place.
    std::optional<games::SimulatedGames> service;
};

// The prompt waits until the player or the knob answers it, and the answer is
// remembered only when it was yes.
TEST(GameServicesSignIn, TheInteractivePromptWaitsForAnAnswer) {
    struct Case {
        std::string name;
        std::function<void(GamesRig&)> answer;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"player accepts", [](GamesRig& r) { EXPECT_TRUE(r.Press("SignInPrompt/Accept")); }, true},
        {"player cancels", [](GamesRig& r) { EXPECT_TRUE(r.Press("SignInPrompt/Cancel")); }, false},
        {"knob accepts", [](GamesRig& r) { EXPECT_EQ(r.service->SetKnob("signin", "accept"), ""); }, true},
        {"knob refuses", [](GamesRig& r) { EXPECT_EQ(r.service->SetKnob("signin", "refuse"), ""); }, false},
    };
    for (const Case& c : cases) {
        GamesRig rig;
        std::optional<bool> result;
        rig.service->Authenticate(false, [&](bool success) { result = success; });
        // Three ticks without an answer must leave the request open, neither failed nor timed out.
        for (int i = 0; i < 3; ++i)
            rig.service->Tick();
        EXPECT_FALSE(result.has_value()) << c.name;
        EXPECT_TRUE(rig.service->prompt().shown()) << c.name;

        c.answer(rig);
        EXPECT_FALSE(rig.service->prompt().shown()) << c.name;
        EXPECT_FALSE(result.has_value()) << c.name;  // answered at the tick, not inside the press
        rig.service->Tick();
        EXPECT_EQ(result, c.accepted) << c.name;
        EXPECT_EQ(rig.service->IsAuthenticated(), c.accepted) << c.name;
        EXPECT_EQ(rig.service->record().consented(), c.accepted) << c.name;
    }
}

TEST(GameServicesSignIn, ASilentSignInNeedsAnEarlierYesAndNeverAsks) {
    GamesRig rig;
    // There is no earlier consent, so this fails, and without putting up the prompt.
    EXPECT_EQ(rig.SignIn(true), false);
    EXPECT_FALSE(rig.service->prompt().shown());
    rig.SignInAccepted();

    rig.Open();  // the next run starts signed out
    EXPECT_FALSE(rig.service->IsAuthenticated());
    // The consent given before Open comes back from the store, and that is enough for a silent
    // sign-in.
    EXPECT_EQ(rig.SignIn(true), true);
    EXPECT_TRUE(rig.service->IsAuthenticated());

    rig.Open();
    ASSERT_EQ(rig.service->SetKnob("signin", "refuse"), "");
    // The knob outweighs the remembered consent. Below, a missing connection in turn outweighs a
    // knob set to accept.
    EXPECT_EQ(rig.SignIn(true), false);
    rig.app.reachability = engine::NetworkReachability::NotReachable;
    ASSERT_EQ(rig.service->SetKnob("signin", "accept"), "");
    EXPECT_EQ(rig.SignIn(false), false);
}

TEST(GameServicesLeaderboard, KeepsTheBestScoreAcrossRuns) {
    GamesRig rig;
    auto score = [&](std::int64_t value) {
        return rig.Report([&](auto done) { rig.service->ReportScore(value, kBoard, std::move(done)); });
    };
    EXPECT_EQ(score(500), false);  // nobody is signed in: dropped
    rig.SignInAccepted();
    EXPECT_EQ(score(500), true);
    // A score below the best is still accepted; it just leaves the best as it was.
    EXPECT_EQ(score(120), true);
    // Does not fit in 32 bits, so a score cut short on its way to the store or the screen would
    // show.
    EXPECT_EQ(score(9000000000), true);
    EXPECT_EQ(score(7000), true);
    // The player is signed in by now, so it is the form of the id that makes this fail.
    EXPECT_EQ(rig.Report([&](auto done) { rig.service->ReportScore(1, "board", std::move(done)); }), false);

    rig.Open();
    // Read before signing in, as the record comes from the store.
    EXPECT_EQ(rig.service->record().Best(kBoard), 9000000000);
    rig.SignInAccepted();
    rig.service->SetDefaultLeaderboardForUI(kBoard);
    rig.service->ShowLeaderboardUI();
    EXPECT_EQ(rig.service->leaderboardScreen().body(), std::string(kBoard) + ": 9000000000");
    EXPECT_TRUE(rig.Press("LeaderboardScreen/Close"));
    EXPECT_FALSE(rig.service->leaderboardScreen().shown());
}

TEST(GameServicesAchievements, UnlockAtProgress100AndStayUnlocked) {
    GamesRig rig;
    auto progress = [&](const char* id, double value) {
        return rig.Report([&](auto done) { rig.service->ReportProgress(id, value, std::move(done)); });
    };
    EXPECT_EQ(progress(kLevel5, 100), false);  // signed out
    rig.SignInAccepted();
    // Accepted, but short of 100, so it unlocks nothing.
    EXPECT_EQ(progress(kLevel5, 50), true);
    EXPECT_FALSE(rig.service->record().Unlocked(kLevel5));
    EXPECT_EQ(progress(kLevel5, 100), true);
    EXPECT_EQ(progress(kLevel10, 100), true);
    EXPECT_EQ(progress(kLevel10, 100), true);  // once unlocked, reporting again changes nothing
    // A negative progress, and below it an id of the wrong form, are refused although the player
    // is signed in.
    EXPECT_EQ(progress(kLevel10, -1), false);
    EXPECT_EQ(progress("level-5", 100), false);

    rig.Open();
    // kLevel10 was reported twice and is listed once.
    EXPECT_EQ(rig.service->record().unlocked(), (std::vector<std::string>{kLevel5, kLevel10}));
    rig.service->ShowAchievementsUI();
    EXPECT_FALSE(rig.service->achievementsScreen().shown());  // signed out: no screen
    rig.SignInAccepted();
    rig.service->ShowAchievementsUI();
    EXPECT_TRUE(rig.service->achievementsScreen().shown());
    EXPECT_EQ(rig.service->achievementsScreen().body(),
              std::string(kLevel5) + ": unlocked\n" + std::string(kLevel10) + ": unlocked");
}

TEST(GameServicesRecord, ABrokenSavedScoreCountsAsNone) {
    GamesRig rig;
    // Follows the layout the service reads: a list of board ids, one to a line, and each score
    // under a prefix followed by the id. The score written here is not a number.
    rig.store.SetString("leaderboards", std::string(kBoard) + "\n");
    rig.store.SetString(std::string("leaderboard.") + kBoard, "lots");
    engine::CapturingSink log;
    // Reads the damaged value, with the sink already in place to catch the log line.
    rig.Open();
    // Empty and not zero, so an unreadable score cannot be mistaken for a real one.
    EXPECT_EQ(rig.service->record().Best(kBoard), std::nullopt);
    EXPECT_TRUE(log.Contains("is unreadable"));
    // An accepted knob returns an empty string; a value or a knob that is not known returns the
    // reason instead.
    EXPECT_EQ(rig.service->SetKnob("signin", "maybe"), "signin takes ask, accept or refuse, not 'maybe'");
    EXPECT_EQ(rig.service->SetKnob("volume", "1"), "games has no knob 'volume'");
}

}  // namespace
