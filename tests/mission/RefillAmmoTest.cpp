/*
 * Sends trigger events to a refill station and follows its ring, which fills with game time while
 * the player stays in and tops up the weapons' reserves when full. SetUp starts the mission before
 * it creates the station, then runs one frame before any event is sent. In the tests, Enter and
 * Leave start and end the filling, and Advance or Frames lets time pass in between.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "mission/RefillAmmo.h"

namespace missiontest {
namespace {

class RefillAmmoTest : public MissionTest {
protected:
    void SetUp() override {
        StartMission();
        station = &world.CreateObject("Station").AddComponent<RefillAmmo>();
        Frames(1);
    }
    void Enter(engine::GameObject& who) {
        world.SendTrigger(station->gameObject(), who, engine::TriggerPhase::Enter);
    }
    void Leave() { world.SendTrigger(station->gameObject(), *playerObject, engine::TriggerPhase::Exit); }

    RefillAmmo* station = nullptr;
};

TEST_F(RefillAmmoTest, RingFillsWithGameTimeWhileThePlayerStaysIn) {
    engine::GameObject& crate = world.CreateObject("Crate");
    Enter(crate);
    EXPECT_FALSE(Shown(gm->RefillCircle));

    Enter(*playerObject);
    EXPECT_TRUE(Shown(gm->RefillCircle));
    Advance(1);
    EXPECT_NEAR(station->FillStatus, 0.3f, 1e-4f);
    EXPECT_NEAR(gm->RefillCircle->fillAmount, 0.3f, 1e-4f);
    gm->PauseGame(true);
    Frames(60);
    EXPECT_NEAR(station->FillStatus, 0.3f, 1e-4f);
}

TEST_F(RefillAmmoTest, LeavingEmptiesTheRing) {
    Enter(*playerObject);
    Advance(2.75);  // about 80 %
    Leave();
    EXPECT_EQ(station->FillStatus, 0);
    EXPECT_FALSE(Shown(gm->RefillCircle));
    Enter(*playerObject);
    Advance(1);
    EXPECT_NEAR(station->FillStatus, 0.3f, 1e-4f);
}

TEST_F(RefillAmmoTest, AFullRingTopsUpReservesOnceAndLeavesMagazines) {
    rifle->ammo = 10;
    rifle->bulletsLeft = 5;
    pistol->ammo = 150;  // above its maximum of 100
    grenade->ammo = 0;
    Enter(*playerObject);
    // At 0.3 a second the ring stands at 0.99 after 3.3 s, so nothing is handed out yet; the next
    // 0.1 s takes it past 1.
    Advance(3.3);
    EXPECT_EQ(rifle->ammo, 10);
    Advance(0.1);
    EXPECT_TRUE(log.Contains("Refill"));
    EXPECT_EQ(rifle->ammo, 180);
    EXPECT_EQ(rifle->bulletsLeft, 5);
    EXPECT_EQ(pistol->ammo, 150);
    EXPECT_EQ(grenade->ammo, 0);
    EXPECT_FALSE(station->Active);
    EXPECT_FALSE(Shown(gm->RefillCircle));

    Leave();
    rifle->ammo = 10;
    Enter(*playerObject);
    EXPECT_FALSE(Shown(gm->RefillCircle));
    // Four seconds would fill a working ring (4 x 0.3 = 1.2), so the unchanged 10 shows that a
    // used station stays off even after the player leaves and returns.
    Advance(4);
    EXPECT_EQ(rifle->ammo, 10);
}

}  // namespace
}  // namespace missiontest
