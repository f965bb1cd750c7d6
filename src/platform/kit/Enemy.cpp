#include "platform/kit/Enemy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/kit/EnemyBody.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/Movement.h"
#include "platform/kit/Navigation.h"
#include "platform/kit/Player.h"

namespace kit {

NpcRegistry* NpcRegistry::instance = nullptr;

namespace {

constexpr float kRagdollPush = 1.5f;      // metres per second the limbs get as they go limp
constexpr float kAttackCone = 20;         // degrees off its facing at which an enemy still attacks
constexpr float kPlayerEyeHeight = 1.6f;  // metres above the player's feet, for line of sight
constexpr float kKneeHeight = 0.4f;       // metres: a walking enemy checks for walls here and at eye height
constexpr float kBodyRadius = 0.4f;       // metres an enemy keeps between itself and a wall
constexpr float kRangeSlack = 0.01f;      // metres: arriving at the attack range counts as in range

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

// An animated death: the body topples onto its back over the length of the dying animation.
engine::Routine FallOver(engine::Transform* body, engine::World* world, float seconds) {
    engine::Quat standing = body->rotation();
    auto pose = [&](float share) { body->SetRotation(standing * engine::Quat::Euler(-90 * share, 0, 0)); };
    if (seconds <= 0) {
        pose(1);
        co_return;
    }
    for (float t = 0; t < seconds;) {
        co_await engine::NextFrame();
        t += world->time().deltaTime;
        pose(std::min(t / seconds, 1.0f));
    }
}

}  // namespace

// ---------------------------------------------------------------- EnemyDamage

void EnemyDamage::OnEnable() {
    if (!brain) brain = gameObject().GetComponent<EnemyBrain>();
}

void EnemyDamage::ApplyDamage(float damage, bool fromPlayer) {
    if (deathBegun_ || !(damage > 0)) return;
    if (fullHitPoints_ <= 0) fullHitPoints_ = hitPoints;
    hitPoints -= damage;
    if (auto* voice = gameObject().GetComponent<engine::AudioSource>())
        voice->PlayOneShot(hitPoints <= 0 ? dieSound : hitSound);
    if (hitPoints <= 0) {
        ChooseDeath();
    } else if (brain && fullHitPoints_ > 0) {
        brain->Struck(damage / fullHitPoints_, fromPlayer);
    }
}

// A ragdoll needs at least two limbs to fall apart; a single body dies by its animation if it has
// one and is otherwise swapped for a wreck. An active ragdoll is already down.
void EnemyDamage::ChooseDeath() {
    auto bodies = std::count_if(ragdollBodies.begin(), ragdollBodies.end(), [](RigidBody* b) { return b; });
    if (bodies <= 1) {
        if (hasDeathAnimation) {
            ReportedDeath(Death::Animated);
        } else {
            PlainDeath();
        }
    } else if (!ragdollActive) {
        ReportedDeath(Death::Ragdoll);
    }
}

void EnemyDamage::ReportedDeath(Death kind) {
    deathBegun_ = true;
    death_ = kind;
    if (brain) {
        brain->huntPlayer = false;
        brain->SetEnabled(false);
        brain->Unregister();
    }
    if (kind == Death::Ragdoll) {
        ragdollActive = true;
        engine::Vec3 away = -transform().forward();
        if (Player::instance) away = Flat(transform().position() - Player::instance->transform().position());
        engine::Vec3 push = (away.Normalized() + engine::Vec3::Up() * 0.5f) * kRagdollPush;
        for (RigidBody* limb : ragdollBodies) {
            if (!limb) continue;
            limb->isKinematic = false;
            limb->AddForce(push, ForceMode::VelocityChange);
        }
    } else if (const auto* body = gameObject().GetComponent<EnemyBody>(); !body || !body->attached()) {
        StartCoroutine(FallOver(&transform(), &world(), deathAnimationTime));  // a body plays its own death
    }
    if (MissionHooks::current) MissionHooks::current->EnemyKilled();

    engine::GameObject& body = brain ? brain->gameObject() : gameObject();
    Invoke("HideBody", hideDelay, [&body, alive = body.Lifetime()] {
        if (!alive.expired()) body.SetActive(false);
    });
}

// The plain death swaps the enemy for a wreck where it stood; the mission never hears of it.
void EnemyDamage::PlainDeath() {
    deathBegun_ = true;
    death_ = Death::Plain;
    if (brain) brain->SetEnabled(false);
    engine::GameObject& wreck = world().CreateObject(gameObject().name + " wreck", gameObject().parent());
    wreck.tag = gameObject().tag;
    wreck.transform().SetPosition(transform().position());
    wreck.transform().SetRotation(transform().rotation());
    world().Destroy(gameObject());
}

// ---------------------------------------------------------------- BodyPart

void BodyPart::Awake() {
    if (!enemy) enemy = gameObject().GetComponentInParent<EnemyDamage>();
}

engine::Vec3 BodyPart::WorldCenter() const {
    if (!body || !body->attached() || bone < 0) return HitZone::WorldCenter();
    engine::Vec3 at = body->BonePosition(bone);
    if (toward >= 0) at = engine::Lerp(at, body->BonePosition(toward), 0.5f);
    return at + body->BoneRotation(bone) * offset;
}

void BodyPart::Bound(engine::Vec3& centre, float& boundRadius) const {
    if (!body || !body->attached() || bone < 0) return HitZone::Bound(centre, boundRadius);
    centre = body->boundCentre();
    boundRadius = body->boundRadius();
}

const void* BodyPart::boundKey() const {
    if (!body || !body->attached() || bone < 0) return HitZone::boundKey();
    return body;
}

bool BodyPart::blocksCharacters() const {
    return enemy && !enemy->deathBegun();
}

void BodyPart::ApplyDamage(float damage, bool fromPlayer) {
    if (!enemy) enemy = gameObject().GetComponentInParent<EnemyDamage>();
    if (enemy) {
        enemy->ApplyDamage(damage * damageMultiplier, fromPlayer);
    } else {
        engine::Log::Warning("body part " + gameObject().Path() + " belongs to no enemy");
    }
    if (!fromPlayer || !isHead()) return;
    if (auto* source = gameObject().GetComponentInParent<engine::AudioSource>())
        source->PlayOneShot(headShotSound);
    engine::Log::Info("only headshot detected");
    if (MissionHooks::current) MissionHooks::current->HeadShot();
}

// ---------------------------------------------------------------- EnemyBrain

namespace {

constexpr float kChestHeight = 1.1f;     // metres above the player's feet: cover that hides this covers him
constexpr float kMovingSpeed = 1;        // metres per second over the ground: faster and he is moving
constexpr float kCloseQuarters = 4;      // metres within which a shot is as good as it gets
constexpr float kFarthestShare = 0.55f;  // what is left of the chance at the enemy's range
constexpr float kLeastShare = 0.25f;     // and far beyond it
constexpr float kCoveredShare = 0.35f;   // what is left of it behind cover
constexpr float kCrouchedShare = 0.7f;
constexpr float kMovingShare = 0.6f;
constexpr float kStandShare = 0.7f;     // of its range: how far from the player it takes its place
constexpr float kReplanSeconds = 0.5f;  // a route is planned again this often
constexpr float kGoalMoved = 1;         // metres the goal moves that call for a new route at once
constexpr float kArrived = 0.3f;        // metres from a place that count as there
constexpr float kAtPlace = 1.3f;        // metres from its place round the player that count as there
constexpr float kCornerReached = 0.05f;
constexpr float kCoverWalkSeconds = 4;  // the longest it walks toward cover before it counts as in it
constexpr float kCoverRoom = 3;         // metres of cover farther from the player than its range it will take
constexpr float kCoverRings[] = {2, 4, 6, 8};  // metres from the enemy it looks for cover
constexpr float kSidestep = 3;                 // metres it steps aside where there is none
// The bearings, off the way it came from, at which a hunter may take its place round the player,
// in the order it tries them: the first far enough from every other hunter's place, so that they
// fan out round him rather than form a line.
constexpr float kFlanks[] = {0, 30, -30, 60, -60, 90, -90, 120, -120, 150, -150, 180};
constexpr float kFlankApart = 30;  // degrees between two hunters' places

float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

void TurnToward(engine::Transform& body, engine::Vec3 direction, float maxDegrees) {
    engine::Vec3 facing = Flat(body.forward());
    float current = facing.Length() > 1e-4f ? std::atan2(facing.x, facing.z) * engine::kRad2Deg : 0;
    float wanted = std::atan2(direction.x, direction.z) * engine::kRad2Deg;
    float turn = std::remainder(wanted - current, 360.0f);
    body.RotateWorld(engine::Vec3::Up(), std::clamp(turn, -maxDegrees, maxDegrees));
}

// A step along `direction`; against a wall it slides along it, the way the boxes of a level allow.
void Walk(engine::Transform& body, engine::Vec3 direction, float step, float eyeHeight) {
    if (step <= 0) return;
    engine::Vec3 from = body.position();
    engine::Vec3 motion = direction * step;
    auto clear = [&](engine::Vec3 move) {
        if (move.Length() < 1e-6f) return false;
        if (!PhysicsWorld::instance) return true;
        engine::Vec3 reach = move + move.Normalized() * kBodyRadius;
        for (float height : {kKneeHeight, eyeHeight}) {
            engine::Vec3 at = from + engine::Vec3::Up() * height;
            if (PhysicsWorld::instance->Blocked(at, at + reach)) return false;
        }
        return true;
    };
    for (engine::Vec3 move : {motion, engine::Vec3{motion.x, 0, 0}, engine::Vec3{0, 0, motion.z}}) {
        if (clear(move)) {
            body.Translate(move);
            return;
        }
    }
}

}  // namespace

float HitChance(float accuracy, float attackRange, const ShotAtPlayer& at) {
    const float span = std::max(attackRange - kCloseQuarters, 1.0f);
    const float beyond = (at.distance - kCloseQuarters) / span;
    float share = 1 - (1 - kFarthestShare) * std::max(beyond, 0.0f);
    share = std::max(share, kLeastShare);
    if (at.covered) share *= kCoveredShare;
    if (at.crouched) share *= kCrouchedShare;
    if (at.moving) share *= kMovingShare;
    return std::clamp(accuracy * share, 0.0f, 1.0f);
}

void EnemyBrain::Start() {
    startTime_ = world().time().time;
    if (!NpcRegistry::instance) {
        engine::Log::Warning("enemy " + gameObject().Path() + " finds no NPC registry");
        return;
    }
    NpcRegistry::instance->Register(*this);
    registered_ = true;
    NpcRegistry::instance->RegisterIndicator();
}

void EnemyBrain::OnDestroy() {
    Unregister();
}

void EnemyBrain::Unregister() {
    if (!registered_) return;
    registered_ = false;
    if (NpcRegistry::instance) NpcRegistry::instance->Unregister(*this);
}

bool EnemyBrain::staggered() const {
    return world().time().time < staggeredUntil_;
}

// A blow from the player gives him away; a hard one throws the enemy off its feet and its aim.
void EnemyBrain::Struck(float share, bool fromPlayer) {
    if (fromPlayer && attackRange > 0) huntPlayer = true;  // a sentry keeps to the game's own drive
    if (share < staggerShare) return;
    const double now = world().time().time;
    staggeredUntil_ = now + staggerTime;
    nextAttack_ = std::max(nextAttack_, staggeredUntil_ + attackInterval / 2);
    route_.clear();
    replanAt_ = -1;
}

bool EnemyBrain::SeesPlayer(engine::Vec3 playerPos) const {
    if (!PhysicsWorld::instance) return true;
    engine::Vec3 eye = transform().position() + engine::Vec3::Up() * eyeHeight;
    return !PhysicsWorld::instance->Blocked(eye, playerPos + engine::Vec3::Up() * kPlayerEyeHeight);
}

// The hunters take their places round the player by the order they came into the mission.
void EnemyBrain::BeginHunt(engine::Vec3 playerPos) {
    const engine::Vec3 from = Flat(transform().position() - playerPos);
    const float bearing = from.Length() > 1e-4f ? std::atan2(from.x, from.z) * engine::kRad2Deg : 0;
    auto free = [&](float candidate) {
        if (!NpcRegistry::instance) return true;
        for (const EnemyBrain* other : NpcRegistry::instance->npcs) {
            if (other == this || !other->hunting_) continue;
            if (std::fabs(std::remainder(candidate - other->flank_, 360.0f)) < kFlankApart) return false;
        }
        return true;
    };
    flank_ = bearing;
    for (float turn : kFlanks) {
        if (free(bearing + turn)) {
            flank_ = bearing + turn;
            break;
        }
    }
    hunting_ = true;
    mode_ = Mode::Closing;
    // Caught in the open with the player in its range, it fires back from where it stands first.
    placed_ = from.Length() <= attackRange && SeesPlayer(playerPos);
    replanAt_ = -1;
}

void EnemyBrain::Follow(engine::Vec3 goal, engine::Vec3 playerPos, bool facePlayer) {
    const engine::Time& time = world().time();
    const engine::Vec3 at = transform().position();
    if (PhysicsWorld::instance && moveSpeed > 0 &&
        (time.time >= replanAt_ || FlatDistance(goal, routeGoal_) > kGoalMoved)) {
        const NavMesh* nav = NavMesh::Of(*PhysicsWorld::instance);
        route_ = nav ? nav->Route(at, goal) : std::vector<engine::Vec3>{};
        planned_ = !route_.empty();
        routeGoal_ = goal;
        replanAt_ = time.time + kReplanSeconds;
    }
    while (!route_.empty() && FlatDistance(at, route_.front()) < kCornerReached)
        route_.erase(route_.begin());
    // Off the ground the mesh knows (or without one) it makes straight for the goal.
    const engine::Vec3 next = planned_ ? (route_.empty() ? at : route_.front()) : goal;
    const engine::Vec3 way = Flat(next - at);
    const engine::Vec3 toPlayer = Flat(playerPos - at);
    const engine::Vec3 facing = facePlayer || way.Length() < 1e-4f ? toPlayer : way;
    if (facing.Length() > 1e-4f) TurnToward(transform(), facing, turnSpeed * time.deltaTime);
    if (way.Length() < 1e-4f) return;
    Walk(transform(), way.Normalized(), std::min(moveSpeed * time.deltaTime, way.Length()), eyeHeight);
}

// Candidates on rings round the enemy, nearest first, each moved onto the walkable ground; the
// first where a box hides its body from the player's eyes, and not much farther from him than its
// range, is taken. Where no box is near, it steps aside instead, to one side and then the other.
engine::Vec3 EnemyBrain::FindCover(engine::Vec3 playerPos) const {
    const engine::Vec3 at = transform().position();
    const NavMesh* nav = PhysicsWorld::instance ? NavMesh::Of(*PhysicsWorld::instance) : nullptr;
    if (!nav) return at;
    const engine::Vec3 eye = playerPos + engine::Vec3::Up() * kPlayerEyeHeight;
    const engine::Vec3 away = Flat(at - playerPos);
    const float base = away.Length() > 1e-4f ? std::atan2(away.x, away.z) : 0;
    auto around = [&](float degrees, float metres) {
        const float angle = base + degrees * engine::kDeg2Rad;
        return at + engine::Vec3{std::sin(angle), 0, std::cos(angle)} * metres;
    };
    engine::Vec3 place;
    for (float ring : kCoverRings) {
        for (int step = 0; step < 8; ++step) {
            const float turn = (step % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>((step + 1) / 2) * 45;
            if (!nav->Nearest(around(turn, ring), 1, place)) continue;
            if (FlatDistance(place, playerPos) > attackRange + kCoverRoom) continue;
            if (PhysicsWorld::instance->Blocked(place + engine::Vec3::Up() * kChestHeight, eye)) return place;
        }
    }
    const float side = attacks_ / std::max(burstLength, 1) % 2 == 0 ? 90.0f : -90.0f;
    for (float turn : {side, -side}) {
        if (nav->Nearest(around(turn, kSidestep), 1, place)) return place;
    }
    return at;
}

// Whether the shot hits is one draw from the game's stream against the odds of where the player
// is; a shot that misses is drawn all the same, and only a hit hurts.
void EnemyBrain::Attack(Player& player, float distance) {
    ShotAtPlayer at;
    at.distance = distance;
    const engine::Vec3 feet = player.transform().position();
    if (PhysicsWorld::instance)
        at.covered = PhysicsWorld::instance->Blocked(transform().position() + engine::Vec3::Up() * eyeHeight,
                                                     feet + engine::Vec3::Up() * kChestHeight);
    if (const auto* movement = player.gameObject().GetComponent<Movement>()) {
        at.crouched = movement->crouchState;
        at.moving = movement->groundSpeed > kMovingSpeed;
    }
    const float chance = HitChance(accuracy, attackRange, at);
    const float draw = world().random().Value();
    const bool hit = draw < chance;
    nextAttack_ = world().time().time + attackInterval;
    ++attacks_;
    ++burst_;
    if (hit) {
        ++hits_;
        player.ApplyDamage(attackDamage);
    }
    if (shot) shot->FireAtPlayer(hit);
}

void EnemyBrain::Update() {
    const engine::Time& time = world().time();
    if (time.timeScale <= 0) return;
    Player* player = Player::instance;
    if (!player) return;
    engine::Vec3 target = player->transform().position();
    float distance = engine::Distance(transform().position(), target);
    if (!huntPlayer) {
        // A player who keeps away is found all the same once the alarm goes.
        bool alarm = alarmDelay >= 0 && time.time - startTime_ >= alarmDelay;
        if (!alarm && (distance > noticeRadius || !SeesPlayer(target))) return;
        huntPlayer = true;
    }
    if (!hunting_) BeginHunt(target);  // the mission may have sent it hunting too
    if (staggered()) return;

    const engine::Vec3 toPlayer = Flat(target - transform().position());
    if (toPlayer.Length() < 1e-4f) return;  // standing on the player's head: nowhere to turn
    const bool inRange = distance <= attackRange + kRangeSlack;
    const bool sees = inRange && SeesPlayer(target);
    if (mode_ == Mode::Firing && !sees) {
        mode_ = Mode::Closing;
        placed_ = false;
    }
    if (mode_ == Mode::Closing) {
        const float bearing = flank_ * engine::kDeg2Rad;
        const engine::Vec3 place =
            target + engine::Vec3{std::sin(bearing), 0, std::cos(bearing)} * (attackRange * kStandShare);
        if (FlatDistance(transform().position(), place) < kAtPlace ||
            (planned_ && route_.empty() && FlatDistance(routeGoal_, place) < kGoalMoved))
            placed_ = true;
        if (!placed_ || !sees) {
            // From its place, or as near it as the ground goes, it goes for a player it cannot see.
            Follow(placed_ ? target : place, target, sees);
            return;
        }
        mode_ = Mode::Firing;
        burst_ = 0;
    }
    if (mode_ == Mode::Covering) {
        const bool arrived = FlatDistance(transform().position(), cover_) < kArrived ||
                             time.time - coverStart_ >= kCoverWalkSeconds;
        if (coverUntil_ < 0 && arrived) coverUntil_ = time.time + coverTime;
        if (coverUntil_ >= 0 && time.time >= coverUntil_) {
            mode_ = Mode::Closing;
            placed_ = false;
            replanAt_ = -1;
            return;
        }
        Follow(cover_, target, true);
        return;
    }

    TurnToward(transform(), toPlayer, turnSpeed * time.deltaTime);
    if (player->hitPoints < 1 || time.time < nextAttack_) return;
    if (engine::Angle(Flat(transform().forward()), toPlayer) > kAttackCone) return;
    Attack(*player, distance);
    if (burstLength > 0 && burst_ >= burstLength) {
        mode_ = Mode::Covering;
        cover_ = FindCover(target);
        coverStart_ = time.time;
        coverUntil_ = -1;
        replanAt_ = -1;
    }
}

// ---------------------------------------------------------------- EnemyShot

namespace {

constexpr float kShotHeight = 1.2f;  // metres above the player's feet a shot strikes: the chest
constexpr float kStreakShort =
    1.5f;                        // metres the streak stops short of the player, so it never fills the eye
constexpr float kMissBy = 0.9f;  // metres to the side of the player's chest a miss passes
constexpr float kMissOn = 8;     // metres a miss flies on past him, unless a box stops it

void Show(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void EnemyShot::Start() {
    if (!showing_) {
        Show(muzzleFlash, false);
        Show(streak, false);
    }
}

engine::Vec3 EnemyShot::MuzzlePosition() const {
    const engine::Vec3 grip =
        body && body->attached() && hand >= 0 ? body->BonePosition(hand) : transform().position();
    return grip + transform().rotation() * muzzle;
}

// A miss passes the player a little to one side, the sides taking turns, and flies on until a box
// stops it.
void EnemyShot::FireAtPlayer(bool hit) {
    const Player* player = Player::instance;
    if (!player) return;
    from_ = MuzzlePosition();
    const engine::Vec3 target = player->transform().position() + engine::Vec3::Up() * kShotHeight;
    const engine::Vec3 line = target - from_;
    if (hit) {
        to_ = line.Length() > kStreakShort ? target - line.Normalized() * kStreakShort : from_;
    } else {
        engine::Vec3 side = engine::Cross(line, engine::Vec3::Up());
        side = side.Length() > 1e-4f ? side.Normalized() : engine::Vec3{1, 0, 0};
        const engine::Vec3 past = target + side * (shots_ % 2 == 0 ? kMissBy : -kMissBy) - from_;
        const float length = past.Length() + kMissOn;
        const engine::Vec3 way = past.Length() > 1e-4f ? past.Normalized() : engine::Vec3{0, 0, 1};
        to_ = from_ + way * length;
        RaycastHit stop;
        if (PhysicsWorld::instance &&
            PhysicsWorld::instance->Raycast(from_, way, length, stop, &gameObject()) && stop.box)
            to_ = stop.point;
    }
    ++shots_;
    hit_ = hit;
    firedAt_ = world().time().time;
    showing_ = true;
    Show(muzzleFlash, true);
    Show(streak, true);
    Place();
    if (auto* voice = gameObject().GetComponent<engine::AudioSource>(); voice && sound)
        voice->PlayOneShot(sound);
    if (hit && NpcRegistry::instance) {
        ++NpcRegistry::instance->shotsAtPlayer;
        NpcRegistry::instance->lastShotFrom = from_;
    }
}

// The flash and the streak keep their places in the world while the enemy turns under them.
void EnemyShot::Place() {
    if (muzzleFlash) muzzleFlash->transform().SetPosition(from_);
    if (!streak) return;
    const engine::Vec3 line = to_ - from_;
    const float length = line.Length();
    streak->transform().SetPosition(engine::Lerp(from_, to_, 0.5f));
    if (length > 1e-4f) streak->transform().SetRotation(engine::Quat::LookRotation(line / length));
    streak->transform().SetLocalScale({1, 1, std::max(length, 1e-3f)});
}

void EnemyShot::Update() {
    if (!showing_) return;
    if (world().time().time - firedAt_ >= seconds) {
        showing_ = false;
        Show(muzzleFlash, false);
        Show(streak, false);
        return;
    }
    Place();
}

// ---------------------------------------------------------------- NpcRegistry

namespace {

// A deep copy of a UI object: its name, place, widgets and children. The engine has no cloning,
// and an indicator is only ever a few images.
engine::GameObject& CopyTree(const engine::GameObject& source, engine::GameObject& parent) {
    std::vector<engine::GameObject*> children = source.children();
    engine::GameObject& copy = parent.world().CreateObject(source.name, &parent);
    copy.tag = source.tag;
    copy.transform().SetLocalPosition(source.transform().localPosition());
    copy.transform().SetLocalRotation(source.transform().localRotation());
    copy.transform().SetLocalScale(source.transform().localScale());
    if (const auto* rect = source.GetComponent<engine::RectTransform>()) {
        copy.AddComponent<engine::RectTransform>(rect->size).SetEnabled(rect->enabled());
    }
    if (const auto* image = source.GetComponent<engine::Image>()) {
        auto& clone = copy.AddComponent<engine::Image>(image->sprite);
        clone.texture = image->texture;
        clone.color = image->color;
        clone.fillAmount = image->fillAmount;
        clone.SetEnabled(image->enabled());
    }
    if (source.GetComponent<engine::ViewOverlay>()) copy.AddComponent<engine::ViewOverlay>();
    if (const auto* text = source.GetComponent<engine::Text>()) {
        auto& clone = copy.AddComponent<engine::Text>(text->text);
        clone.fontSize = text->fontSize;
        clone.color = text->color;
        clone.alignment = text->alignment;
        clone.SetEnabled(text->enabled());
    }
    for (const engine::GameObject* child : children) {
        if (!child->IsDestroyed()) CopyTree(*child, copy);
    }
    copy.SetActive(source.activeSelf());
    return copy;
}

// The clone sits at the canvas's own position until the registry turns it toward its enemy.
engine::GameObject* CloneIndicator(const engine::GameObject& source, engine::GameObject& canvas) {
    for (const engine::GameObject* o = &canvas; o; o = o->parent()) {
        if (o == &source) {
            engine::Log::Error("enemy indicator " + source.Path() +
                               " holds the canvas it would be copied under");
            return nullptr;
        }
    }
    engine::GameObject& copy = CopyTree(source, canvas);
    copy.transform().SetLocalPosition(engine::Vec3::Zero());
    return &copy;
}

}  // namespace

void NpcRegistry::Awake() {
    instance = this;
}

void NpcRegistry::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void NpcRegistry::Register(EnemyBrain& npc) {
    if (std::find(npcs.begin(), npcs.end(), &npc) == npcs.end()) npcs.push_back(&npc);
}

// Without a mission or a template the enemy still gets its entry, so that entry i stays enemy i's.
void NpcRegistry::RegisterIndicator() {
    if (indicators.size() >= npcs.size()) {
        engine::Log::Warning("RegisterIndicator: every registered enemy has its indicator already");
        return;
    }
    const MissionHooks* hooks = MissionHooks::current;
    engine::GameObject* source = hooks ? hooks->EnemyIndicator() : nullptr;
    engine::GameObject* canvas = hooks ? hooks->CanvasMain() : nullptr;
    indicators.push_back(source && canvas ? CloneIndicator(*source, *canvas) : nullptr);
}

void NpcRegistry::Unregister(EnemyBrain& npc) {
    auto it = std::find(npcs.begin(), npcs.end(), &npc);
    if (it == npcs.end()) return;
    size_t index = static_cast<size_t>(it - npcs.begin());
    npcs.erase(it);
    if (index >= indicators.size()) return;
    if (indicators[index]) world().Destroy(*indicators[index]);
    indicators.erase(indicators.begin() + static_cast<std::ptrdiff_t>(index));
}

// Each near enemy's indicator points from the middle of the screen the way the player would turn to
// face it: straight ahead is up, to the right is clockwise.
void NpcRegistry::Update() {
    const Player* player = Player::instance;
    if (!player) return;
    engine::Vec3 origin = player->transform().position();
    engine::Vec3 forward = Flat(player->transform().forward());
    size_t count = std::min(npcs.size(), indicators.size());
    for (size_t i = 0; i < count; ++i) {
        engine::GameObject* indicator = indicators[i];
        if (!indicator) continue;
        engine::Vec3 enemy = npcs[i]->transform().position();
        if (engine::Distance(enemy, origin) >= indicatorRange) {
            indicator->SetActive(false);
            continue;
        }
        indicator->SetActive(true);
        engine::Vec3 direction = Flat(enemy - origin);
        float angle = engine::Angle(forward, direction);
        if (engine::Cross(forward, direction).y < 0) angle = -angle;
        indicator->transform().SetLocalRotation(engine::Quat::Euler(0, 0, -angle));
    }
}

}  // namespace kit
