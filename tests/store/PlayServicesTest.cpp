/*
 * Drives PlayServicesController against a simulated games service: sign-in, achievements, the coin
 * leaderboard and the button that opens it. A test starts a run, triggers the controller through
 * the ad manager's page actions or a button press, and then calls Tick() on the service, which is
 * when a sign-in completes. Results are read from the service's record and screens, the saved
 * sign-in key and the captured log. Two stores outlive a run, the game's own and the service's, so
 * calling Start() twice in a test plays two launches of one installation.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "platform/services/games/SimulatedGames.h"
#include "progress/Keys.h"
#include "store/PlayServicesController.h"
#include "store/ShowLBHandler.h"

namespace adstest {
namespace {

// Pads the number to three digits, so 7 gives "TestAchievement007". The number may have at most
// three digits, because the subtraction is unsigned and would wrap to a huge length.
std::string Id(int n) {
    std::string digits = std::to_string(n);
    return "TestAchievement" + std::string(3 - digits.size(), '0') + digits;  // 18 characters
}

// Each run brings the game services up again over their own store, which
// remembers across runs that the player once accepted a sign-in.
class PlayServices : public AdsTest {
protected:
    // The old service goes before the old run because it was built on that run's world. gamesStore
    // is left alone, which is how the next run knows of an earlier sign-in. A position in `levels`
    // pairs with the achievement at the same position, so level 8 in the default list belongs to
    // Id(4).
    AdsRun& Start(std::vector<int> levels = {3, 5, 5, 8}) {
        games.reset();
        run.reset();
        return StartRun([this, levels](AdsRun& r) {
            games = std::make_unique<games::SimulatedGames>(r.world, gamesStore);
            engine::GameObject& object = r.world.CreateObject("PlayServicesController");
            controller = &object.AddComponent<PlayServicesController>();
            controller->client = games.get();
            controller->ids.leaderboard = "TestLeaderboard001";
            for (int i = 0; i < 10; ++i)
                controller->ids.achievements[static_cast<size_t>(i)] = Id(i + 1);
            controller->UnlockAchievementsInLvls = levels;
        });
    }
    // A missing or hidden object gives false, so a prompt that is not up fails the caller's
    // assertion. The path must name an object that has a Button.
    bool Press(const char* path) {
        engine::GameObject* object = run->world.Find(path);
        return object && object->activeInHierarchy() && object->GetComponent<engine::Button>()->Press();
    }
    // Needs a state in which SignIn() raises the prompt, as in a first run. A failed ASSERT here
    // leaves this helper but not the test that called it.
    void SignInNow() {
        controller->SignIn();
        ASSERT_TRUE(Press("SignInPrompt/Accept"));
        games->Tick();
        ASSERT_TRUE(games->IsAuthenticated());
    }
    std::string Saved() { return std::string(progress::Get(store, progress::IsGoogleAuthenticate)); }

    // Declared before `games`, so it is destroyed after the service that uses it.
    prefs::MemoryStore gamesStore;
    std::unique_ptr<games::SimulatedGames> games;
    // Owned by the run's world and replaced by Start(), so a pointer kept from an earlier run is
    // stale.
    PlayServicesController* controller = nullptr;
};

TEST_F(PlayServices, FirstMenuVisitAsksAndACancelAsksAgainNextRun) {
    Start();
    run->manager->RunActions(Page::Menu, 1, 0);
    ASSERT_TRUE(games->prompt().shown());
    ASSERT_TRUE(Press("SignInPrompt/Cancel"));
    // The cancel takes effect here; without the tick the second menu visit would come before the
    // answer.
    games->Tick();
    run->manager->RunActions(Page::Menu, 1, 0);  // once per run

    EXPECT_FALSE(games->prompt().shown());
    EXPECT_EQ(Saved(), "false");

    // The saved "false" does not silence the question: a new run asks again.
    Start();
    run->manager->RunActions(Page::Menu, 1, 0);
    ASSERT_TRUE(games->prompt().shown());
    ASSERT_TRUE(Press("SignInPrompt/Accept"));
    games->Tick();
    EXPECT_EQ(Saved(), "true");
    EXPECT_TRUE(sink.Contains(" Signed in!"));
}

TEST_F(PlayServices, AfterOneSignInLaterRunsSignInSilently) {
    Start();
    SignInNow();

    Start();
    run->manager->RunActions(Page::Menu, 1, 0);
    // Checked before the tick, at the moment when a first run would have its prompt up.
    EXPECT_FALSE(games->prompt().shown());
    games->Tick();
    EXPECT_TRUE(games->IsAuthenticated());
    EXPECT_TRUE(sink.Contains("------------ Google Authenticating in background"));
}

struct UnlockCase {
    const char* name;
    int level;
    bool signedIn;
    std::optional<int> unlocked;  // the achievement's number, none when nothing unlocks
};

class PlayServicesUnlock : public PlayServices, public ::testing::WithParamInterface<UnlockCase> {};

// Compares the whole list of unlocked ids, so an extra unlock fails as well. Level 5 stands at
// positions 2 and 3 of the list and must unlock Id(2) alone.
TEST_P(PlayServicesUnlock, LevelCompleteUnlocksTheAchievementOfItsFirstPlace) {
    const UnlockCase& c = GetParam();
    Start({3, 5, 5, 8});
    if (c.signedIn) SignInNow();

    run->manager->RunActions(Page::LC, c.level, 0);
    games->Tick();

    const std::vector<std::string> expected =
        c.unlocked ? std::vector<std::string>{Id(*c.unlocked)} : std::vector<std::string>{};
    EXPECT_EQ(games->record().unlocked(), expected);
}

// With the list 3, 5, 5, 8, level 8 is fourth and gives achievement 4, while level 4 is absent and
// gives none. Level 3 is listed, so in the last case it is the missing sign-in that prevents the
// unlock.
INSTANTIATE_TEST_SUITE_P(PlayServicesLevels, PlayServicesUnlock,
                         ::testing::Values(UnlockCase{"Listed", 8, true, 4},
                                           UnlockCase{"Unlisted", 4, true, std::nullopt},
                                           UnlockCase{"ListedTwice", 5, true, 2},
                                           UnlockCase{"SignedOut", 3, false, std::nullopt}),
                         [](const ::testing::TestParamInfo<UnlockCase>& info) { return info.param.name; });

TEST_F(PlayServices, ASignedOutReportIsDroppedAndTheNextCompletionUnlocks) {
    Start();
    run->manager->RunActions(Page::LC, 3, 0);
    games->Tick();
    SignInNow();
    // Signing in does not send the earlier report after all; the level has to be completed again.
    EXPECT_TRUE(games->record().unlocked().empty());

    run->manager->RunActions(Page::LC, 3, 0);
    games->Tick();
    EXPECT_EQ(games->record().unlocked(), std::vector<std::string>{Id(1)});
}

// The third argument of RunActions is the coin total. With 0 the board must hold no entry at all,
// which is why the test asks has_value() rather than comparing with 0.
TEST_F(PlayServices, LevelCompleteSubmitsTheCoinTotalOnlyFromOneCoin) {
    Start();
    SignInNow();

    run->manager->RunActions(Page::LC, 1, 0);
    games->Tick();
    EXPECT_FALSE(games->record().Best("TestLeaderboard001").has_value());

    run->manager->RunActions(Page::LC, 1, 1200);
    games->Tick();
    EXPECT_EQ(games->record().Best("TestLeaderboard001"), 1200);
    EXPECT_TRUE(sink.Contains("Score submitted to LB true"));
}

TEST_F(PlayServices, LeaderboardButtonSignedOutAsksAndSignedInShows) {
    Start();
    engine::GameObject& object = run->world.CreateObject("Leaderboard");
    engine::Button& button = object.AddComponent<engine::Button>();
    object.AddComponent<ShowLBHandler>();

    ASSERT_TRUE(button.Press());
    EXPECT_TRUE(games->prompt().shown());
    EXPECT_FALSE(games->leaderboardScreen().shown());
    EXPECT_TRUE(sink.Contains("Cannot show leaderboard: not authenticated"));

    // Accepting the prompt does not open the leaderboard by itself here; the test presses the same
    // button a second time, now signed in.
    ASSERT_TRUE(Press("SignInPrompt/Accept"));
    games->Tick();
    ASSERT_TRUE(button.Press());
    EXPECT_TRUE(games->leaderboardScreen().shown());
    EXPECT_TRUE(sink.Contains("--- Show Leaderboards click"));
}

}  // namespace
}  // namespace adstest
