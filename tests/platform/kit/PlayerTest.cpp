/*
 * Checks how the player's health, death and revive offer reach the rest of the game. The fixture
 * assembles a player object with its controller, input, movement and sounds, and the tests read
 * the outcome from the mission's recorded calls, the audio source and the log. One frame has to
 * run before the health tests act, because the player's start makes an `UpdateHealth` call of its
 * own. The tables then set the hit points directly and clear the recorded calls, so that each row
 * stands alone.
 */
#include <gmock/gmock.h>

#include <memory>

#include "KitFixture.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/kit/InputRecord.h"
#include "platform/kit/Movement.h"
#include "platform/kit/Player.h"

namespace kittest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Calls = std::vector<std::string>;

class PlayerTest : public KitTest {
protected:
    PlayerTest() {
        body.tag = "Player";
        body.AddComponent<kit::CharacterController>();
        input = &body.AddComponent<kit::InputRecord>();
        player = &body.AddComponent<kit::Player>();
        movement = &body.AddComponent<kit::Movement>();
        player->dieSound = std::make_shared<engine::AudioClip>(engine::AudioClip{"die.wav", 1});
        player->drownSound = std::make_shared<engine::AudioClip>(engine::AudioClip{"drown.wav", 1});
        player->painSound = std::make_shared<engine::AudioClip>(engine::AudioClip{"pain.wav", 1});
    }
    // The fixture adds no audio source itself, so a missing one counts as nothing played yet.
    int SoundsPlayed() const {
        auto* voice = body.GetComponent<engine::AudioSource>();
        return voice ? voice->playCount() : 0;
    }

    engine::GameObject& body = world.CreateObject("Player");
    kit::InputRecord* input;
    kit::Player* player;
    kit::Movement* movement;
};

TEST_F(PlayerTest, StartRunsTheClockAgainAndShowsTheHealth) {
    // A stopped clock must not keep the player from starting, since starting is what sets it going
    // again.
    world.time().timeScale = 0;
    Frames(1);
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_THAT(mission.calls, ElementsAre("UpdateHealth"));
    EXPECT_EQ(kit::Player::instance, player);
    world.Destroy(body);
    Frames(1);
    EXPECT_EQ(kit::Player::instance, nullptr);
}

// Calls are compared in order, so the health display must be updated before the offer opens. The
// threshold is 1, not 0: 10 - 9.5 leaves 0.5, which already counts as down. The hurt sound belongs
// only to a hit the player survives standing.
TEST_F(PlayerTest, DamageIsReportedAndOpensTheReviveOfferBelowOneHitPoint) {
    struct Case {
        float hitPoints, damage, expected;
        Calls calls;
        bool pain;  // the hurt sound plays
    };
    const Case cases[] = {
        {100, 30, 70, {"UpdateHealth"}, true},
        {10, 9.5f, 0.5f, {"UpdateHealth", "ShowSavePopup"}, false},
        {5, 20, 0, {"UpdateHealth", "ShowSavePopup"}, false},  // never below 0
        {0.5f, 10, 0.5f, {}, false},                           // already down: ignored
        {100, -5, 100, {}, false},                             // nonsense: ignored
    };
    Frames(1);
    for (const Case& c : cases) {
        player->hitPoints = c.hitPoints;
        mission.calls.clear();
        // The play count runs on across the rows, so only its growth tells whether this hit made a
        // sound.
        int soundsBefore = SoundsPlayed();
        player->ApplyDamage(c.damage);
        EXPECT_FLOAT_EQ(player->hitPoints, c.expected) << c.hitPoints << " - " << c.damage;
        EXPECT_THAT(mission.calls, ElementsAreArray(c.calls)) << c.hitPoints << " - " << c.damage;
        EXPECT_EQ(SoundsPlayed() > soundsBefore, c.pain) << c.hitPoints << " - " << c.damage;
    }
}

TEST_F(PlayerTest, ReviveOfferOpensOnceForRepeatedHitsWhileDown) {
    Frames(1);
    player->hitPoints = 10;
    // The first hit takes 10 to 0 and opens the offer; the other two find the player down and are
    // ignored.
    for (int i = 0; i < 3; ++i)
        player->ApplyDamage(20);
    EXPECT_EQ(mission.Count("ShowSavePopup"), 1);
    EXPECT_EQ(mission.Count("UpdateHealth"), 2);  // at start and for the first hit
}

TEST_F(PlayerTest, HealingIsCappedAndIgnoredWhileDown) {
    struct Case {
        float hitPoints, amount, expected;
        Calls calls;
    };
    // 90 + 30 stops at the cap of 100. At 0.5 the player is down, and healing must not stand in
    // for the revive.
    const Case cases[] = {
        {50, 30, 80, {"UpdateHealth"}},
        {90, 30, 100, {"UpdateHealth"}},
        {0.5f, 30, 0.5f, {}},
    };
    Frames(1);
    for (const Case& c : cases) {
        player->hitPoints = c.hitPoints;
        mission.calls.clear();
        player->HealPlayer(c.amount);
        EXPECT_FLOAT_EQ(player->hitPoints, c.expected) << c.hitPoints << " + " << c.amount;
        EXPECT_THAT(mission.calls, ElementsAreArray(c.calls)) << c.hitPoints << " + " << c.amount;
    }
}

TEST_F(PlayerTest, DeathPlaysItsSoundStopsTheBodyAndLogsWithoutLeavingTheScene) {
    for (bool drowning : {false, true}) {
        input->moveY = 1;
        input->sprintHold = true;
        player->hitPoints = 100;
        Frames(3);
        // Sprinting has to be under way first, or the zeros checked after the death would prove
        // nothing.
        ASSERT_TRUE(movement->sprintActive);

        engine::CapturingSink sink;
        // The scene is compared by address, so loading the same scene again would also be noticed.
        const engine::Scene* scene = &world.activeScene();
        player->hitPoints = 0.5f;
        mission.playerDead = true;
        player->drowning = drowning;
        player->bulletTime = true;
        player->Die();

        auto* voice = body.GetComponent<engine::AudioSource>();
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->playingClip(), (drowning ? player->drownSound : player->dieSound).get());
        EXPECT_FALSE(player->bulletTime);
        EXPECT_TRUE(player->dead());
        EXPECT_EQ(movement->inputX, 0);
        EXPECT_EQ(movement->inputY, 0);
        EXPECT_FALSE(movement->sprintActive);
        ASSERT_FALSE(sink.Lines().empty());
        EXPECT_EQ(sink.Lines().back().text, "die ");
        // The input still holds forward and sprint, so these frames show that a dead player's
        // movement stays at zero.
        Frames(3);
        EXPECT_EQ(&world.activeScene(), scene);
        EXPECT_EQ(world.Find("Player"), &body);
        EXPECT_EQ(movement->inputY, 0);
        // The same player dies again in the second pass, so the flag is taken back here and the
        // hit points are refilled at the top of the loop.
        mission.playerDead = false;
    }
}

}  // namespace
}  // namespace kittest
