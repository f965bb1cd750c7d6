/*
 * Checks how a weapon's model moves and what it shows as the weapon is fired, reloaded, drawn and
 * put away. The fixture puts a rifle in slot 1 and a pistol in slot 2, links each to a view on its
 * model, and runs frames until the rifle is up. The tests then act on the weapon or the manager,
 * run frames, and read the result from the view's recoil and lowering, the model's local position
 * and which objects are active.
 */
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"
#include "platform/kit/WeaponView.h"

namespace kittest {
namespace {

// A rifle in hand with its model before the eye, the flash and the streak under the model.
class WeaponViewTest : public ArmedPlayerTest {
protected:
    WeaponViewTest() {
        rifle.bulletsPerClip = rifle.bulletsLeft = 2;
        rifle.fireRate = 0.5f;
        rifle.reloadTime = 1;
        manager.primaryCandidates.push_back(&rifle);
        model.transform().SetLocalPosition(rest);
        view.weapon = &rifle;
        view.muzzleFlash = &flash;
        view.tracer = &tracer;
        for (int i = 0; i < 3; ++i)
            view.shells.push_back(&world.CreateObject("Shell" + std::to_string(i + 1), &rifle.gameObject()));
        // The cases are children of the rifle, as the model is, so `rest` means the same place for
        // both.
        view.ejection = rest;
        manager.secondaryCandidates.push_back(&pistol);
        pistolModel.transform().SetLocalPosition(rest);
        pistolView.weapon = &pistol;
        Frames(20);  // up from below into the hand
    }
    bool FlashShown() const { return flash.activeSelf() && tracer.activeSelf(); }

    // These initializers run in the order declared, before the constructor's body: each object
    // must come after the one it hangs under, and each view after its model.
    kit::Weapon& rifle = world.CreateObject("Rifle", &weapons).AddComponent<kit::Weapon>();
    engine::GameObject& model = world.CreateObject("Model", &rifle.gameObject());
    kit::WeaponView& view = model.AddComponent<kit::WeaponView>();
    engine::GameObject& flash = world.CreateObject("MuzzleFlash", &model);
    engine::GameObject& tracer = world.CreateObject("Tracer", &model);
    kit::Weapon& pistol = world.CreateObject("Pistol", &weapons).AddComponent<kit::Weapon>();
    engine::GameObject& pistolModel = world.CreateObject("Model", &pistol.gameObject());
    kit::WeaponView& pistolView = pistolModel.AddComponent<kit::WeaponView>();
    const engine::Vec3 rest{0.2f, -0.2f, 0.3f};
    static constexpr float kSway = 0.01f;  // metres the model may drift at rest
};

TEST_F(WeaponViewTest, AShotKicksTheModelBackWithAFlashThatSoonGoes) {
    EXPECT_FALSE(FlashShown());
    ASSERT_TRUE(rifle.Fire(true));
    Frames(1);
    EXPECT_TRUE(FlashShown());
    EXPECT_GT(view.recoil(), 0.8f);
    EXPECT_LT(model.transform().localPosition().z, rest.z - 0.04f) << "kicked back towards the eye";
    Frames(3);  // 0.05 s
    EXPECT_FALSE(FlashShown());
    // Ten frames after the shot, 0.17 s, the recoil is exactly zero; the position is compared
    // within kSway because the model still drifts.
    Frames(6);
    EXPECT_FLOAT_EQ(view.recoil(), 0);
    EXPECT_NEAR(model.transform().localPosition().z, rest.z, kSway);
}

TEST_F(WeaponViewTest, ReloadingLowersTheModelAndRaisesItAfter) {
    rifle.Fire(true);
    // 40 frames outlast the 0.5 s between shots, so the second pull empties the magazine of two.
    Frames(40);
    rifle.Fire(false);  // the last cartridge: the reload follows
    // Half a second into a reload of one second. The 60 frames that follow end it and leave about
    // half a second for the model to come back up.
    Frames(30);
    ASSERT_TRUE(rifle.reloading());
    EXPECT_LT(model.transform().localPosition().y, rest.y - 0.1f);
    Frames(60);
    ASSERT_FALSE(rifle.reloading());
    EXPECT_NEAR(model.transform().localPosition().y, rest.y, kSway);
}

TEST_F(WeaponViewTest, AWeaponTakenInHandComesUpFromBelow) {
    // Switching the object off and on again is enough to start the rise, without the manager.
    rifle.gameObject().SetActive(false);
    rifle.gameObject().SetActive(true);
    Frames(1);
    EXPECT_GT(view.lowered(), 0.8f);
    EXPECT_LT(model.transform().localPosition().y, rest.y - 0.15f);
    Frames(20);
    EXPECT_FLOAT_EQ(view.lowered(), 0);
    EXPECT_NEAR(model.transform().localPosition().y, rest.y, kSway);
}

// The rifle goes down out of sight, and only then the pistol comes up: never both in view.
TEST_F(WeaponViewTest, ASwitchLowersTheOldWeaponOutOfSightBeforeTheNewOneRises) {
    ASSERT_FALSE(pistol.gameObject().activeSelf());
    manager.StartCoroutine(manager.SelectWeapon(2, false, false));
    // The negative values mark what was never seen, so a rifle that never shows or a pistol that
    // never comes fails the checks after the loop.
    float lastLowered = 0, loweredWhenHidden = -1, lowestWhenHidden = 0;
    int riflesLastFrame = -1, pistolsFirstFrame = -1;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        const bool rifleShown = rifle.gameObject().activeSelf(),
                   pistolShown = pistol.gameObject().activeSelf();
        ASSERT_FALSE(rifleShown && pistolShown) << "frame " << frame;
        // Overwritten on each frame the rifle is shown, so after the loop these hold its last
        // visible frame.
        if (rifleShown) {
            EXPECT_GE(view.lowered(), lastLowered) << "going down, frame " << frame;
            lastLowered = view.lowered();
            loweredWhenHidden = view.lowered();
            lowestWhenHidden = model.transform().localPosition().y;
            riflesLastFrame = frame;
        }
        if (pistolShown && pistolsFirstFrame < 0) {
            pistolsFirstFrame = frame;
            EXPECT_GT(pistolView.lowered(), 0.8f) << "comes up from below";
        }
    }
    EXPECT_GT(loweredWhenHidden, 0.9f) << "out of sight by the time it is put away";
    EXPECT_LT(lowestWhenHidden, rest.y - 0.2f);
    // No frame passes with empty hands, and none with both weapons.
    EXPECT_EQ(pistolsFirstFrame, riflesLastFrame + 1);
    EXPECT_FLOAT_EQ(pistolView.lowered(), 0) << "in hand at the end";
    EXPECT_EQ(manager.puttingAway(), nullptr);
}

TEST_F(WeaponViewTest, EachShotThrowsACaseOutToTheRightFromAPoolThatNeverGrows) {
    const auto shown = [&] {
        int n = 0;
        for (engine::GameObject* shell : view.shells)
            n += shell->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0);
    ASSERT_TRUE(rifle.Fire(true));
    Frames(10);
    EXPECT_EQ(shown(), 1);
    EXPECT_GT(view.shells[0]->transform().localPosition().x, rest.x + 0.1f) << "out to the right";
    Frames(40);
    EXPECT_EQ(shown(), 0) << "put away once it has fallen";
    // Ten rounds keep the next three shots clear of a reload, which would refuse them.
    rifle.bulletsLeft = rifle.bulletsPerClip = 10;
    for (int shot = 0; shot < 3;
         ++shot) {  // the second, third and fourth: the fourth takes the first case again
        ASSERT_TRUE(rifle.Fire(true));
        // 31 frames are 0.52 s, just over the rifle's 0.5 s between shots.
        Frames(31);
    }
    EXPECT_EQ(view.shells.size(), 3u);
    // The fourth case was thrown 31 frames ago and is still in the air; the second has had 93
    // frames, and the first shot showed that 50 are enough to put one away.
    EXPECT_TRUE(view.shells[0]->activeSelf());
    EXPECT_FALSE(view.shells[1]->activeSelf());
}

}  // namespace
}  // namespace kittest
