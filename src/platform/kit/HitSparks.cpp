#include "platform/kit/HitSparks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/World.h"
#include "platform/kit/Weapon.h"

namespace kit {

using engine::Vec3;

namespace {

// Brighter than white: the sun's shading of the world would dull a spark to a dim blot, and
// a spark gives light rather than takes it.
constexpr engine::Color kOnLevel{2.6f, 2.2f, 1.2f, 1};  // a bullet on steel, rock and ice
constexpr engine::Color kOnZone{2.6f, 1.0f, 0.4f, 1};   // on an alien's hide
constexpr float kCoreSize = 0.25f;                      // metres across at the strike
constexpr float kStreakLength = 0.25f;                  // metres
constexpr float kStreakWidth = 0.02f;
constexpr float kLift = 0.02f;         // metres off the surface, so that the core is not buried in it
constexpr float kSpread = 0.9f;        // how far the streaks lean away from the surface's normal
constexpr float kTurnPerBurst = 0.7f;  // radians: each burst's streaks fly a little differently

}  // namespace

float HitSparks::Glow(float age, float lifetime) {
    if (lifetime <= 0 || age >= lifetime) return 0;
    return 1 - std::max(age, 0.0f) / lifetime;
}

int HitSparks::burning() const {
    return static_cast<int>(std::count_if(bursts_.begin(), bursts_.end(),
                                          [](const Burst& b) { return b.object && b.object->activeSelf(); }));
}

// ---------------------------------------------------------------- set-up

void HitSparks::Start() {
    impactsSeen_.clear();
    for (const Weapon* weapon : weapons)
        impactsSeen_.push_back(weapon ? weapon->impacts() : 0);
    for (int i = 0; i < kBursts; ++i) {
        Burst& burst = bursts_[static_cast<size_t>(i)];
        burst.object = &world().CreateObject("Burst" + std::to_string(i), &gameObject());
        burst.core = &burst.object->AddComponent<engine::Renderer>(engine::Renderer::Shape::Sphere,
                                                                   Vec3::One() * kCoreSize, kOnLevel);
        for (int k = 0; k < kStreaks; ++k) {
            engine::GameObject& streak = world().CreateObject("Streak" + std::to_string(k), burst.object);
            burst.streaks[static_cast<size_t>(k)] = &streak.AddComponent<engine::Renderer>(
                engine::Renderer::Shape::Box, Vec3{kStreakWidth, kStreakWidth, kStreakLength}, kOnLevel);
        }
        burst.age = lifetime;
        burst.object->SetActive(false);
    }
}

// ---------------------------------------------------------------- per frame

void HitSparks::Update() {
    const float dt = world().time().deltaTime;
    for (Burst& burst : bursts_) {
        if (!burst.object || !burst.object->activeSelf()) continue;
        burst.age += dt;
        if (Glow(burst.age, lifetime) <= 0) {
            burst.object->SetActive(false);
        } else {
            Show(burst);
        }
    }
    for (size_t i = 0; i < weapons.size() && i < impactsSeen_.size(); ++i) {
        const Weapon* weapon = weapons[i];
        if (!weapon || weapon->impacts() == impactsSeen_[i]) continue;
        impactsSeen_[i] = weapon->impacts();
        const Weapon::Impact& impact = weapon->lastImpact();
        Light(impact.point, impact.normal, impact.onZone);
    }
}

void HitSparks::Light(const Vec3& point, const Vec3& normal, bool onZone) {
    Burst& burst = bursts_[static_cast<size_t>(next_)];
    if (!burst.object) return;
    next_ = (next_ + 1) % kBursts;
    ++lit_;
    const Vec3 n = normal.Length() > 1e-4f ? normal.Normalized() : Vec3::Up();
    // Two directions along the surface, to fan the streaks out around the normal.
    const Vec3 along = engine::Cross(n, std::fabs(n.y) < 0.9f ? Vec3::Up() : Vec3::Right()).Normalized();
    const Vec3 across = engine::Cross(n, along);
    for (int k = 0; k < kStreaks; ++k) {
        const float angle =
            static_cast<float>(lit_) * kTurnPerBurst + 2 * engine::kPi * static_cast<float>(k) / kStreaks;
        const Vec3 direction =
            (n + (along * std::cos(angle) + across * std::sin(angle)) * kSpread).Normalized();
        burst.directions[static_cast<size_t>(k)] = direction;
        burst.turns[static_cast<size_t>(k)] = engine::Quat::LookRotation(direction);
    }
    const engine::Color colour = onZone ? kOnZone : kOnLevel;
    burst.core->color = colour;
    for (engine::Renderer* streak : burst.streaks)
        streak->color = colour;
    burst.object->transform().SetPosition(point + n * kLift);
    burst.age = 0;
    burst.object->SetActive(true);
    Show(burst);
}

// The core shrinks as it fades; the streaks fly off and fade with it.
void HitSparks::Show(Burst& burst) {
    const float glow = Glow(burst.age, lifetime);
    burst.core->size = Vec3::One() * (kCoreSize * (0.5f + 0.5f * glow));
    burst.core->color.a = glow;
    const Vec3 origin = burst.object->transform().position();
    for (size_t k = 0; k < burst.streaks.size(); ++k) {
        engine::Renderer& streak = *burst.streaks[k];
        const Vec3 direction = burst.directions[k];
        streak.transform().SetPosition(origin + direction * (streakSpeed * burst.age + kStreakLength / 2));
        streak.transform().SetRotation(burst.turns[k]);
        streak.color.a = glow;
    }
}

}  // namespace kit
