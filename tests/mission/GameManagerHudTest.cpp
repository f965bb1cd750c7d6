/*
 * Checks what the mission HUD shows for weapons, ammunition, grenades and health when the
 * controller or the kit is driven directly. Two weapon slots are in play: curwep, which the HUD
 * shows, and currentWeapon, which the kit holds. Several cases set them apart to prove which one a
 * method starts from. Kit switches take game time, so the world is advanced before currentWeapon
 * is read.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "ads/AdManager.h"

namespace missiontest {
namespace {

// Weapons, grenades and health as the HUD shows them.
class GameManagerHudTest : public MissionTest {
protected:
    // Puts the kit's weapon of `slot` in hand and lets the switch finish.
    void Hold(int slot) {
        // The slot is switched in the kit alone, so the HUD's curwep stays as it was. A failed
        // assertion here ends only Hold, and the calling test runs on.
        weapons->StartCoroutine(weapons->SelectWeapon(slot, false, false));
        Advance(0.5);
        ASSERT_EQ(weapons->currentWeapon, slot);
    }
};

TEST_F(GameManagerHudTest, NextFollowsTheKitsSlotAndSkipsTheKnife) {
    StartMission();
    for (auto [inHand, next] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 1}}) {
        SCOPED_TRACE("slot in hand " + std::to_string(inHand));
        Hold(inHand);
        gm->Changeweapon(true);
        EXPECT_EQ(gm->curwep, next);
        // Slots count from one and the sprite lists from zero: slot 2 shows wepSprites[1],
        // "pistol", with WepSrpites2[1], "rifle", as the one to follow.
        EXPECT_EQ(gm->curwepIcon->sprite, gm->wepSprites[next - 1]);
        EXPECT_EQ(gm->nextwepIcon->sprite, gm->WepSrpites2[next - 1]);
        Advance(0.5);
        EXPECT_EQ(weapons->currentWeapon, next);
    }
}

TEST_F(GameManagerHudTest, PreviousStepsBackFromWhatTheHudShows) {
    StartMission();
    for (auto [shown, previous] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 2}, std::pair{4, 3}}) {
        SCOPED_TRACE("HUD slot " + std::to_string(shown));
        // Writing curwep without switching the kit shows that the step back starts from the HUD: 4
        // gives 3, and 1 wraps round to 2, passing over the knife.
        gm->curwep = shown;
        gm->Changeweapon(false);
        EXPECT_EQ(gm->curwep, previous);
        EXPECT_EQ(Shown(gm->AmmoText), previous != 3);
    }
}

TEST_F(GameManagerHudTest, CyclicSwitchWhilePausedOnlyCopiesTheKitsSlot) {
    StartMission();
    Hold(2);
    gm->PauseGame(true);
    gm->ChangeweaponCyclic();
    EXPECT_EQ(gm->curwep, 2);
    EXPECT_EQ(gm->curwepIcon->sprite, "rifle");  // as built: nothing refreshed the icons
    gm->PauseGame(false);
    // With time running, the same call steps on from the kit's slot 2 to slot 1, whose follow-up
    // icon is WepSrpites2[0], the pistol.
    gm->ChangeweaponCyclic();
    EXPECT_EQ(gm->curwep, 1);
    EXPECT_EQ(gm->nextwepIcon->sprite, "pistol");
    Advance(0.5);
    EXPECT_EQ(weapons->currentWeapon, 1);
}

TEST_F(GameManagerHudTest, DefaultWeaponShowsTheKitsSlotAndHidesAmmoForTheKnife) {
    StartMission();
    Hold(3);
    gm->DefaultWeapon();
    EXPECT_EQ(gm->curwep, 3);
    EXPECT_FALSE(Shown(gm->AmmoText));
    EXPECT_EQ(gm->curwepIcon->sprite, "knife");
}

TEST_F(GameManagerHudTest, GrenadeButtonMarksTheSlotWithoutSwitching) {
    StartMission();
    gm->GranadeWeapon();
    EXPECT_EQ(gm->curwep, 4);
    Advance(0.5);
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_EQ(gm->curwepIcon->sprite, "rifle");
}

TEST_F(GameManagerHudTest, AmmoTextFollowsTheFirearmInHandEveryFrame) {
    StartMission();
    rifle->bulletsLeft = 24;
    rifle->ammo = 120;
    Frames(2);
    EXPECT_EQ(gm->AmmoText->text, "24/120");
}

TEST_F(GameManagerHudTest, GrenadeCountShowsAfterSetUpAndAVideoReplacesItWithThree) {
    grenades = 1;
    StartMission();
    EXPECT_EQ(gm->grenadeCountText->text, "");
    // The count is still empty after the first frame; 0.1 s rounds to six more steps.
    Advance(0.1);
    EXPECT_EQ(gm->grenadeCountText->text, "1");

    gm->ShowWatchVideoForGrenade();
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(Shown(gm->watchVideoForGrenadePopUp));
    gm->AddGrenades();
    EXPECT_EQ(grenade->ammo, 3);
    EXPECT_EQ(gm->grenadeCountText->text, "3");
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(Shown(gm->watchVideoForGrenadePopUp));

    gm->ShowWatchVideoForGrenade();
    gm->CloseWatchVideoForGrenade();
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(Shown(gm->watchVideoForGrenadePopUp));
    EXPECT_EQ(grenade->ammo, 3);
}

// The offer's watch button goes through the ad manager: a failed video keeps
// the offer open and the game paused; a watched one gives three grenades.
TEST_F(GameManagerHudTest, GrenadeVideoGivesThreeOnlyWhenWatched) {
    world.CreateObject("AdManager").AddComponent<AdManager>();
    grenades = 0;
    StartMission();
    gm->ShowWatchVideoForGrenade();
    gm->AddGrenadeAfterVideo();
    AdManager::instance->VideoWatchedSuccessfully(false);
    EXPECT_TRUE(Shown(gm->watchVideoForGrenadePopUp));
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_EQ(grenade->ammo, 0);

    gm->AddGrenadeAfterVideo();
    AdManager::instance->VideoWatchedSuccessfully(true);
    EXPECT_FALSE(Shown(gm->watchVideoForGrenadePopUp));
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(grenade->ammo, 3);
}

TEST_F(GameManagerHudTest, GrenadeHintLastsTwoSecondsAndCannotBeLengthened) {
    StartMission();
    gm->ShowGrenedeHelpTxt();
    Advance(1);
    EXPECT_TRUE(Shown(gm->grenedeHelpTextAnim));
    // The second request comes halfway through the hint and does not restart it: the hint still
    // ends two seconds after the first call.
    gm->ShowGrenedeHelpTxt();
    Advance(1);
    EXPECT_FALSE(Shown(gm->grenedeHelpTextAnim));
}

TEST_F(GameManagerHudTest, HealthIsShownTruncated) {
    StartMission();
    struct Row {
        float hitPoints, maximum;
        const char* text;
        float fill;
    };
    // Both numbers are cut to whole ones before dividing: 37.9 of 100 fills 0.37, not 0.379, and
    // 0.5 of 100.9 reads as 0 of 100.
    for (const Row& row : {Row{37.9f, 100, "37/100", 0.37f}, Row{0.5f, 100.9f, "0/100", 0}}) {
        SCOPED_TRACE(row.text);
        player->hitPoints = row.hitPoints;
        player->maximumHitPoints = row.maximum;
        hooks().UpdateHealth();
        EXPECT_EQ(gm->HealthText->text, row.text);
        EXPECT_FLOAT_EQ(gm->HealthBarFill->fillAmount, row.fill);
    }
}

TEST_F(GameManagerHudTest, DamageFromTheKitRefreshesHealth) {
    StartMission();
    // UpdateHealth is not called here; the kit's damage reaches the HUD by itself, and 100 - 25.5
    // = 74.5 is shown as 74.
    player->ApplyDamage(25.5f);
    EXPECT_EQ(gm->HealthText->text, "74/100");
    EXPECT_EQ(gm->Health, 74);
    EXPECT_EQ(gm->maxHealth, 100);
}

}  // namespace
}  // namespace missiontest
