#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"

namespace kit {

class BoxCollider;
class CharacterController;
class RigidBody;
class HitZone;

// An axis-aligned box in world space.
struct Aabb {
    engine::Vec3 min, max;
    bool Contains(engine::Vec3 p) const;
    bool Overlaps(const Aabb& o) const;
};

struct RaycastHit {
    engine::Vec3 point;
    engine::Vec3 normal;
    float distance = 0;
    engine::GameObject* object = nullptr;  // what was hit
    BoxCollider* box = nullptr;            // level geometry, when that was hit
    HitZone* zone = nullptr;               // an enemy's hit zone, when that was hit
};

// The physics of a mission: static boxes of level geometry, the player's
// capsule, enemy hit zones, trigger volumes and simple rigid bodies. One per
// scene; its colliders register with it while they are enabled. Stepped by the
// world once per fixed step.
//
// Trigger contacts go to the trigger's object: Enter on the first step of an
// overlap, Stay on every later step, Exit on the step after it ends or after
// either collider was disabled; when either object is destroyed the Exit goes
// out at once, while both still exist.
class PhysicsWorld : public engine::Component, public engine::PhysicsStepper {
public:
    static PhysicsWorld* instance;

    engine::Vec3 gravity{0, -9.81f, 0};  // metres per second squared

    // Nearest solid box or hit zone along the ray. Passes through trigger boxes,
    // shapes the ray starts inside, and `ignore` with its children.
    bool Raycast(engine::Vec3 origin, engine::Vec3 direction, float maxDistance, RaycastHit& hit,
                 const engine::GameObject* ignore = nullptr) const;
    // Hit zones whose sphere touches the given sphere.
    std::vector<HitZone*> OverlapZones(engine::Vec3 centre, float radius) const;
    // Whether a solid box blocks the straight line between two points.
    bool Blocked(engine::Vec3 from, engine::Vec3 to) const;
    // The boxes round the hit zones that stand in a character's way (a living
    // enemy's) and may lie within `region`, into `out`.
    void ZoneSolids(const Aabb& region, std::vector<Aabb>& out) const;

    const std::vector<BoxCollider*>& boxes() const { return boxes_; }
    // A box that blocks, as rays and moves meet it.
    struct Solid {
        Aabb bounds;  // world space
        BoxCollider* box;
        const engine::GameObject* object;  // the box's
    };
    // Every solid box, in the order of boxes(): kept until a box comes or goes
    // or the world's placements change, so that the many rays and moves
    // between two changes pass over one array.
    const std::vector<Solid>& Solids() const;
    const std::vector<CharacterController*>& characters() const { return characters_; }

    // Registration, by the colliders themselves.
    void Add(BoxCollider& box);
    void Remove(BoxCollider& box);
    void Add(CharacterController& character);
    void Remove(CharacterController& character);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(HitZone& zone);
    void Remove(HitZone& zone);

    void Step(engine::World& world, float dt) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Contact {
        BoxCollider* trigger;
        CharacterController* character;
        bool operator==(const Contact&) const = default;
    };
    // A contact whose collider left the world between steps: its Exit goes out
    // on the next step, if both objects still exist then.
    struct PendingExit {
        engine::GameObject* trigger;
        engine::GameObject* player;
        std::weak_ptr<void> triggerAlive, playerAlive;
    };
    void AdoptLiveColliders();
    void DropContacts(const BoxCollider* trigger, const CharacterController* character);
    void StepBodies(float dt);
    void StepTriggers(engine::World& world);

    std::vector<BoxCollider*> boxes_;
    mutable std::vector<Solid> solids_;
    mutable unsigned long long solidsOf_ = 0;  // the world's placementChanges() solids_ is of; 0: none
    std::vector<CharacterController*> characters_;
    std::vector<RigidBody*> bodies_;
    std::vector<HitZone*> zones_;
    std::vector<Contact> contacts_;   // trigger contacts of the last step, between registered colliders
    std::vector<PendingExit> exits_;  // due on the next step
};

// A box of level geometry or a trigger volume. Axis-aligned: the object's
// rotation is ignored, its position and scale place the box.
class BoxCollider : public engine::Component {
public:
    BoxCollider() = default;
    explicit BoxCollider(engine::Vec3 size, bool isTrigger = false) : isTrigger(isTrigger), size_(size) {}

    // Triggers report contacts with objects tagged "Player" and block nothing.
    const bool isTrigger = false;

    // Offset from the object, local units.
    engine::Vec3 center() const { return center_; }
    void SetCenter(engine::Vec3 center) {
        center_ = center;
        boundsVersion_ = 0;
        world().PlacementChanged();
    }
    // Local units, times the object's scale.
    engine::Vec3 size() const { return size_; }
    void SetSize(engine::Vec3 size) {
        size_ = size;
        boundsVersion_ = 0;
        world().PlacementChanged();
    }

    // Kept until the transform, the centre or the size changes: level
    // geometry stands still while every ray and move reads it.
    Aabb WorldBounds() const {
        if (transform().Version() != boundsVersion_) TakeBounds();
        return bounds_;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void TakeBounds() const;

    engine::Vec3 center_;
    engine::Vec3 size_ = engine::Vec3::One();
    mutable Aabb bounds_;
    mutable unsigned long long boundsVersion_ = 0;  // the transform's version bounds_ is of; 0: none
};

// The player's body: an upright capsule moved by Move, which slides it along
// the boxes it meets.
class CharacterController : public engine::Component {
public:
    float radius = 0.4f;       // metres
    float height = 1.8f;       // metres, feet to head
    float stepOffset = 0.35f;  // ledges up to this height are climbed while walking

    // Moves by `motion` (world metres), stopping at boxes and at living
    // enemies' bodies, and sliding along them.
    void Move(engine::Vec3 motion);
    bool isGrounded() const { return grounded_; }
    // The capsule as a box: feet at the object's position.
    Aabb Bounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool grounded_ = false;
    std::vector<Aabb> solids_;  // the boxes of a move, its room kept from move to move
};

enum class ForceMode { Force, Impulse, VelocityChange };

// A sphere that falls, bounces off boxes and slows down: grenades, dropped
// weapons, ragdoll pieces.
class RigidBody : public engine::Component {
public:
    float radius = 0.1f;      // metres
    float mass = 1;           // kilograms
    float bounciness = 0.3f;  // share of the speed kept off a bounce
    float drag = 0.1f;        // share of the speed lost each second
    bool useGravity = true;
    bool isKinematic = false;  // true: not moved by the physics
    engine::Vec3 velocity;     // metres per second

    void AddForce(engine::Vec3 force, ForceMode mode = ForceMode::Force);
    bool sleeping() const { return sleeping_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    engine::Vec3 pendingForce_;
    bool sleeping_ = false;
};

// A sphere on an enemy's body that rays and blasts can hit, e.g. head, chest.
class HitZone : public engine::Component {
public:
    engine::Vec3 center;  // offset from the object, world metres
    float radius = 0.3f;  // metres

    virtual engine::Vec3 WorldCenter() const;
    // A sphere of the world that holds the zone wherever it moves, tested
    // before the zone itself; by default the zone's own sphere.
    virtual void Bound(engine::Vec3& centre, float& boundRadius) const;
    // Zones with the same key share their bound: it is tested once for them all.
    virtual const void* boundKey() const { return this; }
    // Whether the player's body is stopped by this zone, as by a wall.
    virtual bool blocksCharacters() const { return false; }
    // A shot or blast reached this zone.
    virtual void ApplyDamage(float damage, bool fromPlayer) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kit
