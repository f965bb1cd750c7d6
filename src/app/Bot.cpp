#include "app/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mission/Cell.h"
#include "mission/GameManager.h"
#include "mission/RefillAmmo.h"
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

constexpr float kChest = 1.15f, kChestRadius = 0.38f;  // a body zone at rest, metres above the feet
constexpr float kHead = 1.62f, kHeadRadius = 0.2f;     // and a head
constexpr float kMargin = 3;                           // metres it keeps beyond an enemy's reach
constexpr float kCloseIn = 0.4f;  // share of its weapon's range it closes to when it cannot outrange them
constexpr float kFarthest = 20;   // metres it fights from at most, even with a long reach
constexpr float kGrenadeMin = 8, kGrenadeMax = 15;  // metres it throws grenades over
constexpr float kGuardRadius = 16;  // metres: on its way to a cell it stops only for enemies this near
constexpr float kGrabRadius = 8;    // metres: a charged cell it goes for unless an enemy fights it this near
constexpr float kWalk = 0.7f;       // joystick push: a brisk walk, short of sprinting
constexpr float kProbe = 1.2f;      // metres ahead it looks for walls and cover
constexpr float kLowAmmo = 1;       // magazines left of the primary that send it to the station

engine::Button* ButtonAt(engine::World& world, const char* path) {
    engine::GameObject* o = world.Find(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// Signed yaw in degrees from `forward` to `direction`, both flattened; positive to the right.
float YawTo(Vec3 forward, Vec3 direction) {
    forward.y = 0;
    direction.y = 0;
    float angle = engine::Angle(forward, direction);
    return engine::Cross(forward, direction).y < 0 ? -angle : angle;
}

// `v` turned about the vertical by `degrees`, clockwise seen from above.
Vec3 Turned(Vec3 v, float degrees) {
    float radians = degrees * engine::kDeg2Rad, c = std::cos(radians), s = std::sin(radians);
    return {v.x * c + v.z * s, 0, v.z * c - v.x * s};
}

float Reach(const kit::Weapon* weapon) {
    if (!weapon || weapon->unarmed) return 0;
    return weapon->isMelee() ? weapon->meleeRange : weapon->range;
}

// Whether the weapon lands its shots on a head at this distance, most of the time.
bool Precise(const kit::Weapon* weapon, float distance) {
    return weapon && !weapon->isMelee() && weapon->spread * distance < kHeadRadius * 0.75f;
}

// Where an enemy's zone stands and how large it is.
struct Aim {
    Vec3 point;
    float radius = 0;
};

// An enemy's head and body zones as they stand this frame: the body is the
// largest zone other than the head.
std::array<Aim, 2> AimsOf(const kit::EnemyBrain& enemy) {
    std::array<Aim, 2> aims;
    auto take = [&aims](const engine::GameObject& o) {
        for (const kit::BodyPart* zone : o.GetComponents<kit::BodyPart>()) {
            if (!zone->isActiveAndEnabled()) continue;
            if (zone->isHead()) {
                aims[0] = {zone->WorldCenter(), zone->radius};
            } else if (zone->radius > aims[1].radius) {
                aims[1] = {zone->WorldCenter(), zone->radius};
            }
        }
    };
    take(enemy.gameObject());
    for (const engine::GameObject* child : enemy.gameObject().children())
        take(*child);
    return aims;
}

// The station while it can still refill.
const RefillAmmo* Station(engine::World& world) {
    int level = world.prefs().GetInt(progress::SelectedLevel.name);
    engine::GameObject* o = world.Find("Levels/Level" + std::to_string(level) + "/AmmoStation");
    const RefillAmmo* station = o && o->activeInHierarchy() ? o->GetComponent<RefillAmmo>() : nullptr;
    return station && station->Active ? station : nullptr;
}

// The cell while it waits for the player: to be charged, or collected.
const Cell* WaitingCell() {
    const Cell* cell = Cell::instance;
    if (!cell || !cell->isActiveAndEnabled()) return nullptr;
    return cell->State == CellState::Static || cell->State == CellState::Charged ? cell : nullptr;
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
    if (world.time().timeScale == 0 || kit::Player::instance->hitPoints < 1 ||
        GameManager::instance->PlayerDead) {
        Release(world);
        return;
    }
    Fight(world);
}

namespace {

constexpr std::string_view kPanelNames[] = {"Help1",     "Help2",        "Help3",         "Help4",
                                            "LevelHelp", "GrenadeOffer", "CellActivator", "CellCollector"};

// The lengths of those names, as bits: most of a canvas's children have none of them.
constexpr unsigned long long kPanelNameLengths = [] {
    unsigned long long bits = 0;
    for (std::string_view name : kPanelNames)
        bits |= 1ull << name.size();
    return bits;
}();

}  // namespace

void Bot::FindPanels(engine::World& world) {
    world.RootsNamed("CanvasMain", canvases_);
    panels_.assign(canvases_.size(), {});
    for (size_t c = 0; c < canvases_.size(); ++c) {
        for (const engine::GameObject* child : canvases_[c]->children()) {
            const size_t length = child->name.size();
            if (length >= 64 || !(kPanelNameLengths >> length & 1) || child->IsDestroyed()) continue;
            for (int p = 0; p < kPanels; ++p) {
                if (!panels_[c][p] && child->name == kPanelNames[p]) {
                    panels_[c][p] = child;
                    break;
                }
            }
        }
    }
}

void Bot::AnswerPanels(engine::World& world) {
    // A panel is shown when the first canvas that has it shows it.
    FindPanels(world);
    auto shown = [&](int panel, std::string_view button = {}) {
        for (const auto& found : panels_) {
            const engine::GameObject* o = found[panel];
            if (o && !button.empty()) o = o->Find(button);
            if (o) return o->activeInHierarchy();
        }
        return false;
    };
    const engine::Screen& screen = world.screen();
    // The tutorial asks for a touch on one half of the screen, then for its buttons.
    if (shown(kHelp1) || shown(kHelp2)) {
        bool right = shown(kHelp1);
        float x = right ? screen.width * 0.75f : screen.width * 0.25f;
        world.input().FeedTouch(0, {x, screen.height * 0.5f}, engine::TouchPhase::Began);
        touching_ = true;
        return;
    }
    const std::pair<Panel, std::string_view> taps[] = {{kHelp3, "OK"},        {kHelp4, "OK"},
                                                       {kLevelHelp, "Close"}, {kGrenadeOffer, "Close"},
                                                       {kCellActivator, {}},  {kCellCollector, {}}};
    for (const auto& [panel, button] : taps) {
        if (!shown(panel, button)) continue;
        std::string path = "CanvasMain/" + std::string(kPanelNames[panel]);
        if (!button.empty()) path += "/" + std::string(button);
        Tap(world, path.c_str());
        FindPanels(world);  // the press may have changed the canvas
    }
}

void Bot::Fight(engine::World& world) {
    if (!kit::CameraRig::main) {
        Release(world);
        return;
    }
    const Vec3 position = kit::Player::instance->transform().position();
    const Vec3 eye = kit::CameraRig::main->transform().position();
    const kit::PhysicsWorld* physics = kit::PhysicsWorld::instance;
    const kit::WeaponManager* weapons = kit::WeaponManager::instance;
    const kit::Weapon* held = weapons ? weapons->current() : nullptr;

    // Every enemy still standing.
    seen_.clear();
    if (kit::NpcRegistry::instance) {
        for (kit::EnemyBrain* npc : kit::NpcRegistry::instance->npcs) {
            if (!npc || !npc->isActiveAndEnabled()) continue;
            const Vec3 at = npc->transform().position();
            seen_.push_back(Sighting{npc, at, engine::Distance(at, position), false, {}});
        }
    }
    // Where to aim on one: the head when the weapon is precise enough, the
    // chest otherwise, whichever cover leaves open. It costs rays, so only the
    // enemies that could be the target are looked at.
    auto look = [&](Sighting& s, const std::array<Aim, 2>& aims) {
        const bool head = Precise(held, s.distance);
        for (const Aim& aim : {aims[head ? 0 : 1], aims[head ? 1 : 0]}) {
            s.aimPoint = aim.point;
            s.aimRadius = aim.radius;
            s.clear = physics && !physics->Blocked(eye, s.aimPoint);
            if (s.clear) break;
        }
    };
    // The candidates are looked at where a body's zones stand at rest; only the
    // target, once chosen, where its pose puts them, which costs a posing.
    auto glance = [&](Sighting& s) {
        look(s, {Aim{s.position + Vec3{0, kHead, 0}, kHeadRadius},
                 Aim{s.position + Vec3{0, kChest, 0}, kChestRadius}});
    };

    // The target: of the enemies in the sights and within reach, the nearest
    // awake one; failing that, the nearest anywhere, to go after. On its way to
    // the cell and while it guards it, it picks no fight with enemies that
    // neither come for it nor stand near.
    const float reach = Reach(held);
    const bool forCell = Cell::instance && Cell::instance->isActiveAndEnabled() &&
                         Cell::instance->State != CellState::Collected;
    auto wanted = [&](const Sighting& s) {
        return !forCell || s.enemy->huntPlayer || s.distance < kGuardRadius;
    };
    auto withinReach = [&](const Sighting& s) { return s.distance <= std::max(reach, 1.0f); };
    Sighting* target = nullptr;
    auto rank = [](const Sighting& s) { return s.distance - (s.enemy->huntPlayer ? 1000 : 0); };
    for (Sighting& s : seen_) {
        if (!wanted(s) || !withinReach(s)) continue;
        glance(s);
        if (s.clear && (!target || rank(s) < rank(*target))) target = &s;
    }
    if (!target) {
        for (Sighting& s : seen_) {
            if (wanted(s) && (!target || s.distance < target->distance)) target = &s;
        }
        if (target && !withinReach(*target)) glance(*target);
    }
    if (target && target->clear) look(*target, AimsOf(*target->enemy));

    bool full = false;
    Vec3 way = Way(world, held, target, full);
    Walk(world, way, full);

    float yawError = 0, pitchError = 0;
    if (target) {
        Look(world, target->aimPoint, yawError, pitchError);
    } else if (way.Length() > 0) {
        Look(world, eye + way, yawError, pitchError);
    } else {
        Look(world, eye + Flat(kit::CameraRig::main->transform().forward()), yawError, pitchError);
    }
    Throw(world, target, yawError);
    Shoot(world, held, target, yawError, pitchError);
}

Vec3 Bot::Way(engine::World& world, const kit::Weapon* held, const Sighting* target, bool& full) {
    const Vec3 position = kit::Player::instance->transform().position();
    const float reach = Reach(held);
    auto toward = [&](Vec3 goal) {
        Vec3 v = Flat(goal - position);
        return v.Length() > 0.3f ? v.Normalized() : Vec3{};
    };

    // A cell still to be charged comes first: it walks there, shooting on the
    // way, and stands to fight only whoever comes near.
    const Cell* cell = WaitingCell();
    if (cell && cell->State == CellState::Static) {
        bool near = target && target->clear && target->enemy->huntPlayer && target->distance < kGuardRadius &&
                    target->distance <= reach;
        return near ? Vec3{} : toward(cell->transform().position());
    }

    // Back to the charged cell to collect it, before keeping away from anyone, unless an awake
    // enemy close by is in the sights.
    if (cell && !(target && target->clear && target->enemy->huntPlayer && target->distance < kGrabRadius &&
                  target->distance <= reach))
        return toward(cell->transform().position());

    // Away from every awake enemy that is, or is about to be, within its own
    // reach, as long as the weapon reaches farther than it does.
    Vec3 away{};
    for (const Sighting& s : seen_) {
        const float danger = s.enemy->attackRange + kMargin;
        if (!s.enemy->huntPlayer || s.enemy->attackRange <= 0 || s.distance >= danger || reach < danger + 2)
            continue;
        away += Flat(position - s.position).Normalized() * ((danger - s.distance) / danger + 0.2f);
    }
    if (away.Length() > 1e-3f) {
        full = true;
        return away.Normalized();
    }

    const bool fighting = target && target->clear && target->distance <= reach;
    // To the station when the primary is down to its last magazine, unless
    // someone is in the sights.
    const kit::WeaponManager* weapons = kit::WeaponManager::instance;
    const kit::Weapon* primary =
        weapons && weapons->weaponOrder.size() > 1 ? weapons->weaponOrder[1] : nullptr;
    if (primary && !primary->isMelee() &&
        primary->bulletsLeft + primary->ammo <= primary->bulletsPerClip * kLowAmmo && !fighting) {
        if (const RefillAmmo* station = Station(world)) return toward(station->transform().position());
    }
    // While the cell charges it guards it: it keeps near and goes after no one far from it.
    if (const Cell* charging = Cell::instance;
        charging && charging->isActiveAndEnabled() && charging->State == CellState::Activated) {
        const Vec3 post = charging->transform().position();
        if (engine::Distance(Flat(position), Flat(post)) > kGuardRadius) return toward(post);
        if (!target || engine::Distance(Flat(target->position), Flat(post)) > kGuardRadius) return {};
    }
    if (!target) return {};

    // After the target: round the cover that hides it, or to the distance it
    // fights from: just out of the target's reach when the weapon outranges it,
    // close in when it does not.
    if (!target->clear || target->distance > reach) return toward(target->position);
    const float danger = target->enemy->attackRange + kMargin;
    float from = target->enemy->attackRange > 0 && reach >= danger + 2 ? danger + 1 : reach * kCloseIn;
    if (held && held->isMelee()) from = reach * 0.6f;
    from = std::min(from, kFarthest);
    if (target->distance > from) return toward(target->position);
    return {};
}

void Bot::Walk(engine::World& world, Vec3 way, bool full) {
    engine::TouchControls& controls = world.touchControls();
    kit::Player& player = *kit::Player::instance;
    const Vec3 position = player.transform().position();
    const double now = world.time().time;
    const kit::PhysicsWorld* physics = kit::PhysicsWorld::instance;

    // Round a wall or a box in the way: the nearest turn that is clear, to the
    // side it last sidestepped to first.
    auto clear = [&](Vec3 direction) {
        if (!physics) return true;
        for (float height : {0.4f, 1.2f}) {
            Vec3 at = position + Vec3{0, height, 0};
            if (physics->Blocked(at, at + direction * kProbe)) return false;
        }
        return true;
    };
    bool moving = way.Length() > 0;
    if (moving) {
        for (float turn : {0.0f, 45.0f, 90.0f, 135.0f}) {
            Vec3 one = Turned(way, turn * strafeSide_), other = Turned(way, -turn * strafeSide_);
            if (clear(one)) {
                way = one;
                break;
            }
            if (clear(other)) {
                way = other;
                break;
            }
        }
    }

    Vec3 local = player.transform().InverseTransformDirection(way);
    float push = full ? 1 : kWalk;
    float forward = moving ? local.z * push : 0, side = moving ? local.x * push : 0;
    if (moving && engine::Distance(position, lastPosition_) < 0.01f) {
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
}

void Bot::Look(engine::World& world, Vec3 at, float& yawError, float& pitchError) {
    engine::Transform& eye = kit::CameraRig::main->transform();
    Vec3 toTarget = at - eye.position();
    yawError = YawTo(eye.forward(), toTarget);
    float flat = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);
    float wantPitch = std::atan2(toTarget.y, flat) * engine::kRad2Deg;  // up is positive
    float havePitch = std::asin(std::clamp(eye.forward().y, -1.0f, 1.0f)) * engine::kRad2Deg;
    pitchError = wantPitch - havePitch;
    engine::TouchControls& controls = world.touchControls();
    controls.SetAxis("Touchpad", "Horizontal", std::clamp(yawError / 25, -1.0f, 1.0f));
    controls.SetAxis("Touchpad", "Vertical", std::clamp(pitchError / 25, -1.0f, 1.0f));
}

// Grenades from mission 3 on, at middle range, now and then: one press
// readies a grenade, the next throws it.
void Bot::Throw(engine::World& world, const Sighting* target, float yawError) {
    const double now = world.time().time;
    int level = world.prefs().GetInt(progress::SelectedLevel.name);
    kit::WeaponManager* weapons = kit::WeaponManager::instance;
    int grenades = weapons && !weapons->grenadeOrder.empty() && weapons->grenadeOrder[0]
                       ? weapons->grenadeOrder[0]->ammo
                       : 0;
    bool throwNow = grenadeStep_ == 1;
    bool readyNow = !throwNow && level >= 3 && grenades > 0 && target && target->clear &&
                    now >= nextGrenade_ && target->distance > kGrenadeMin && target->distance < kGrenadeMax &&
                    std::fabs(yawError) < 5;
    if ((throwNow || readyNow) && Tap(world, "CanvasMain/HUD/Grenade")) {
        grenadeStep_ = readyNow ? 1 : 0;
        if (throwNow) nextGrenade_ = now + 8;
    }
}

// Holds the trigger while the aim is on the zone it aims at. A semi-automatic
// fires once a pull, so it lets go every other frame.
void Bot::Shoot(engine::World& world, const kit::Weapon* held, const Sighting* target, float yawError,
                float pitchError) {
    bool onTarget = false;
    if (target && target->clear && target->distance <= Reach(held)) {
        float radius = target->aimRadius * 0.7f;
        float cone = std::clamp(std::atan2(radius, target->distance) * engine::kRad2Deg, 0.4f, 3.0f);
        onTarget = std::fabs(yawError) < cone && std::fabs(pitchError) < cone;
    }
    bool pull = onTarget && !(held && held->semiAuto && firing_);
    if (pull != firing_) {
        Hold(world, "CanvasMain/HUD/Fire", pull);
        firing_ = pull;
    }
}
