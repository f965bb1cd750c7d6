#pragma once

#include <memory>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class Renderer;
}

namespace kit {

class WeaponManager;

// One weapon the player can hold: a firearm, a melee weapon or a stack of
// grenades (a weapon that does not reload). Held on its own object under the
// weapon manager; only the weapon in hand is active.
class Weapon : public engine::Component {
public:
    // set-up, from the scene
    std::string weaponName;
    int bulletsPerClip = 30;     // magazine size
    int bulletsLeft = 30;        // cartridges in the magazine
    int ammo = 90;               // reserve (for grenades: the count)
    int maxAmmo = 180;           // most reserve that can be carried
    float fireRate = 0.1f;       // seconds between shots
    bool semiAuto = false;       // one shot per pull of the trigger
    float reloadTime = 1.5f;     // seconds
    float damage = 25;           // per hit
    float range = 100;           // metres
    float spread = 0.01f;        // radians of scatter per shot
    bool doesNotReload = false;  // single-use items such as grenades: each shot spends the reserve
    bool unarmed = false;        // empty hands
    float meleeSwingDelay = 0;   // seconds from the swing to the hit; 0 for firearms
    float meleeRange = 1.8f;     // metres a swing reaches
    // grenades
    float fuseTime = 3;       // seconds from the throw to the blast
    float blastRadius = 6;    // metres
    float throwSpeed = 14;    // metres per second
    std::string thrownModel;  // the window's model of a thrown grenade; none: a ball
    std::shared_ptr<const engine::AudioClip> fireSound, reloadSound, emptySound;
    std::shared_ptr<const engine::AudioClip> switchSound;  // when the weapon is taken in hand
    // grenades: the blast's sound, heard from `blastVoice` moved to where it bursts
    std::shared_ptr<const engine::AudioClip> blastSound;
    engine::AudioSource* blastVoice = nullptr;

    bool isMelee() const { return meleeSwingDelay > 0; }
    bool reloading() const { return reloading_; }
    int shotsFired() const { return shotsFired_; }
    int hits() const { return hits_; }  // shots and blows that landed on a hit zone
    // Where the last shot or blow that struck anything (a wall, a box, an enemy) struck it, and
    // how many have: what the sparks show.
    struct Impact {
        engine::Vec3 point;
        engine::Vec3 normal;                         // the struck surface's, facing the shooter
        bool onZone = false;                         // an enemy's hit zone, not the level
        const engine::GameObject* object = nullptr;  // what was struck, for this frame only
    };
    int impacts() const { return impacts_; }
    const Impact& lastImpact() const { return lastImpact_; }

    // Pulls the trigger this frame (pressed: the pull began this frame).
    // Returns whether a shot (or swing, or throw) went off.
    bool Fire(bool pressed);
    void ReleaseTrigger() { triggerReleased_ = true; }
    void Reload();

protected:
    void Awake() override;
    void OnEnable() override;  // taken in hand: its switch sound
    void Update() override;
    void OnDisable() override;

private:
    friend class WeaponManager;
    const engine::Transform& Aim() const;  // the manager's aim, or the weapon itself without one
    void Shoot();
    void Swing();
    void Throw();
    void FailedAttempt();

    WeaponManager* manager_ = nullptr;
    double nextShotTime_ = 0;
    bool triggerReleased_ = true;
    bool reloading_ = false;
    int shotsFired_ = 0;
    int hits_ = 0;
    int impacts_ = 0;
    Impact lastImpact_;
};

// A thrown grenade: flies as a rigid body, tumbling end over end as it goes,
// and bursts when its fuse runs out; the mission's blasts show the burst.
class GrenadeProjectile : public engine::Component {
public:
    float fuseTime = 3;                // seconds, game time
    float blastRadius = 6;             // metres
    float damage = 200;                // at the centre, falling to half at the edge
    engine::Renderer* fuse = nullptr;  // the fuse's glow on it, blinking; none: nothing blinks
    std::shared_ptr<const engine::AudioClip> blastSound;
    engine::AudioSource* blastVoice = nullptr;  // a speaker of the scene's, moved to the blast
    bool exploded() const { return exploded_; }

protected:
    void Update() override;

private:
    void Explode();
    float elapsed_ = 0;
    float tumble_ = 0;  // degrees turned end over end so far
    float blink_ = 0;   // the fuse's blinks so far
    bool exploded_ = false;
};

}  // namespace kit
