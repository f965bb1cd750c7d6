#include "platform/kit/HitSparks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/World.h"
#include "platform/kit/Weapon.h"

namespace kit {

using engine::Color;
using engine::Vec3;

namespace {

// The flashes and sparks are brighter than white: the sun's shading of the world would dull
// them to dim blots, and they give light rather than take it.
const SplashLook kLooks[] = {
    // Dust: sand, sandbags, adobe and the desert's rock
    {.core = {1.7f, 1.4f, 1.0f, 1},
     .chips = {0.9f, 0.75f, 0.52f, 1},
     .puff = {1.05f, 0.9f, 0.66f, 0.7f},
     .hole = {0.16f, 0.12f, 0.08f, 1},
     .chipSpeed = 3,
     .chipFall = 1,
     .chipSeconds = 0.35f,
     .puffSize = 0.9f,
     .puffSeconds = 1.0f,
     .coreSize = 0.16f},
    // Grit: concrete and the night's hard ground
    {.core = {1.9f, 1.8f, 1.6f, 1},
     .chips = {0.6f, 0.6f, 0.62f, 1},
     .puff = {0.85f, 0.85f, 0.88f, 0.65f},
     .hole = {0.1f, 0.1f, 0.11f, 1},
     .chipSpeed = 3.5f,
     .chipFall = 1,
     .chipSeconds = 0.3f,
     .puffSize = 0.8f,
     .puffSeconds = 0.9f,
     .coreSize = 0.16f},
    // Snow: snow and ice
    {.core = {2.0f, 2.1f, 2.3f, 1},
     .chips = {1.2f, 1.25f, 1.35f, 1},
     .puff = {1.2f, 1.22f, 1.3f, 0.7f},
     .hole = {0.42f, 0.5f, 0.62f, 1},
     .chipSpeed = 2.5f,
     .chipFall = 1,
     .chipSeconds = 0.4f,
     .puffSize = 0.9f,
     .puffSeconds = 1.1f,
     .coreSize = 0.16f},
    // Sparks: metal sheet and steel
    {.core = {2.6f, 2.2f, 1.2f, 1},
     .chips = {3.0f, 2.2f, 0.8f, 1},
     .puff = {0.6f, 0.6f, 0.62f, 0.45f},
     .hole = {0.05f, 0.05f, 0.05f, 1},
     .chipSpeed = 6,
     .chipFall = 0.3f,
     .chipSeconds = 0.2f,
     .puffSize = 0.45f,
     .puffSeconds = 0.6f,
     .coreSize = 0.25f},
    // Splinters: wood
    {.core = {1.6f, 1.3f, 0.9f, 1},
     .chips = {0.55f, 0.38f, 0.2f, 1},
     .puff = {0.8f, 0.65f, 0.45f, 0.55f},
     .hole = {0.1f, 0.07f, 0.04f, 1},
     .chipSpeed = 3.5f,
     .chipFall = 1,
     .chipSeconds = 0.45f,
     .puffSize = 0.55f,
     .puffSeconds = 0.7f,
     .coreSize = 0.14f},
    // Goo: the hive's resin, chitin and veins
    {.core = {1.5f, 1.0f, 1.9f, 1},
     .chips = {0.5f, 0.32f, 0.62f, 1},
     .puff = {0.7f, 0.5f, 0.8f, 0.6f},
     .hole = {0.12f, 0.2f, 0.06f, 1},
     .chipSpeed = 2.5f,
     .chipFall = 1,
     .chipSeconds = 0.4f,
     .puffSize = 0.6f,
     .puffSeconds = 0.8f,
     .coreSize = 0.15f},
    // Blood: a soldier's or a giant's body
    {.core = {0.9f, 0.05f, 0.04f, 1},
     .chips = {0.5f, 0.02f, 0.02f, 1},
     .puff = {0.5f, 0.03f, 0.03f, 0.5f},
     .hole = {0, 0, 0, 0},
     .chipSpeed = 2.5f,
     .chipFall = 1,
     .chipSeconds = 0.45f,
     .puffSize = 0.5f,
     .puffSeconds = 0.4f,
     .coreSize = 0.12f},
    // Ichor: an alien's hide
    {.core = {0.8f, 1.5f, 0.2f, 1},
     .chips = {0.45f, 0.8f, 0.1f, 1},
     .puff = {0.45f, 0.8f, 0.15f, 0.55f},
     .hole = {0, 0, 0, 0},
     .chipSpeed = 2.5f,
     .chipFall = 1,
     .chipSeconds = 0.45f,
     .puffSize = 0.5f,
     .puffSeconds = 0.4f,
     .coreSize = 0.12f},
};
// In the order of `Splash`.
static_assert(std::size(kLooks) == static_cast<size_t>(Splash::Ichor) + 1);

struct Named {
    std::string_view surface;
    Splash splash;
};
constexpr Named kSurfaces[] = {
    {"sand", Splash::Dust},    {"sandbags", Splash::Dust},  {"adobe", Splash::Dust},
    {"rock", Splash::Dust},    {"concrete", Splash::Grit},  {"night-ground", Splash::Grit},
    {"snow", Splash::Snow},    {"ice", Splash::Snow},       {"metal", Splash::Sparks},
    {"steel", Splash::Sparks}, {"wood", Splash::Splinters}, {"resin", Splash::Goo},
    {"chitin", Splash::Goo},   {"veins", Splash::Goo},
};

constexpr float kStreakLength = 0.12f;  // metres
constexpr float kStreakWidth = 0.025f;
constexpr float kSlashLength = 0.8f;  // metres across a body a blow slashes
constexpr float kMeleeSize = 1.8f;    // a blow's burst against a shot's
constexpr float kLift = 0.02f;        // metres off the surface, so that the core is not buried in it
constexpr float kHoleLift = 0.006f;   // a mark's centre off the surface it is on
constexpr float kHoleDepth = 0.004f;
constexpr float kHoleWidth = 0.1f;
constexpr float kHoleFade = 1;         // seconds a mark takes to shrink away
constexpr float kSpread = 0.9f;        // how far the chips lean away from the surface's normal
constexpr float kTurnPerBurst = 0.7f;  // radians: each burst's chips fly a little differently
constexpr float kGravity = 9.8f;
constexpr float kOnPart = 0.02f;  // metres off a part's box that still count as on it

// Two directions along a surface, to fan things out around its normal.
void Across(const Vec3& n, Vec3& along, Vec3& across) {
    along = engine::Cross(n, std::fabs(n.y) < 0.9f ? Vec3::Up() : Vec3::Right()).Normalized();
    across = engine::Cross(n, along);
}

void Enable(engine::Renderer& look, bool on) {
    if (look.enabled() != on) look.SetEnabled(on);
}

// How far `point` lies outside the box of a renderer on `object`, in the object's own units.
float OutsideOf(const engine::GameObject& object, const engine::Renderer& look, const Vec3& point) {
    const Vec3 p = object.transform().InverseTransformPoint(point);
    const Vec3 out{std::max(std::fabs(p.x) - look.size.x / 2, 0.0f),
                   std::max(std::fabs(p.y) - look.size.y / 2, 0.0f),
                   std::max(std::fabs(p.z) - look.size.z / 2, 0.0f)};
    return out.Length();
}

// The textured renderer under `object` nearest to `point`.
void Nearest(const engine::GameObject& object, const Vec3& point, const engine::Renderer*& best,
             float& bestOut, float& bestVolume, int depth) {
    for (const engine::GameObject* child : object.children()) {
        if (!child->activeSelf()) continue;
        const auto* look = child->GetComponent<engine::Renderer>();
        if (look && !look->material.empty()) {
            // Outside by a hair counts as on it; of the parts a point is on, the smallest is
            // the one seen there: a band round a crate, a plate on a wall.
            const float out = std::max(OutsideOf(*child, *look, point) - kOnPart, 0.0f);
            const float volume = look->size.x * look->size.y * look->size.z;
            if (!best || out < bestOut || (out == bestOut && volume < bestVolume)) {
                best = look;
                bestOut = out;
                bestVolume = volume;
            }
        }
        if (depth > 0) Nearest(*child, point, best, bestOut, bestVolume, depth - 1);
    }
}

}  // namespace

float HitSparks::Glow(float age, float lifetime) {
    if (lifetime <= 0 || age >= lifetime) return 0;
    return 1 - std::max(age, 0.0f) / lifetime;
}

Splash HitSparks::SplashOf(std::string_view material) {
    const size_t dash = material.find('-');
    const std::string_view surface = dash == std::string_view::npos ? material : material.substr(dash + 1);
    for (const Named& named : kSurfaces) {
        if (named.surface == surface) return named.splash;
    }
    return Splash::Dust;
}

const SplashLook& HitSparks::LookOf(Splash splash) {
    return kLooks[static_cast<size_t>(splash)];
}

Splash HitSparks::SplashAt(const engine::GameObject* struck, Vec3 point, bool onZone) {
    if (struck) {
        if (const auto* own = struck->GetComponentInParent<ImpactMaterial>()) return own->splash;
    }
    if (onZone || !struck) return onZone ? Splash::Ichor : Splash::Dust;
    const auto* look = struck->GetComponent<engine::Renderer>();
    if (look && !look->material.empty()) return SplashOf(look->material);
    // A structure keeps its collider on its root and its looks on the parts.
    const engine::Renderer* best = nullptr;
    float out = 0, volume = 0;
    Nearest(*struck, point, best, out, volume, 1);
    return best ? SplashOf(best->material) : Splash::Dust;
}

// ---------------------------------------------------------------- set-up

void HitSparks::Start() {
    impactsSeen_.clear();
    for (const Weapon* weapon : weapons)
        impactsSeen_.push_back(weapon ? weapon->impacts() : 0);
    using Shape = engine::Renderer::Shape;
    const Color white = Color::White();
    for (int i = 0; i < kBursts; ++i) {
        Burst& burst = bursts_[static_cast<size_t>(i)];
        burst.object = &world().CreateObject("Burst" + std::to_string(i), &gameObject());
        burst.core = &burst.object->AddComponent<engine::Renderer>(Shape::Sphere, Vec3::One(), white);
        for (int k = 0; k < kStreaks; ++k) {
            engine::GameObject& streak = world().CreateObject("Streak" + std::to_string(k), burst.object);
            burst.streaks[static_cast<size_t>(k)] = &streak.AddComponent<engine::Renderer>(
                Shape::Box, Vec3{kStreakWidth, kStreakWidth, kStreakLength}, white);
        }
        for (int k = 0; k < kPuffs; ++k) {
            engine::GameObject& puff = world().CreateObject("Puff" + std::to_string(k), burst.object);
            burst.puffs[static_cast<size_t>(k)] =
                &puff.AddComponent<engine::Renderer>(Shape::Sphere, Vec3::One(), white);
        }
        engine::GameObject& slash = world().CreateObject("Slash", burst.object);
        burst.slash =
            &slash.AddComponent<engine::Renderer>(Shape::Box, Vec3{0.03f, 0.03f, kSlashLength}, white);
        burst.age = 0;
        burst.object->SetActive(false);
    }
    for (int i = 0; i < kHoles; ++i) {
        Hole& hole = holes_[static_cast<size_t>(i)];
        hole.object = &world().CreateObject("Hole" + std::to_string(i), &gameObject());
        hole.mark = &hole.object->AddComponent<engine::Renderer>(Shape::Sphere, Vec3::One(), Color::Black());
        hole.object->SetActive(false);
    }
}

// ---------------------------------------------------------------- per frame

float HitSparks::Life(const Burst& burst) const {
    const SplashLook& look = LookOf(burst.splash);
    return std::max({lifetime, look.chipSeconds, look.puffSeconds});
}

// Most frames nothing shows: those pass over no burst and no hole.
void HitSparks::LateUpdate() {
    const float dt = world().time().deltaTime;
    for (Burst& burst : bursts_) {
        if (burning_ == 0) break;
        if (!burst.object || !burst.object->activeSelf()) continue;
        burst.age += dt;
        if (burst.age >= Life(burst)) {
            burst.object->SetActive(false);
            --burning_;
        } else {
            Show(burst);
        }
    }
    for (Hole& hole : holes_) {
        if (holesShown_ == 0) break;
        if (!hole.object || !hole.object->activeSelf()) continue;
        hole.age += dt;
        const float left = holeSeconds + kHoleFade - hole.age;
        if (left <= 0) {
            hole.object->SetActive(false);
            --holesShown_;
        } else if (left < kHoleFade) {
            const float w = hole.width * left / kHoleFade;
            hole.mark->size = {w, w * 0.8f, kHoleDepth};
        }
    }
    while (impactsSeen_.size() < weapons.size()) {
        const Weapon* added = weapons[impactsSeen_.size()];
        impactsSeen_.push_back(added ? added->impacts() : 0);
    }
    for (size_t i = 0; i < weapons.size(); ++i) {
        const Weapon* weapon = weapons[i];
        if (!weapon || weapon->impacts() == impactsSeen_[i]) continue;
        impactsSeen_[i] = weapon->impacts();
        Light(*weapon);
    }
}

void HitSparks::Light(const Weapon& weapon) {
    const Weapon::Impact& impact = weapon.lastImpact();
    Burst& burst = bursts_[static_cast<size_t>(next_)];
    if (!burst.object) return;
    next_ = (next_ + 1) % kBursts;
    ++lit_;
    const Vec3 n = impact.normal.Length() > 1e-4f ? impact.normal.Normalized() : Vec3::Up();
    Vec3 along, across;
    Across(n, along, across);
    const float turn = static_cast<float>(lit_) * kTurnPerBurst;
    for (int k = 0; k < kStreaks; ++k) {
        const float angle = turn + 2 * engine::kPi * static_cast<float>(k) / kStreaks;
        const Vec3 direction =
            (n + (along * std::cos(angle) + across * std::sin(angle)) * kSpread).Normalized();
        burst.directions[static_cast<size_t>(k)] = direction;
        // Along the way it leaves in, worked out once: a chip is too small and quick for its turn
        // as it falls to show.
        burst.streaks[static_cast<size_t>(k)]->transform().SetRotation(engine::Quat::LookRotation(direction));
    }
    for (int k = 0; k < kPuffs; ++k) {
        const float angle = turn + 2 * engine::kPi * static_cast<float>(k) / kPuffs;
        burst.drifts[static_cast<size_t>(k)] =
            n + (along * std::cos(angle) + across * std::sin(angle)) * 0.6f;
    }
    burst.splash = SplashAt(impact.object, impact.point, impact.onZone);
    burst.size = weapon.isMelee() ? kMeleeSize : 1;
    const SplashLook& look = LookOf(burst.splash);
    burst.core->color = look.core;
    for (engine::Renderer* streak : burst.streaks)
        streak->color = look.chips;
    for (engine::Renderer* puff : burst.puffs)
        puff->color = look.puff;
    burst.slash->color = look.core;
    burst.slash->gameObject().SetActive(weapon.isMelee());
    if (weapon.isMelee()) {
        // From high on one side to low on the other, across the way the blow came.
        burst.slash->transform().SetRotation(
            engine::Quat::LookRotation((along + across * 0.6f).Normalized(), n));
    }
    burst.object->transform().SetPosition(impact.point + n * kLift);
    burst.age = 0;
    if (!burst.object->activeSelf()) ++burning_;
    burst.object->SetActive(true);
    Show(burst);
    if (look.hole.a > 0 && !impact.onZone) Mark(impact.point, n, look.hole);
}

void HitSparks::Mark(const Vec3& point, const Vec3& n, const Color& colour) {
    Hole& hole = holes_[static_cast<size_t>(nextHole_)];
    if (!hole.object) return;
    nextHole_ = (nextHole_ + 1) % kHoles;
    // A little different each time in size and in the way its longer side lies.
    const float shade = static_cast<float>((lit_ * 7) % 5) / 4;
    hole.width = kHoleWidth * (0.8f + 0.4f * shade);
    const Vec3 up = std::fabs(n.y) < 0.9f ? Vec3::Up() : Vec3{0, 0, 1};
    const engine::Quat face = engine::Quat::LookRotation(n, up);
    hole.object->transform().SetRotation(engine::Quat::AngleAxis(static_cast<float>(lit_ * 47 % 180), n) *
                                         face);
    hole.object->transform().SetPosition(point + n * kHoleLift);
    hole.mark->size = {hole.width, hole.width * 0.8f, kHoleDepth};
    hole.mark->color = colour;
    hole.age = 0;
    if (!hole.object->activeSelf()) ++holesShown_;
    hole.object->SetActive(true);
}

// The flash shrinks as it fades; the chips fly off (falling, unless they are sparks) and
// shorten; the cloud swells, drifts off the surface and thins out.
void HitSparks::Show(Burst& burst) {
    const SplashLook& look = LookOf(burst.splash);
    const float glow = Glow(burst.age, lifetime);
    const Vec3 origin = burst.object->transform().position();
    burst.core->size = Vec3::One() * (look.coreSize * burst.size * (0.5f + 0.5f * glow));
    burst.core->color.a = glow;
    Enable(*burst.core, glow > 0);

    const float chip = Glow(burst.age, look.chipSeconds);
    const float speed = look.chipSpeed * burst.size;
    const float fall = kGravity * look.chipFall;
    for (size_t k = 0; k < burst.streaks.size(); ++k) {
        engine::Renderer& streak = *burst.streaks[k];
        Enable(streak, chip > 0);
        if (chip <= 0) continue;
        const Vec3 at = origin + burst.directions[k] * (speed * burst.age) -
                        Vec3::Up() * (0.5f * fall * burst.age * burst.age);
        streak.transform().SetPosition(at);
        const float length = kStreakLength * (0.3f + 0.7f * chip) * (look.chipFall < 1 ? 2.0f : 1.0f);
        streak.size = {kStreakWidth, kStreakWidth, length};
    }

    const float t = std::min(burst.age / look.puffSeconds, 1.0f);
    for (size_t k = 0; k < burst.puffs.size(); ++k) {
        engine::Renderer& puff = *burst.puffs[k];
        Enable(puff, t < 1);
        if (t >= 1) continue;
        const float grown = look.puffSize * burst.size * (0.3f + 0.7f * std::sqrt(t)) * (1 - 0.15f * k);
        puff.size = Vec3::One() * grown;
        puff.transform().SetPosition(origin + burst.drifts[k] * (0.35f * look.puffSize * std::sqrt(t)) +
                                     Vec3::Up() * (0.2f * t));
        puff.color.a = look.puff.a * (1 - t) * (1 - t);
    }

    if (burst.slash->gameObject().activeSelf()) {
        const float cut = Glow(burst.age, 2 * lifetime);
        Enable(*burst.slash, cut > 0);
        burst.slash->size = {0.035f, 0.035f, kSlashLength * (0.6f + 0.4f * cut)};
        burst.slash->color.a = cut;
        burst.slash->transform().SetPosition(origin);
    }
}

}  // namespace kit
