#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "mission/Cell.h"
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

constexpr float kChest = 1.15f;        // where it aims on an enemy, metres above its feet...
constexpr float kHead = 1.62f;         // ...or here when cover hides the chest
constexpr float kCloseEnough = 7;      // metres: it stops walking and stands its ground
constexpr float kFireCone = 3;         // degrees off the aim it still fires
constexpr float kGrenadeMin = 8, kGrenadeMax = 15;  // metres it throws grenades over
constexpr float kGuardRadius = 16;     // metres: on a cell mission it fights only enemies this near
constexpr float kAtPost = 0.6f;        // metres from the cell's centre counts as standing in it
constexpr float kWalk = 0.7f;          // joystick push: a brisk walk, short of sprinting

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
                             "CanvasMain/GrenadeOffer/Close", "CanvasMain/CellActivator", "CanvasMain/CellCollector"}) {
        if (Shown(world, path)) Tap(world, path);
    }
}

void Bot::Fight(engine::World& world) {
    engine::TouchControls& controls = world.touchControls();
    kit::Player& player = *kit::Player::instance;
    if (!kit::CameraRig::main) {
        Release(world);
        return;
    }
    const double now = world.time().time;
    const Vec3 position = player.transform().position();
    engine::Transform& eye = kit::CameraRig::main->transform();
    const kit::PhysicsWorld* physics = kit::PhysicsWorld::instance;

    // A cell mission is won at the cell: walk to it to charge it, guard it
    // while it charges, and walk into it again to collect it. Enemies that
    // come near are fought first; without a cell the nearest is hunted.
    std::optional<Vec3> post;
    if (Cell* cell = Cell::instance; cell && cell->isActiveAndEnabled() && cell->State != CellState::Collected) {
        post = cell->transform().position();
    }
    kit::EnemyBrain* enemy = NearestEnemy(position);
    if (enemy && post && engine::Distance(enemy->transform().position(), position) > kGuardRadius) enemy = nullptr;
    if (!enemy && !post) {
        Release(world);
        return;
    }

    // Look: at the enemy's chest, or at its head over cover that hides the
    // chest; level along the way when no one is near.
    Vec3 aimPoint = post ? Vec3{post->x, eye.position().y, post->z} : Vec3{};
    bool clearShot = false;
    if (enemy) {
        for (float height : {kChest, kHead}) {
            aimPoint = enemy->transform().position() + Vec3{0, height, 0};
            clearShot = physics && !physics->Blocked(eye.position(), aimPoint);
            if (clearShot) break;
        }
    }
    Vec3 toTarget = aimPoint - eye.position();
    float distance = toTarget.Length();
    float yawError = YawTo(eye.forward(), toTarget);
    float flat = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);
    float wantPitch = std::atan2(toTarget.y, flat) * engine::kRad2Deg;  // up is positive
    float havePitch = std::asin(std::clamp(eye.forward().y, -1.0f, 1.0f)) * engine::kRad2Deg;
    float pitchError = wantPitch - havePitch;
    controls.SetAxis("Touchpad", "Horizontal", std::clamp(yawError / 25, -1.0f, 1.0f));
    controls.SetAxis("Touchpad", "Vertical", std::clamp(pitchError / 25, -1.0f, 1.0f));

    // Walk: to the post, or close in on the enemy until it is near and in view;
    // the joystick is relative to the facing, so it can walk one way and aim another.
    Vec3 goal = post ? *post : enemy->transform().position();
    Vec3 toGoal = goal - position;
    toGoal.y = 0;
    // On the way to the cell it stands to fight whoever comes near, rather
    // than walk into their crossfire; an enemy behind cover it outflanks.
    bool flanking = enemy && !clearShot;
    bool arrived = post ? (enemy || toGoal.Length() < kAtPost) : (toGoal.Length() < kCloseEnough && clearShot);
    Vec3 local = player.transform().InverseTransformDirection(toGoal.Normalized());
    float forward = arrived ? 0 : local.z * kWalk, side = arrived ? 0 : local.x * kWalk;
    if (flanking && post) {
        forward = 0;
        side = strafeSide_ * kWalk;
    }
    if ((!arrived || flanking) && engine::Distance(position, lastPosition_) < 0.01f) {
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
