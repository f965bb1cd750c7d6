#include "platform/kit/Weapon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/World.h"
#include "platform/kit/Blasts.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/Physics.h"
#include "platform/kit/Player.h"
#include "platform/kit/WeaponManager.h"

namespace kit {

namespace {

// A thrown grenade leaves the hand this far in front of the eye, clear of the player's capsule.
constexpr float kThrowOffset = 0.6f;
// Degrees a thrown grenade turns end over end per metre it flies.
constexpr float kTumble = 90;
// A grenade in flight is drawn larger than in hand, and its fuse glows and blinks, ever
// faster as it runs down, so that the eye finds it on the ground.
constexpr float kThrownScale = 1.5f;
constexpr engine::Color kFuseGlow{3, 1.5f, 0.3f, 1};
constexpr float kBlinksFirst = 3, kBlinksLast = 12;  // a second, as the fuse is lit and as it ends

void PlayOn(const engine::GameObject& object, const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!clip) return;
    if (auto* source = object.GetComponentInParent<engine::AudioSource>()) source->PlayOneShot(clip);
}

const engine::GameObject* PlayerObject() {
    return Player::instance ? &Player::instance->gameObject() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void Weapon::Awake() {
    if (!manager_) manager_ = gameObject().GetComponentInParent<WeaponManager>();
}

void Weapon::OnEnable() {
    PlayOn(gameObject(), switchSound);
}

// Whatever was under way (a reload, a swing about to land) is abandoned when the weapon is put away.
void Weapon::OnDisable() {
    CancelInvoke();
    reloading_ = false;
}

// ---------------------------------------------------------------- per frame

void Weapon::Update() {
    if (isMelee() || unarmed) return;
    bool inHand = !manager_ || manager_->current() == this;
    if (inHand && MissionHooks::current) MissionHooks::current->SetAmmoDisplay(bulletsLeft, ammo);
    if (!doesNotReload && bulletsLeft <= 0 && ammo > 0) Reload();
}

// ---------------------------------------------------------------- trigger

bool Weapon::Fire(bool pressed) {
    if (unarmed) return false;
    if (pressed) triggerReleased_ = true;
    bool empty = !isMelee() && (doesNotReload ? ammo < 1 : bulletsLeft <= 0);
    if (empty || (semiAuto && !triggerReleased_)) {
        if (pressed) PlayOn(gameObject(), emptySound);
        FailedAttempt();
        return false;
    }
    double now = world().time().time;
    if (reloading_ || now < nextShotTime_) return false;
    nextShotTime_ = now + std::max(fireRate, 0.0f);
    triggerReleased_ = false;
    ++shotsFired_;
    if (isMelee()) {
        Swing();
    } else if (doesNotReload) {
        Throw();
    } else {
        Shoot();
    }
    return true;
}

void Weapon::Reload() {
    if (doesNotReload || isMelee() || unarmed || reloading_) return;
    if (bulletsLeft >= bulletsPerClip || ammo <= 0) return;
    reloading_ = true;
    PlayOn(gameObject(), reloadSound);
    Invoke("Reload", reloadTime, [this] {
        int moved = std::min(bulletsPerClip - bulletsLeft, ammo);
        bulletsLeft += moved;
        ammo -= moved;
        reloading_ = false;
    });
}

// The mission moves the player on to the next weapon once this one has nothing left to give.
void Weapon::FailedAttempt() {
    if (manager_ && manager_->switching) return;
    if (ammo > 0) return;
    if (MissionHooks::current) MissionHooks::current->Changeweapon(true);
    engine::Log::Info("OutoffAmmoo");
}

// ---------------------------------------------------------------- shots

const engine::Transform& Weapon::Aim() const {
    return manager_ && manager_->aim ? *manager_->aim : transform();
}

void Weapon::Shoot() {
    --bulletsLeft;
    PlayOn(gameObject(), fireSound);
    if (!PhysicsWorld::instance) return;
    const engine::Transform& aim = Aim();
    engine::Random& random = world().random();
    // Across, then up: one statement each, so every compiler draws them in this order.
    const float across = random.Range(-spread, spread);
    const float up = random.Range(-spread, spread);
    engine::Vec3 direction = aim.forward() + aim.right() * across + aim.up() * up;
    RaycastHit hit;
    if (!PhysicsWorld::instance->Raycast(aim.position(), direction.Normalized(), range, hit, PlayerObject()))
        return;
    ++impacts_;
    lastImpact_ = {hit.point, hit.normal, hit.zone != nullptr, hit.object};
    if (hit.zone) {
        ++hits_;
        hit.zone->ApplyDamage(damage, true);
    }
}

// The blow lands a moment after the swing starts, on the nearest zone in front of the player.
void Weapon::Swing() {
    PlayOn(gameObject(), fireSound);
    Invoke("Swing", meleeSwingDelay, [this] {
        if (!PhysicsWorld::instance) return;
        const engine::Transform& aim = Aim();
        engine::Vec3 origin = aim.position();
        HitZone* nearest = nullptr;
        float nearestDistance = 0;
        for (HitZone* zone : PhysicsWorld::instance->OverlapZones(origin, meleeRange)) {
            engine::Vec3 toZone = zone->WorldCenter() - origin;
            if (engine::Dot(toZone, aim.forward()) < 0) continue;
            float distance = toZone.Length();
            if (!nearest || distance < nearestDistance) {
                nearest = zone;
                nearestDistance = distance;
            }
        }
        if (!nearest) return;
        ++hits_;
        ++impacts_;
        const engine::Vec3 back = (origin - nearest->WorldCenter()).Normalized();
        lastImpact_ = {nearest->WorldCenter() + back * nearest->radius, back, true, &nearest->gameObject()};
        nearest->ApplyDamage(damage, true);
    });
}

void Weapon::Throw() {
    PlayOn(gameObject(), fireSound);
    const engine::Transform& aim = Aim();
    engine::GameObject& grenade = world().CreateObject(weaponName.empty() ? "Grenade" : weaponName);
    grenade.transform().SetPosition(aim.position() + aim.forward() * kThrowOffset);
    grenade.transform().SetRotation(aim.rotation());
    engine::Renderer& look = grenade.AddComponent<engine::Renderer>(engine::Renderer::Shape::Sphere,
                                                                    engine::Vec3{0.12f, 0.15f, 0.12f},
                                                                    engine::Color{0.22f, 0.28f, 0.16f, 1});
    if (!thrownModel.empty()) {
        look.size = engine::Vec3::One() * kThrownScale;
        look.color = engine::Color::White();
        look.model = thrownModel;
    }
    auto& projectile = grenade.AddComponent<GrenadeProjectile>();
    engine::GameObject& fuse = world().CreateObject("Fuse", &grenade);
    fuse.transform().SetLocalPosition({0, 0.07f * kThrownScale, 0});
    projectile.fuse = &fuse.AddComponent<engine::Renderer>(engine::Renderer::Shape::Sphere,
                                                           engine::Vec3::One() * 0.05f, kFuseGlow);
    projectile.fuseTime = fuseTime;
    projectile.blastRadius = blastRadius;
    projectile.damage = damage;
    projectile.blastSound = blastSound;
    projectile.blastVoice = blastVoice;
    grenade.AddComponent<RigidBody>().AddForce(aim.forward() * throwSpeed, ForceMode::VelocityChange);

    --ammo;
    engine::Log::Info("ammo decrement");
    if (MissionHooks::current) MissionHooks::current->UpdateGrenadeText();
    if (ammo <= 0) engine::Log::Info("buy more grenade ?");
}

// ---------------------------------------------------------------- grenade in flight

void GrenadeProjectile::Update() {
    if (exploded_) return;
    const float dt = world().time().deltaTime;
    elapsed_ += dt;
    if (elapsed_ >= fuseTime) {
        Explode();
        return;
    }
    if (fuse && fuseTime > 0) {
        blink_ += dt * (kBlinksFirst + (kBlinksLast - kBlinksFirst) * elapsed_ / fuseTime);
        const bool lit = blink_ - std::floor(blink_) < 0.5f;
        if (fuse->enabled() != lit) fuse->SetEnabled(lit);
    }
    // Only the look turns: the body is a ball, which rolls the same whichever way it faces.
    if (const auto* body = gameObject().GetComponent<RigidBody>(); body && !body->sleeping()) {
        tumble_ += kTumble * body->velocity.Length() * dt;
        const engine::Vec3 v = body->velocity;
        const engine::Vec3 heading =
            engine::Vec3{v.x, 0, v.z}.Length() > 0.1f ? engine::Vec3{v.x, 0, v.z} : transform().forward();
        transform().SetRotation(engine::Quat::LookRotation(heading.Normalized()) *
                                engine::Quat::Euler(tumble_, 0, 0));
    }
}

// An enemy caught by the blast is hurt once, by its zone nearest the centre, however many of its
// zones the blast reaches: a blast is not several shots. Damage falls to half at the edge.
void GrenadeProjectile::Explode() {
    exploded_ = true;
    engine::Vec3 centre = transform().position();
    world().Destroy(gameObject());
    if (Blasts::current) Blasts::current->Burst(centre, blastRadius);
    if (blastVoice && blastSound) {
        blastVoice->transform().SetPosition(centre);
        blastVoice->PlayOneShot(blastSound);
    }
    if (!PhysicsWorld::instance || blastRadius <= 0) return;

    struct Victim {
        HitZone* zone;
        EnemyDamage* enemy;  // null for a zone that belongs to no enemy
        float distance;      // from the centre to the zone's surface
    };
    std::vector<Victim> victims;  // in the order the physics reports them, so a run replays the same
    for (HitZone* zone : PhysicsWorld::instance->OverlapZones(centre, blastRadius)) {
        auto* part = dynamic_cast<BodyPart*>(zone);
        EnemyDamage* enemy = part ? part->enemy : nullptr;
        float distance = std::max(0.0f, engine::Distance(centre, zone->WorldCenter()) - zone->radius);
        auto same = std::find_if(victims.begin(), victims.end(),
                                 [&](const Victim& v) { return enemy ? v.enemy == enemy : v.zone == zone; });
        if (same == victims.end()) {
            victims.push_back({zone, enemy, distance});
        } else if (distance < same->distance) {
            *same = {zone, enemy, distance};
        }
    }
    for (const Victim& victim : victims) {
        float share = 1 - 0.5f * engine::Clamp01(victim.distance / blastRadius);
        if (victim.enemy) {
            victim.enemy->ApplyDamage(damage * share, true);
        } else {
            victim.zone->ApplyDamage(damage * share, true);
        }
    }
}

}  // namespace kit
