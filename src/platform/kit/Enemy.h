#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/kit/Physics.h"

namespace kit {

class EnemyBrain;
class Player;

// An enemy's hit points and death. Deaths come in three kinds: the animated
// death and the ragdoll death are reported to the mission; the plain death
// (the body swapped for a wreck) is not.
class EnemyDamage : public engine::Component {
public:
    float hitPoints = 100;
    bool hasDeathAnimation = true;          // plays a dying animation when killed
    std::vector<RigidBody*> ragdollBodies;  // limbs that go limp in a ragdoll death
    bool ragdollActive = false;
    float deathAnimationTime = 1.5f;      // seconds the dying animation lasts
    float hideDelay = 5;                  // seconds from a reported death to hiding the enemy
    EnemyBrain* brain = nullptr;          // the enemy's AI, on the same object
    engine::Component* gameAi = nullptr;  // the game's own behaviour on the same object, if any
    // Heard from the enemy's own audio source when a hit hurts it, and when one kills it.
    std::shared_ptr<const engine::AudioClip> hitSound, dieSound;

    // A hit from the player wakes its AI; a hard one staggers it.
    void ApplyDamage(float damage, bool fromPlayer);
    bool deathBegun() const { return deathBegun_; }
    // Which death was chosen, for the scene's looks and for tests.
    enum class Death { None, Animated, Ragdoll, Plain };
    Death death() const { return death_; }

protected:
    void OnEnable() override;

private:
    void ChooseDeath();
    void ReportedDeath(Death kind);
    void PlainDeath();

    bool deathBegun_ = false;
    Death death_ = Death::None;
    float fullHitPoints_ = 0;  // its hit points before the first blow
};

class EnemyBody;

// One hit zone of an enemy: passes damage to the enemy; a zone with a head-shot
// sound is the head. On a body it follows its bone: its centre lies halfway
// from `bone` to `toward` (or on `bone` alone), moved by `offset` in the
// bone's own frame, so the zone is where the body is drawn.
class BodyPart : public HitZone {
public:
    std::shared_ptr<const engine::AudioClip> headShotSound;  // set only on heads
    float damageMultiplier = 1;                              // heads hurt more
    EnemyDamage* enemy = nullptr;                            // found on a parent when null
    const EnemyBody* body = nullptr;                         // none: the zone stays where it was placed
    int bone = -1, toward = -1;                              // into the body's skeleton
    engine::Vec3 offset;                                     // metres, in the bone's frame

    bool isHead() const { return headShotSound != nullptr; }
    engine::Vec3 WorldCenter() const override;
    void Bound(engine::Vec3& centre, float& boundRadius) const override;
    const void* boundKey() const override;   // its body's, when it has one
    bool blocksCharacters() const override;  // while its enemy lives
    void ApplyDamage(float damage, bool fromPlayer) override;

protected:
    void Awake() override;
};

// How an enemy's shot is seen and heard at the moment it is fired: a flash at
// its weapon and the shot's streak from there to the player (or, for a miss,
// past him into whatever stops it), both shown for a few frames, and its sound
// from the enemy's own audio source. Only looks: nothing reads it back but the
// HUD's mark of the side a blow came from, which only hits set. The
// flash and the streak are made once by the scene, under the enemy, and each
// shot reuses them, so an enemy never has more than one of each.
class EnemyShot : public engine::Component {
public:
    engine::GameObject* muzzleFlash = nullptr;
    engine::GameObject* streak = nullptr;  // a box one metre long along its z, stretched to the shot
    std::shared_ptr<const engine::AudioClip> sound;
    const EnemyBody* body = nullptr;  // with a body, the weapon is in the hand bone's grip
    int hand = -1;                    // into the body's skeleton
    engine::Vec3 muzzle;    // metres in the enemy's frame: from the hand, or without one from the feet
    float seconds = 0.08f;  // game seconds the flash and the streak show

    // The shot at the player, at once; a hit is also told to the NPC registry.
    void FireAtPlayer(bool hit = true);
    int shots() const { return shots_; }
    bool hit() const { return hit_; }            // whether the latest shot struck the player
    engine::Vec3 from() const { return from_; }  // the muzzle at the latest shot
    engine::Vec3 to() const { return to_; }      // where its streak ends
    engine::Vec3 MuzzlePosition() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Place();

    int shots_ = 0;
    double firedAt_ = 0;
    bool showing_ = false;
    bool hit_ = false;
    engine::Vec3 from_, to_;
};

// How the player stands to an enemy's shot.
struct ShotAtPlayer {
    float distance = 0;    // metres from the enemy
    bool covered = false;  // a box hides his body, though not his head
    bool crouched = false;
    bool moving = false;  // walking or running
};

// The chance that a shot hits: `accuracy` for a player standing still in the
// open at close quarters, falling with the distance out to the enemy's range
// and beyond, and less again behind cover, crouched or moving.
float HitChance(float accuracy, float attackRange, const ShotAtPlayer& at);

// Where an enemy is in its hunt: idle at its post until the player comes near
// (or the mission wakes it), then walking a route around the boxes to a place
// on its own side of the player within its range, firing a burst, ducking out
// of his sight and coming out again; a hard hit staggers it.
class EnemyBrain : public engine::Component {
public:
    bool huntPlayer = false;      // set when it notices the player or is woken
    float noticeRadius = 18;      // metres; closer and in sight wakes it
    float moveSpeed = 2.5f;       // metres per second while closing in
    float turnSpeed = 180;        // degrees per second
    float attackRange = 12;       // metres; it stops and attacks from here
    float attackDamage = 4;       // hit points per attack that hits
    float attackInterval = 1.5f;  // seconds between attacks
    float accuracy = 0.75f;       // chance to hit a still player in the open, close by
    int burstLength = 3;          // attacks before it takes cover; 0: it never does
    float coverTime = 2;          // seconds it stays out of sight between bursts
    float staggerShare = 0.25f;   // a blow of this share of its full hit points staggers it
    float staggerTime = 0.6f;     // seconds a stagger holds it
    float eyeHeight = 1.6f;       // metres above its feet, for line of sight
    float alarmDelay = -1;  // seconds after its start at which the base's alarm sends it hunting; < 0 never
    EnemyShot* shot = nullptr;  // how its attacks look and sound, if it has a look; set by the scene
    bool registered() const { return registered_; }
    int attacksMade() const { return attacks_; }
    int hitsMade() const { return hits_; }

    enum class Mode { Closing, Firing, Covering };
    Mode mode() const { return mode_; }
    bool staggered() const;

    // Called by the enemy's death.
    void Unregister();
    // Called by the enemy's damage: `share` of its full hit points lost at one blow.
    void Struck(float share, bool fromPlayer);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool SeesPlayer(engine::Vec3 playerPos) const;
    void BeginHunt(engine::Vec3 playerPos);
    // One step along a route toward `goal`, planned again now and then.
    void Follow(engine::Vec3 goal, engine::Vec3 playerPos, bool facePlayer);
    void Attack(Player& player, float distance);
    // A place near by out of the player's sight; where there is none, a step to one side.
    engine::Vec3 FindCover(engine::Vec3 playerPos) const;

    bool registered_ = false;
    double startTime_ = 0;
    double nextAttack_ = 0;
    int attacks_ = 0;
    int hits_ = 0;
    bool hunting_ = false;  // its hunt has begun: it has its place round the player
    Mode mode_ = Mode::Closing;
    float flank_ = 0;  // degrees: the bearing from the player of the place it fights from
    int burst_ = 0;    // attacks of the burst so far
    engine::Vec3 cover_;
    double coverStart_ = 0, coverUntil_ = -1;
    double staggeredUntil_ = -1;
    bool placed_ = false;              // at its place, or as near as it goes: it fires, or seeks the player
    std::vector<engine::Vec3> route_;  // the corners still ahead
    bool planned_ = false;             // the mesh gave the route: it walks it, not straight
    engine::Vec3 routeGoal_;
    double replanAt_ = -1;
};

// The live enemies of the mission and their on-screen indicators; entry i of
// `indicators` belongs to enemy i. One per mission.
class NpcRegistry : public engine::Component {
public:
    static NpcRegistry* instance;

    std::vector<EnemyBrain*> npcs;
    std::vector<engine::GameObject*> indicators;
    float indicatorRange = 25;  // metres: nearer enemies show their indicator
    // The shots at the player so far and where the latest came from: the side the HUD marks.
    int shotsAtPlayer = 0;
    engine::Vec3 lastShotFrom;

    void Register(EnemyBrain& npc);
    // Clones the mission's indicator template for the enemy registered last.
    void RegisterIndicator();
    void Unregister(EnemyBrain& npc);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace kit
