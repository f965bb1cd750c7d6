/*
 * Runs the weapon manager frame by frame as the game would: a saved choice fills the slots, and
 * the input record then fires, reloads, switches and throws. The fixture hangs the candidate
 * weapons under a camera on the player, and each test must call `Choose` before its first frame,
 * when the slots are filled. Results are read from which weapon objects are active, from the
 * ammunition counts, from the mission's recorded calls and from the captured log. Frames last 1/60
 * s, which is how the frame counts turn into the times of a switch or a burst.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "platform/engine/Log.h"
#include "platform/kit/InputRecord.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"

namespace kittest {
namespace {

// The player with three primaries, three hand guns, two blades and a stack of grenades to choose
// from; the test saves the choice before the first frame, as the weapon selection does.
class WeaponManagerTest : public KitTest {
protected:
    WeaponManagerTest() {
        body.tag = "Player";
        player = &body.AddComponent<kit::Player>();
        input = &body.AddComponent<kit::InputRecord>();
        camera.transform().SetLocalPosition({0, 1.6f, 0});
        manager.aim = &camera.transform();
        manager.input = input;
        manager.primaryCandidates = {&Make("P1"), &Make("P2"), &Make("P3")};
        manager.secondaryCandidates = {&Make("S1"), &Make("S2"), &Make("S3")};
        manager.meleeCandidates = {&Make("M1"), &Make("M2")};
        for (kit::Weapon* blade : manager.meleeCandidates)
            blade->meleeSwingDelay = 0.2f;
        grenade = &Make("G");
        grenade->doesNotReload = true;
        grenade->ammo = 1;
        manager.grenadeOrder = {grenade};
    }

    kit::Weapon& Make(const std::string& name) {
        auto& weapon = world.CreateObject(name, &weapons).AddComponent<kit::Weapon>();
        weapon.weaponName = name;
        return weapon;
    }
    // The saved numbers count from 1, so 3 means the third candidate of its list.
    void Choose(int primary, int secondary, int melee) {
        store.SetInt("SelWeapon1", primary);
        store.SetInt("SelWeapon2", secondary);
        store.SetInt("SelWeapon3", melee);
    }
    std::string Slot(int slot) const {
        kit::Weapon* weapon = manager.weaponOrder.at(slot);
        return weapon ? weapon->weaponName : "none";
    }
    // Asks for the state in the hierarchy, so a weapon under an inactive parent counts as hidden
    // too.
    bool Shown(const kit::Weapon* weapon) const { return weapon->gameObject().activeInHierarchy(); }
    // Holds a one-frame press for one frame, as the input record does.
    void Press(bool kit::InputRecord::*flag) {
        input->*flag = true;
        Frames(1);
        input->*flag = false;
    }
    int Projectiles() const {
        int count = 0;
        // Looks at root objects only: a thrown grenade is expected to be free of the hand and the
        // camera.
        for (engine::GameObject* root : world.RootObjects())
            count += root->GetComponent<kit::GrenadeProjectile>() != nullptr;
        return count;
    }

    // Members are built in this order. The log comes first so that it captures while the others
    // are made, and each object must follow the parent it is created under.
    engine::CapturingSink log;
    engine::GameObject& body = world.CreateObject("Player");
    engine::GameObject& camera = world.CreateObject("Camera", &body);
    engine::GameObject& weapons = world.CreateObject("Weapons", &camera);
    kit::WeaponManager& manager = weapons.AddComponent<kit::WeaponManager>();
    kit::Player* player;
    kit::InputRecord* input;
    kit::Weapon* grenade;
};

TEST_F(WeaponManagerTest, FillsTheSlotsFromTheSavedChoiceAndHoldsOnlySlotOne) {
    Choose(1, 3, 2);
    Frames(1);
    EXPECT_EQ(kit::WeaponManager::instance, &manager);
    EXPECT_EQ(Slot(1), "P1");
    EXPECT_EQ(Slot(2), "S3");
    EXPECT_EQ(Slot(3), "M2");
    EXPECT_EQ(manager.current(), manager.primaryCandidates[0]);
    // The weapons chosen for slots 2 and 3 must be hidden as well, not just the candidates that
    // were passed over.
    for (auto* list : {&manager.primaryCandidates, &manager.secondaryCandidates, &manager.meleeCandidates}) {
        for (kit::Weapon* weapon : *list)
            EXPECT_EQ(Shown(weapon), weapon == manager.current()) << weapon->weaponName;
    }
    EXPECT_FALSE(Shown(grenade));
    EXPECT_FALSE(log.Contains("names no weapon"));
}

TEST_F(WeaponManagerTest, AChoiceThatNamesNoWeaponIsLoggedAndTakesTheFirstCandidate) {
    // One value below the range, one just past the three hand guns, and one negative.
    Choose(0, 4, -1);
    Frames(1);
    EXPECT_EQ(Slot(1), "P1");
    EXPECT_EQ(Slot(2), "S1");
    EXPECT_EQ(Slot(3), "M1");
    EXPECT_TRUE(log.Contains("SelWeapon1 = 0 names no weapon"));
    EXPECT_TRUE(log.Contains("SelWeapon2 = 4 names no weapon"));
    EXPECT_TRUE(log.Contains("SelWeapon3 = -1 names no weapon"));
}

TEST_F(WeaponManagerTest, SelectingLowersTheWeaponInHandThenRaisesTheNextOne) {
    Choose(1, 2, 1);
    Frames(1);
    kit::Weapon* rifle = manager.current();
    manager.StartCoroutine(manager.SelectWeapon(2, false, false));
    // No frame has run yet: the coroutine's first part runs inside `StartCoroutine`, so the switch
    // blocks other actions at once.
    EXPECT_TRUE(manager.switching);
    Frames(9);  // 0.15 s: still lowering
    EXPECT_TRUE(Shown(rifle));
    // The slot number changes together with the visible weapon, not when the switch is asked for.
    EXPECT_EQ(manager.currentWeapon, 1);
    Frames(6);  // 0.25 s: raising the hand gun
    EXPECT_FALSE(Shown(rifle));
    EXPECT_TRUE(Shown(manager.weaponOrder[2]));
    EXPECT_EQ(manager.currentWeapon, 2);
    EXPECT_TRUE(manager.switching);
    // 9 + 6 + 12 = 27 frames, by which time lowering and raising are both over.
    Frames(12);  // 0.45 s
    EXPECT_FALSE(manager.switching);
}

TEST_F(WeaponManagerTest, NextAndPreviousCycleThroughTheThreeSlots) {
    Choose(1, 1, 1);
    Frames(1);
    std::vector<int> slots;
    for (int i = 0; i < 3; ++i) {
        Press(&kit::InputRecord::selectNextPress);
        // Half a second lets the switch finish, so the next press does not fall into the middle of
        // it.
        Frames(30);
        slots.push_back(manager.currentWeapon);
    }
    Press(&kit::InputRecord::selectPrevPress);
    Frames(30);
    slots.push_back(manager.currentWeapon);
    // Next wraps from 3 to 1 and previous from 1 to 3; the grenade is never part of the cycle.
    EXPECT_THAT(slots, ::testing::ElementsAre(2, 3, 1, 3));
}

TEST_F(WeaponManagerTest, TheTriggerAndReloadWorkTheWeaponInHandButNotDuringASwitch) {
    Choose(1, 1, 1);
    Frames(1);
    kit::Weapon* rifle = manager.current();
    input->fireHold = true;
    Frames(12);  // 0.2 s at a shot every 0.1 s
    // The exact number depends on how frames fall against the 0.1 s between shots, so it is read
    // here and used for the checks that follow.
    int fired = rifle->shotsFired();
    EXPECT_GE(fired, 2);
    EXPECT_EQ(rifle->bulletsLeft, 30 - fired);

    input->fireHold = false;
    Press(&kit::InputRecord::reloadPress);
    EXPECT_TRUE(rifle->reloading());
    // 100 frames are about 1.7 s, enough for the reload to end.
    Frames(100);
    EXPECT_EQ(rifle->bulletsLeft, 30);

    manager.StartCoroutine(manager.SelectWeapon(2, false, false));
    input->fireHold = true;
    // The rifle is full again and the trigger is held, so only the switch can be what keeps both
    // weapons silent. `shotsFired` counts on through a reload, hence the comparison with the
    // earlier number.
    Frames(6);
    EXPECT_EQ(rifle->shotsFired(), fired);
    EXPECT_EQ(manager.weaponOrder[2]->shotsFired(), 0);
}

TEST_F(WeaponManagerTest, HoldingTheGrenadeReadiesItAndLettingGoThrowsOne) {
    Choose(1, 1, 1);
    grenade->ammo = 2;
    Frames(1);
    // A hold and a release, one frame each; the first throw below is written out so that the
    // readied state can be checked in between.
    auto throwOne = [&] {
        input->grenadeHold = true;
        Frames(1);
        input->grenadeHold = false;
        Frames(1);
    };

    input->grenadeHold = true;
    Frames(3);
    EXPECT_TRUE(Shown(grenade));
    EXPECT_TRUE(Shown(manager.current()));               // the rifle stays in the other hand
    // "30 2" would be the rifle's rounds beside the grenade's two.
    EXPECT_EQ(mission.Count("SetAmmoDisplay 30 2"), 0);  // the HUD keeps showing the rifle
    EXPECT_EQ(Projectiles(), 0);
    input->grenadeHold = false;
    Frames(1);
    EXPECT_EQ(grenade->ammo, 1);
    EXPECT_EQ(Projectiles(), 1);
    EXPECT_EQ(mission.Count("UpdateGrenadeText"), 1);
    EXPECT_TRUE(log.Contains("ammo decrement"));
    // One grenade is left, so the offer to buy more must wait until the second throw uses it up.
    EXPECT_FALSE(log.Contains("buy more grenade ?"));
    EXPECT_FALSE(Shown(grenade));
    EXPECT_EQ(manager.currentWeapon, 1);

    throwOne();
    EXPECT_EQ(grenade->ammo, 0);
    EXPECT_EQ(Projectiles(), 2);
    EXPECT_EQ(mission.Count("UpdateGrenadeText"), 2);
    EXPECT_TRUE(log.Contains("buy more grenade ?"));

    // With none left the same gesture must do nothing: the ammunition stays at 0 rather than going
    // negative, and neither projectiles nor display updates are added.
    throwOne();
    EXPECT_EQ(grenade->ammo, 0);
    EXPECT_EQ(Projectiles(), 2);
    EXPECT_EQ(mission.Count("UpdateGrenadeText"), 2);
}

TEST_F(WeaponManagerTest, ThePlayerKeepsTheWeaponUntilTheMissionLetsThemDie) {
    Choose(1, 1, 1);
    Frames(1);
    kit::Weapon* rifle = manager.current();
    struct Step {
        float hitPoints;
        bool playerDead;
        bool dropped;
    };
    // Healthy with the flag set, then down awaiting the revive, then let die.
    for (Step step : {Step{50, true, false}, Step{0.5f, false, false}, Step{0.5f, true, true}}) {
        SCOPED_TRACE(step.hitPoints);
        player->hitPoints = step.hitPoints;
        mission.playerDead = step.playerDead;
        Frames(1);
        EXPECT_EQ(manager.weaponDropped(), step.dropped);
        EXPECT_EQ(Shown(rifle), !step.dropped);
    }
}

}  // namespace
}  // namespace kittest
