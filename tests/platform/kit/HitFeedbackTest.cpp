/*
 * Checks the two on-screen answers to a hit: a marker when the player's shot lands and a flash
 * when the player loses hit points. The fixture arms the player and connects both effects, then
 * the tests fire or change hit points, step frames and read the alpha of the text or image. Both
 * effects must fade to nothing again.
 */
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "platform/engine/Ui.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/HitFeedback.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"

namespace kittest {
namespace {

// The player at the origin looking north with a rifle, an enemy ten metres ahead or off to the side.
class HitFeedbackTest : public ArmedPlayerTest {
protected:
    // Without spread each shot goes straight ahead, so the enemy's position alone decides whether
    // it hits.
    HitFeedbackTest() {
        rifle.spread = 0;
        rifle.fireRate = 0.5f;
        manager.primaryCandidates.push_back(&rifle);
        marker.weapons = {&rifle};
        flash.player = &player;
        Frames(2);
    }
    kit::EnemyDamage& EnemyAt(engine::Vec3 at) {
        engine::GameObject& enemy = world.CreateObject("Enemy");
        enemy.transform().SetLocalPosition(at);
        auto& damage = enemy.AddComponent<kit::EnemyDamage>();
        // Enough hit points that the enemy survives the shots fired at it.
        damage.hitPoints = 1000;
        world.CreateObject("Chest", &enemy).AddComponent<kit::BodyPart>();
        return damage;
    }
    float MarkerAlpha() const { return markerObject.GetComponent<engine::Text>()->color.a; }
    float FlashAlpha() const { return flashObject.GetComponent<engine::Image>()->color.a; }

    kit::Weapon& rifle = world.CreateObject("Rifle", &weapons).AddComponent<kit::Weapon>();
    // The text is added while this member is initialised, so it is already there when the marker
    // component joins the same object below.
    engine::GameObject& markerObject = [this]() -> engine::GameObject& {
        engine::GameObject& o = world.CreateObject("HitMarker");
        o.AddComponent<engine::Text>("x");
        return o;
    }();
    kit::HitMarker& marker = markerObject.AddComponent<kit::HitMarker>();
    engine::GameObject& flashObject = [this]() -> engine::GameObject& {
        engine::GameObject& o = world.CreateObject("DamageFlash");
        o.AddComponent<engine::Image>();
        return o;
    }();
    kit::DamageFlash& flash = flashObject.AddComponent<kit::DamageFlash>();
};

TEST_F(HitFeedbackTest, TheMarkerShowsOnlyForAShotThatLands) {
    EnemyAt({3, 1.6f, 10});  // off the line of fire
    ASSERT_TRUE(rifle.Fire(true));
    Frames(1);
    EXPECT_FLOAT_EQ(MarkerAlpha(), 0) << "a miss shows nothing";

    EnemyAt({0, 1.6f, 10});
    // Half a second, to sit out the rifle's fire rate of 0.5 before the next shot.
    Frames(30);
    ASSERT_TRUE(rifle.Fire(true));
    Frames(1);
    EXPECT_EQ(rifle.hits(), 1);
    EXPECT_GT(MarkerAlpha(), 0.8f);
    Frames(12);  // 0.2 s
    EXPECT_FLOAT_EQ(MarkerAlpha(), 0);
}

TEST_F(HitFeedbackTest, ABlowFlushesTheScreenAndHealingDoesNot) {
    // The flash answers a drop in hit points between frames, here from the starting value to 70.
    // The later rise to 90 must leave the screen clear.
    player.hitPoints = 70;
    Frames(1);
    EXPECT_NEAR(FlashAlpha(), flash.strength, 0.02f);
    Frames(30);  // 0.5 s
    EXPECT_FLOAT_EQ(FlashAlpha(), 0);
    player.hitPoints = 90;
    Frames(1);
    EXPECT_FLOAT_EQ(FlashAlpha(), 0);
}

}  // namespace
}  // namespace kittest
