#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "mission/GameManager.h"
#include "platform/engine/Ui.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/Physics.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"
#include "progress/Keys.h"

namespace {

using engine::Vec3;

constexpr float kChest = 1.15f;        // where it aims on an enemy, metres above its feet
constexpr float kCloseEnough = 7;      // metres: it stops walking and stands its ground
constexpr float kFireCone = 3;         // degrees off the aim it still fires
constexpr float kGrenadeMin = 8, kGrenadeMax = 15;  // metres it throws grenades over

bool Shown(engine::World& world, const char* path) {
    engine::GameObject* o = world.Find(path);
    return o && o->activeInHierarchy();
}

// Signed yaw in degrees from `forward` to `direction`, both flattened; positive to the right.
float YawTo(Vec3 forward, Vec3 direction) {
    forward.y = 0;
    direction.y = 0;
    float angle = engine::Angle(forward, direction);
    return engine::Cross(forward, direction).y < 0 ? -angle : angle;
}

// The nearest enemy still standing, or null.
kit::EnemyBrain* NearestEnemy(Vec3 from) {
    if (!kit::NpcRegistry::instance) return nullptr;
    kit::EnemyBrain* best = nullptr;
    float bestDistance = 0;
    for (kit::EnemyBrain* npc : kit::NpcRegistry::instance->npcs) {
        if (!npc || !npc->isActiveAndEnabled()) continue;
        float d = engine::Distance(npc->transform().position(), from);
        if (!best || d < bestDistance) {
            best = npc;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

namespace {
engine::Button* ButtonAt(engine::World& world, const char* path) {
    engine::GameObject* o = world.Find(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

bool Bot::Hold(engine::World& world, const char* path, bool down) {
    engine::Button* button = ButtonAt(world, path);
    return button && (down ? button->PointerDown() : button->PointerUp());
}

bool Bot::Tap(engine::World& world, const char* path) {
    engine::Button* button = ButtonAt(world, path);
    return button && button->Press();
}

void Bot::Release(engine::World& world) {
    if (firing_) Hold(world, "CanvasMain/HUD/Fire", false);
    firing_ = false;
    engine::TouchControls& controls = world.touchControls();
    controls.Reset("Joystick");
    controls.Reset("Touchpad");
    if (touching_) world.input().FeedTouch(0, {}, engine::TouchPhase::Ended);
    touching_ = false;
    grenadeStep_ = 0;
}

void Bot::Tick(engine::World& world) {
    if (!GameManager::instance || !kit::Player::instance) return;
    if (touching_) {
        world.input().FeedTouch(0, {}, engine::TouchPhase::Ended);
        touching_ = false;
        return;
    }
    AnswerPanels(world);
    if (world.time().timeScale == 0 || kit::Player::instance->hitPoints < 1 || GameManager::instance->PlayerDead) {
        Release(world);
        return;
    }
    Fight(world);
}

void Bot::AnswerPanels(engine::World& world) {
    const engine::Screen& screen = world.screen();
    // The tutorial asks for a touch on one half of the screen, then for its buttons.
    if (Shown(world, "CanvasMain/Help1") || Shown(world, "CanvasMain/Help2")) {
        bool right = Shown(world, "CanvasMain/Help1");
        float x = right ? screen.width * 0.75f : screen.width * 0.25f;
        world.input().FeedTouch(0, {x, screen.height * 0.5f}, engine::TouchPhase::Began);
        touching_ = true;
        return;
    }
    for (const char* path : {"CanvasMain/Help3/OK", "CanvasMain/Help4/OK", "CanvasMain/LevelHelp/Close",
                             "CanvasMain/GrenadeOffer/Close"}) {
        if (Shown(world, path)) Tap(world, path);
    }
}

void Bot::Fight(engine::World& world) {
    engine::TouchControls& controls = world.touchControls();
    kit::Player& player = *kit::Player::instance;
    kit::EnemyBrain* target = NearestEnemy(player.transform().position());
    if (!target || !kit::CameraRig::main) {
        Release(world);
        return;
    }
    const double now = world.time().time;
    engine::Transform& eye = kit::CameraRig::main->transform();
    Vec3 aimPoint = target->transform().position() + Vec3{0, kChest, 0};
    Vec3 toTarget = aimPoint - eye.position();
    float distance = toTarget.Length();

    // Look: turn the touchpad in proportion to how far off the aim is.
    float yawError = YawTo(eye.forward(), toTarget);
    float flat = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);
    float wantPitch = std::atan2(toTarget.y, flat) * engine::kRad2Deg;  // up is positive
    float havePitch = std::asin(std::clamp(eye.forward().y, -1.0f, 1.0f)) * engine::kRad2Deg;
    float pitchError = wantPitch - havePitch;
    controls.SetAxis("Touchpad", "Horizontal", std::clamp(yawError / 25, -1.0f, 1.0f));
    controls.SetAxis("Touchpad", "Vertical", std::clamp(pitchError / 25, -1.0f, 1.0f));

    // Walk: close in while facing the enemy; sidestep when cover holds it up.
    const kit::PhysicsWorld* physics = kit::PhysicsWorld::instance;
    bool clearShot = physics && !physics->Blocked(eye.position(), aimPoint);
    Vec3 position = player.transform().position();
    float forward = 0, side = 0;
    if ((distance > kCloseEnough || !clearShot) && std::fabs(yawError) < 35) forward = 0.7f;
    if (forward > 0 && engine::Distance(position, lastPosition_) < 0.01f) {
        if (stuckSince_ < 0) stuckSince_ = now;
        if (now - stuckSince_ > 0.5 && now >= strafeUntil_) {
            strafeUntil_ = now + 1.2;
            strafeSide_ = -strafeSide_;
        }
    } else {
        stuckSince_ = -1;
    }
    if (now < strafeUntil_) side = strafeSide_;
    lastPosition_ = position;
    controls.SetAxis("Joystick", "Vertical", forward);
    controls.SetAxis("Joystick", "Horizontal", side);

    // Grenades from mission 3 on, at middle range, now and then: one press
    // readies a grenade, the next throws it.
    int level = world.prefs().GetInt(progress::SelectedLevel.name);
    kit::WeaponManager* weapons = kit::WeaponManager::instance;
    int grenades = weapons && !weapons->grenadeOrder.empty() && weapons->grenadeOrder[0] ? weapons->grenadeOrder[0]->ammo : 0;
    bool throwNow = grenadeStep_ == 1;
    bool readyNow = !throwNow && level >= 3 && grenades > 0 && clearShot && now >= nextGrenade_ &&
                    distance > kGrenadeMin && distance < kGrenadeMax && std::fabs(yawError) < 5;
    if ((throwNow || readyNow) && Tap(world, "CanvasMain/HUD/Grenade")) {
        grenadeStep_ = readyNow ? 1 : 0;
        if (throwNow) nextGrenade_ = now + 8;
    }

    // Fire: hold the trigger while the enemy is in the sights and in view.
    bool onTarget = clearShot && std::fabs(yawError) < kFireCone && std::fabs(pitchError) < kFireCone * 2;
    if (onTarget != firing_) {
        Hold(world, "CanvasMain/HUD/Fire", onTarget);
        firing_ = onTarget;
    }
}
