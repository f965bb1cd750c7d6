#include "platform/kit/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace kit {

using engine::GameObject;
using engine::Vec3;

PhysicsWorld* PhysicsWorld::instance = nullptr;

namespace {

// Gap that moving bodies keep from surfaces, and the depth below which two
// boxes merely touch: float positions a few hundred metres from the origin
// carry errors of a few hundredths of a millimetre.
constexpr float kSkin = 1e-3f;
// Farther than this from a line's own box, a box cannot meet the line; a ray's
// rounding a few hundred metres out is a thousand times smaller.
constexpr float kClearOfLine = 0.01f;
// Impacts slower than this (m/s) do not bounce: the body settles instead of
// hopping by one step of gravity every step.
constexpr float kRestSpeed = 0.5f;
// A supported body slower than this (m/s) goes to sleep.
constexpr float kSleepSpeed = 0.05f;
// Sliding friction against the ground, as a share of gravity.
constexpr float kGroundFriction = 0.5f;

float At(const Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
float& Ref(Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
Vec3 Lower(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 Upper(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

bool IsUnder(const GameObject* object, const GameObject* root) {
    if (!root) return false;
    for (const GameObject* o = object; o; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

Aabb Expanded(const Aabb& box, float by) {
    return {box.min - Vec3{by, by, by}, box.max + Vec3{by, by, by}};
}

// Slab test. A ray that starts inside the box does not hit it, so a shot
// fired from within geometry leaves it.
bool RayBox(const Aabb& box, Vec3 origin, Vec3 dir, float maxDistance, float& distance, Vec3& normal) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        float o = At(origin, axis), d = At(dir, axis);
        float lo = At(box.min, axis), hi = At(box.max, axis);
        if (std::fabs(d) < 1e-12f) {
            if (o < lo || o > hi) return false;
            continue;
        }
        float t1 = (lo - o) / d, t2 = (hi - o) / d;
        float sign = -1;  // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > enter) {
            enter = t1;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
    distance = enter;
    normal = {};
    Ref(normal, enterAxis) = enterSign;
    return true;
}

// Like the boxes, a sphere the ray starts in is not hit.
bool RaySphere(Vec3 centre, float radius, Vec3 origin, Vec3 dir, float maxDistance, float& distance) {
    Vec3 oc = origin - centre;
    float b = engine::Dot(oc, dir);
    float c = engine::Dot(oc, oc) - radius * radius;
    if (c < 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    return true;
}

// The broad test of a loop over the zones: a zone's bound is tested only when its key differs
// from the zone's before it, so a body's zones, registered one after another, share one test.
class BoundTest {
public:
    template <class Test>
    bool operator()(const HitZone& zone, Test test) {
        const void* key = zone.boundKey();
        if (key != key_ || !key_) {
            key_ = key;
            Vec3 centre;
            float radius;
            zone.Bound(centre, radius);
            meets_ = test(centre, radius);
        }
        return meets_;
    }

private:
    const void* key_ = nullptr;
    bool meets_ = false;
};

// Whether a ray starting inside the sphere, or reaching it within `maxDistance`, may meet what it holds.
bool RayMeetsSphere(Vec3 centre, float radius, Vec3 origin, Vec3 dir, float maxDistance) {
    Vec3 oc = origin - centre;
    if (engine::Dot(oc, oc) <= radius * radius) return true;
    float distance;
    return RaySphere(centre, radius, origin, dir, maxDistance, distance);
}

// A solid grown by a body's radius, so that the body moves as a point.
struct Grown {
    Aabb box;
    const GameObject* object;
};

// The solids grown by a body's radius, into `out`, whose room is kept from body to body.
void SolidsFor(const std::vector<PhysicsWorld::Solid>& solids, float radius, std::vector<Grown>& out) {
    out.clear();
    for (const PhysicsWorld::Solid& s : solids)
        out.push_back({Expanded(s.bounds, radius), s.object});
}

bool Supported(Vec3 centre, const std::vector<Grown>& solids, const GameObject* self) {
    Vec3 below = centre - Vec3{0, 2 * kSkin, 0};
    return std::any_of(solids.begin(), solids.end(),
                       [&](const Grown& s) { return !IsUnder(s.object, self) && s.box.Contains(below); });
}

// The same as Supported over SolidsFor(solids, radius), without building the list: a
// sleeping body asks only this.
bool SupportedAmong(Vec3 centre, const std::vector<PhysicsWorld::Solid>& solids, float radius,
                    const GameObject* self) {
    Vec3 below = centre - Vec3{0, 2 * kSkin, 0};
    return std::any_of(solids.begin(), solids.end(), [&](const PhysicsWorld::Solid& s) {
        return !IsUnder(s.object, self) && Expanded(s.bounds, radius).Contains(below);
    });
}

// A body that starts a step inside a box (spawned there, or the box moved onto
// it) is pushed out through the nearest face.
void PushOut(Vec3& centre, Vec3& velocity, const std::vector<Grown>& solids, const GameObject* self) {
    for (const Grown& s : solids) {
        if (IsUnder(s.object, self)) continue;
        const Aabb& b = s.box;
        bool inside = true;
        for (int axis = 0; axis < 3 && inside; ++axis) {
            inside = At(centre, axis) > At(b.min, axis) + kSkin && At(centre, axis) < At(b.max, axis) - kSkin;
        }
        if (!inside) continue;
        int bestAxis = 0;
        float bestDepth = std::numeric_limits<float>::infinity(), bestSign = 1;
        for (int axis = 0; axis < 3; ++axis) {
            float down = At(centre, axis) - At(b.min, axis), up = At(b.max, axis) - At(centre, axis);
            if (down < bestDepth) bestDepth = down, bestAxis = axis, bestSign = -1;
            if (up < bestDepth) bestDepth = up, bestAxis = axis, bestSign = 1;
        }
        Ref(centre, bestAxis) = bestSign > 0 ? At(b.max, bestAxis) + kSkin : At(b.min, bestAxis) - kSkin;
        if (At(velocity, bestAxis) * bestSign < 0) Ref(velocity, bestAxis) = 0;
    }
}

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
bool Holds(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// ---------------------------------------------------------------- Aabb

bool Aabb::Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

bool Aabb::Overlaps(const Aabb& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
           o.min.z < max.z;
}

// ---------------------------------------------------------------- set-up

void PhysicsWorld::Awake() {
    if (instance && instance != this) {
        engine::Log::Warning("PhysicsWorld: a second physics world on " + gameObject().name +
                             " takes over; one per scene is expected");
    }
    instance = this;
    world().SetPhysics(this);
    AdoptLiveColliders();
}

void PhysicsWorld::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    world().SetPhysics(nullptr);
}

// Colliders that woke before this world did (earlier in the same scene build)
// found no world to join; they join now.
void PhysicsWorld::AdoptLiveColliders() {
    std::vector<GameObject*> pending = world().RootObjects();
    while (!pending.empty()) {
        GameObject* o = pending.back();
        pending.pop_back();
        for (GameObject* child : o->children())
            pending.push_back(child);
        for (BoxCollider* c : o->GetComponents<BoxCollider>()) {
            if (c->isActiveAndEnabled()) Add(*c);
        }
        for (CharacterController* c : o->GetComponents<CharacterController>()) {
            if (c->isActiveAndEnabled()) Add(*c);
        }
        for (RigidBody* c : o->GetComponents<RigidBody>()) {
            if (c->isActiveAndEnabled()) Add(*c);
        }
        for (HitZone* c : o->GetComponents<HitZone>()) {
            if (c->isActiveAndEnabled()) Add(*c);
        }
    }
}

void PhysicsWorld::Add(BoxCollider& box) {
    AddOnce(boxes_, box);
    box.transform().Watch();
    solidsOf_ = 0;
}
void PhysicsWorld::Add(CharacterController& character) {
    AddOnce(characters_, character);
}
void PhysicsWorld::Add(RigidBody& body) {
    AddOnce(bodies_, body);
}
void PhysicsWorld::Add(HitZone& zone) {
    AddOnce(zones_, zone);
}

void PhysicsWorld::Remove(BoxCollider& box) {
    std::erase(boxes_, &box);
    solidsOf_ = 0;
    DropContacts(&box, nullptr);
}

void PhysicsWorld::Remove(CharacterController& character) {
    std::erase(characters_, &character);
    DropContacts(nullptr, &character);
}

void PhysicsWorld::Remove(RigidBody& body) {
    std::erase(bodies_, &body);
}
void PhysicsWorld::Remove(HitZone& zone) {
    std::erase(zones_, &zone);
}

// A contact whose collider leaves ends with an Exit on the next step, which
// carries only the objects and their lifetimes since the collider may be freed
// by then. When an object is being destroyed it will not exist at the next
// step, so the Exit goes out now, while both objects are still whole (the
// world delivers nothing to the dying one).
void PhysicsWorld::DropContacts(const BoxCollider* trigger, const CharacterController* character) {
    std::vector<Contact> dropped;
    std::erase_if(contacts_, [&](const Contact& c) {
        bool match = c.trigger == trigger || c.character == character;
        if (match) dropped.push_back(c);
        return match;
    });
    for (const Contact& c : dropped) {
        GameObject& t = c.trigger->gameObject();
        GameObject& p = c.character->gameObject();
        if (t.IsDestroyed() || p.IsDestroyed()) {
            world().SendTrigger(t, p, engine::TriggerPhase::Exit);
        } else {
            exits_.push_back({&t, &p, t.Lifetime(), p.Lifetime()});
        }
    }
}

// ---------------------------------------------------------------- queries

const std::vector<PhysicsWorld::Solid>& PhysicsWorld::Solids() const {
    const unsigned long long placements = world().placementChanges();
    if (solidsOf_ != placements) {
        solids_.clear();
        for (BoxCollider* box : boxes_) {
            if (!box->isTrigger) solids_.push_back({box->WorldBounds(), box, &box->gameObject()});
        }
        solidsOf_ = placements;
    }
    return solids_;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const GameObject* ignore) const {
    Vec3 dir = direction.Normalized();
    if (dir == Vec3{} || !(maxDistance > 0)) return false;
    bool found = false;
    float best = maxDistance;
    for (const Solid& s : Solids()) {
        if (IsUnder(s.object, ignore)) continue;
        float distance;
        Vec3 normal;
        if (RayBox(s.bounds, origin, dir, best, distance, normal)) {
            best = distance;
            hit = {origin + dir * distance, normal, distance, &s.box->gameObject(), s.box, nullptr};
            found = true;
        }
    }
    BoundTest meets;
    for (HitZone* zone : zones_) {
        if (!meets(*zone, [&](Vec3 c, float r) { return RayMeetsSphere(c, r, origin, dir, maxDistance); }))
            continue;
        if (IsUnder(&zone->gameObject(), ignore)) continue;
        float distance;
        Vec3 centre = zone->WorldCenter();
        if (RaySphere(centre, zone->radius, origin, dir, best, distance)) {
            best = distance;
            Vec3 point = origin + dir * distance;
            hit = {point, (point - centre).Normalized(), distance, &zone->gameObject(), nullptr, zone};
            found = true;
        }
    }
    return found;
}

std::vector<HitZone*> PhysicsWorld::OverlapZones(Vec3 centre, float radius) const {
    std::vector<HitZone*> out;
    BoundTest meets;
    for (HitZone* zone : zones_) {
        if (!meets(*zone, [&](Vec3 c, float r) { return engine::Distance(c, centre) <= radius + r; }))
            continue;
        if (engine::Distance(zone->WorldCenter(), centre) <= radius + zone->radius) out.push_back(zone);
    }
    return out;
}

void PhysicsWorld::ZoneSolids(const Aabb& region, std::vector<Aabb>& out) const {
    BoundTest meets;
    auto near = [&](Vec3 c, float r) { return region.Overlaps({c - Vec3{r, r, r}, c + Vec3{r, r, r}}); };
    for (const HitZone* zone : zones_) {
        if (!meets(*zone, near) || !zone->blocksCharacters()) continue;
        const Vec3 centre = zone->WorldCenter();
        const Vec3 size{zone->radius, zone->radius, zone->radius};
        if (region.Overlaps({centre - size, centre + size})) out.push_back({centre - size, centre + size});
    }
}

bool PhysicsWorld::Blocked(Vec3 from, Vec3 to) const {
    float length = engine::Distance(from, to);
    if (length < 1e-6f) return false;
    Vec3 dir = (to - from) / length;
    // Most boxes lie well away from a line of sight: a box clear of the line's
    // own box by more than rounding could ever bridge is not hit.
    const Vec3 margin{kClearOfLine, kClearOfLine, kClearOfLine};
    const Aabb line{Lower(from, to) - margin, Upper(from, to) + margin};
    const std::vector<Solid>& solids = Solids();
    return std::any_of(solids.begin(), solids.end(), [&](const Solid& s) {
        float distance;
        Vec3 normal;
        return line.Overlaps(s.bounds) && RayBox(s.bounds, from, dir, length, distance, normal);
    });
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Step(engine::World& world, float dt) {
    StepBodies(dt);
    StepTriggers(world);
}

void PhysicsWorld::StepBodies(float dt) {
    std::vector<Grown> solids;
    for (RigidBody* body : bodies_) {
        if (body->isKinematic) continue;
        const GameObject* self = &body->gameObject();
        float r = std::max(body->radius, 0.0f);
        Vec3 pos = body->transform().position();
        Vec3 v = body->velocity;
        if (body->sleeping_) {
            if (v == Vec3{} && body->pendingForce_ == Vec3{} && SupportedAmong(pos, Solids(), r, self))
                continue;
            body->sleeping_ = false;
        }
        SolidsFor(Solids(), r, solids);

        if (body->useGravity) v += gravity * dt;
        if (body->pendingForce_ != Vec3{}) v += body->pendingForce_ * (dt / body->mass);
        body->pendingForce_ = {};
        v = v * std::max(0.0f, 1 - body->drag * dt);
        PushOut(pos, v, solids, self);

        // Up to a few bounces within one step, each spending part of it.
        float timeLeft = dt;
        for (int bounce = 0; bounce < 4 && timeLeft > 0; ++bounce) {
            Vec3 travel = v * timeLeft;
            float length = travel.Length();
            if (length < 1e-7f) break;
            Vec3 dir = travel / length;
            float nearest = length;
            Vec3 normal;
            bool hitSomething = false;
            for (const Grown& s : solids) {
                float distance;
                Vec3 n;
                if (!IsUnder(s.object, self) && RayBox(s.box, pos, dir, nearest, distance, n)) {
                    nearest = distance;
                    normal = n;
                    hitSomething = true;
                }
            }
            pos += dir * std::max(0.0f, nearest - (hitSomething ? kSkin : 0.0f));
            if (!hitSomething) break;
            timeLeft *= 1 - nearest / length;
            float into = engine::Dot(v, normal);
            if (into < 0) v -= normal * (into * (-into < kRestSpeed ? 1 : 1 + body->bounciness));
        }

        if (Supported(pos, solids, self) && std::fabs(v.y) < kRestSpeed) {
            float slow = kGroundFriction * gravity.Length() * dt;
            float sliding = std::sqrt(v.x * v.x + v.z * v.z);
            float keep = sliding > slow ? (sliding - slow) / sliding : 0;
            v.x *= keep;
            v.z *= keep;
            if (v.Length() < kSleepSpeed) {
                v = {};
                body->sleeping_ = true;
            }
        }
        body->velocity = v;
        body->transform().SetPosition(pos);
    }
}

// Enter on the first step of a contact, Stay on every later one, Exit on the
// step after it ends. Handlers may enable, disable or destroy colliders while
// this runs; every pointer used is re-checked against the registered lists.
void PhysicsWorld::StepTriggers(engine::World& world) {
    std::vector<PendingExit> due;
    due.swap(exits_);
    for (const PendingExit& e : due) {
        if (!e.triggerAlive.expired() && !e.playerAlive.expired()) {
            world.SendTrigger(*e.trigger, *e.player, engine::TriggerPhase::Exit);
        }
    }

    std::vector<Contact> now;
    for (BoxCollider* box : boxes_) {
        if (!box->isTrigger) continue;
        Aabb bounds = box->WorldBounds();
        for (CharacterController* character : characters_) {
            if (character->gameObject().tag == "Player" && bounds.Overlaps(character->Bounds())) {
                now.push_back({box, character});
            }
        }
    }

    std::vector<Contact> before;
    before.swap(contacts_);
    std::vector<Contact> ended;
    for (const Contact& c : before)
        (Holds(now, c) ? contacts_ : ended).push_back(c);
    for (const Contact& c : ended) {
        world.SendTrigger(c.trigger->gameObject(), c.character->gameObject(), engine::TriggerPhase::Exit);
    }

    for (const Contact& c : now) {
        if (!Holds(boxes_, c.trigger) || !Holds(characters_, c.character)) continue;
        engine::TriggerPhase phase = engine::TriggerPhase::Enter;
        if (Holds(before, c)) {
            if (!Holds(contacts_, c)) continue;  // dropped by a handler this step; its Exit is due
            phase = engine::TriggerPhase::Stay;
        } else {
            contacts_.push_back(c);
        }
        world.SendTrigger(c.trigger->gameObject(), c.character->gameObject(), phase);
    }
}

// ---------------------------------------------------------------- BoxCollider

void BoxCollider::TakeBounds() const {
    Vec3 scale = transform().lossyScale();
    Vec3 centre = transform().position() + engine::Scale(center_, scale);
    Vec3 half = Abs(engine::Scale(size_, scale)) * 0.5f;
    bounds_ = {centre - half, centre + half};
    boundsVersion_ = transform().Version();
}

void BoxCollider::OnEnable() {
    if (PhysicsWorld::instance) PhysicsWorld::instance->Add(*this);
}

void BoxCollider::OnDisable() {
    if (PhysicsWorld::instance) PhysicsWorld::instance->Remove(*this);
}

// ---------------------------------------------------------------- CharacterController

namespace {

// Boxes that overlap the body on both other axes (by more than a touch) and lie
// ahead on `axis` stop the move there; boxes the body is already inside do not,
// so it can always walk out of them.
bool Sweep(Aabb& body, Vec3& position, int axis, float amount, const std::vector<Aabb>& solids) {
    if (amount == 0) return false;
    float allowed = std::fabs(amount);
    bool blocked = false;
    for (const Aabb& s : solids) {
        bool across = true;
        for (int other = 0; other < 3 && across; ++other) {
            if (other == axis) continue;
            across = At(s.min, other) < At(body.max, other) - kSkin &&
                     At(body.min, other) < At(s.max, other) - kSkin;
        }
        if (!across) continue;
        float gap = amount > 0 ? At(s.min, axis) - At(body.max, axis) : At(body.min, axis) - At(s.max, axis);
        if (gap < -kSkin || gap >= allowed) continue;
        allowed = std::max(gap, 0.0f);
        blocked = true;
    }
    float moved = amount > 0 ? allowed : -allowed;
    Ref(position, axis) += moved;
    Ref(body.min, axis) += moved;
    Ref(body.max, axis) += moved;
    return blocked;
}

}  // namespace

Aabb CharacterController::Bounds() const {
    Vec3 feet = transform().position();
    return {feet - Vec3{radius, 0, radius}, feet + Vec3{radius, height, radius}};
}

void CharacterController::Move(Vec3 motion) {
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        engine::Log::Error("CharacterController: move of " + gameObject().name + " is not a number; ignored");
        return;
    }
    Vec3 start = transform().position();
    std::vector<Aabb>& solids = solids_;
    solids.clear();
    if (PhysicsWorld::instance) {
        for (const PhysicsWorld::Solid& s : PhysicsWorld::instance->Solids()) {
            if (!IsUnder(s.object, &gameObject())) solids.push_back(s.bounds);
        }
        // Enemies stand in the way of a walk; a fall or a jump only meets the ground.
        if (motion.x != 0 || motion.z != 0) {
            const Aabb from = Bounds();
            const Vec3 reach{std::fabs(motion.x) + stepOffset, std::fabs(motion.y) + stepOffset,
                             std::fabs(motion.z) + stepOffset};
            PhysicsWorld::instance->ZoneSolids({from.min - reach, from.max + reach}, solids);
        }
    }
    auto horizontal = [&](Vec3& position, Aabb& body) {
        bool blockedX = Sweep(body, position, 0, motion.x, solids);
        bool blockedZ = Sweep(body, position, 2, motion.z, solids);
        return blockedX || blockedZ;
    };
    auto travelled = [&](Vec3 p) { return std::hypot(p.x - start.x, p.z - start.z); };

    Vec3 position = start;
    Aabb body = Bounds();
    bool blocked = horizontal(position, body);

    // A ledge low enough is climbed: lift, walk, put the feet back down.
    if (blocked && grounded_ && stepOffset > 0) {
        Vec3 lifted = start;
        Aabb liftedBody = Bounds();
        Sweep(liftedBody, lifted, 1, stepOffset, solids);
        float lift = lifted.y - start.y;
        horizontal(lifted, liftedBody);
        Sweep(liftedBody, lifted, 1, -lift, solids);
        if (travelled(lifted) > travelled(position) + kSkin) {
            position = lifted;
            body = liftedBody;
        }
    }

    bool blockedVertically = Sweep(body, position, 1, motion.y, solids);
    grounded_ = blockedVertically && motion.y < 0;
    transform().SetPosition(position);
}

void CharacterController::OnEnable() {
    if (PhysicsWorld::instance) PhysicsWorld::instance->Add(*this);
}

void CharacterController::OnDisable() {
    grounded_ = false;
    if (PhysicsWorld::instance) PhysicsWorld::instance->Remove(*this);
}

// ---------------------------------------------------------------- RigidBody

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (mode != ForceMode::VelocityChange && !(mass > 0)) {
        engine::Log::Error("RigidBody: mass of " + gameObject().name + " must be above 0; force ignored");
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;  // spread over the next step
        case ForceMode::Impulse:
            velocity += force / mass;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
    sleeping_ = false;
}

void RigidBody::OnEnable() {
    if (PhysicsWorld::instance) PhysicsWorld::instance->Add(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsWorld::instance) PhysicsWorld::instance->Remove(*this);
}

// ---------------------------------------------------------------- HitZone

Vec3 HitZone::WorldCenter() const {
    return transform().position() + center;
}

void HitZone::Bound(Vec3& centre, float& boundRadius) const {
    centre = WorldCenter();
    boundRadius = radius;
}

void HitZone::OnEnable() {
    if (PhysicsWorld::instance) PhysicsWorld::instance->Add(*this);
}

void HitZone::OnDisable() {
    if (PhysicsWorld::instance) PhysicsWorld::instance->Remove(*this);
}

}  // namespace kit
