/*
 * Plays a rifle frame by frame and checks how the model before the eye answers: the kick and flash
 * of a shot, then the dip of a reload. The fixture hangs the model under the rifle, and the flash
 * and tracer under the model, then runs two frames before a test begins. Each test fires the rifle
 * itself and compares the model's position with the rest position.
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
        // Two rounds: the first shot leaves the rifle loaded, the second empties it and brings on
        // the reload.
        rifle.bulletsPerClip = rifle.bulletsLeft = 2;
        rifle.fireRate = 0.5f;
        rifle.reloadTime = 1;
        manager.primaryCandidates.push_back(&rifle);
        model.transform().SetLocalPosition(rest);
        view.weapon = &rifle;
        view.muzzleFlash = &flash;
        view.tracer = &tracer;
        Frames(2);
    }
    // True needs both objects on; false says only that at least one is off.
    bool FlashShown() const { return flash.activeSelf() && tracer.activeSelf(); }

    // Members are built in declaration order, so each parent must stand above the objects created
    // under it.
    kit::Weapon& rifle = world.CreateObject("Rifle", &weapons).AddComponent<kit::Weapon>();
    engine::GameObject& model = world.CreateObject("Model", &rifle.gameObject());
    kit::WeaponView& view = model.AddComponent<kit::WeaponView>();
    engine::GameObject& flash = world.CreateObject("MuzzleFlash", &model);
    engine::GameObject& tracer = world.CreateObject("Tracer", &model);
    const engine::Vec3 rest{0.2f, -0.2f, 0.3f};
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
    Frames(6);
    EXPECT_FLOAT_EQ(view.recoil(), 0);
    EXPECT_NEAR(model.transform().localPosition().z, rest.z, 1e-5);
}

TEST_F(WeaponViewTest, ReloadingLowersTheModelAndRaisesItAfter) {
    rifle.Fire(true);
    // 40 frames are about 0.67 s, longer than the 0.5 s fireRate.
    Frames(40);
    rifle.Fire(false);  // the last cartridge: the reload follows
    // 0.5 s, half of the 1 s reload; the 60 frames further down bring it to 1.5 s, past the end.
    Frames(30);
    ASSERT_TRUE(rifle.reloading());
    EXPECT_LT(model.transform().localPosition().y, rest.y - 0.1f);
    Frames(60);
    ASSERT_FALSE(rifle.reloading());
    EXPECT_NEAR(model.transform().localPosition().y, rest.y, 1e-5);
}

}  // namespace
}  // namespace kittest
