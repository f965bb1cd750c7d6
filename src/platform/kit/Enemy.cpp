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

void EnemyDamage::ApplyDamage(float damage, bool) {
    if (deathBegun_ || !(damage > 0)) return;
    hitPoints -= damage;
    if (auto* voice = gameObject().GetComponent<engine::AudioSource>())
        voice->PlayOneShot(hitPoints <= 0 ? dieSound : hitSound);
    if (hitPoints <= 0) ChooseDeath();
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

void TurnToward(engine::Transform& body, engine::Vec3 direction, float maxDegrees) {
    engine::Vec3 facing = Flat(body.forward());
    float current = facing.Length() > 1e-4f ? std::atan2(facing.x, facing.z) * engine::kRad2Deg : 0;
    float wanted = std::atan2(direction.x, direction.z) * engine::kRad2Deg;
    float turn = std::remainder(wanted - current, 360.0f);
    body.RotateWorld(engine::Vec3::Up(), std::clamp(turn, -maxDegrees, maxDegrees));
}

// Straight at the player; against a wall it slides along it, the way the boxes of a level allow.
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

bool EnemyBrain::SeesPlayer(engine::Vec3 playerPos) const {
    if (!PhysicsWorld::instance) return true;
    engine::Vec3 eye = transform().position() + engine::Vec3::Up() * eyeHeight;
    return !PhysicsWorld::instance->Blocked(eye, playerPos + engine::Vec3::Up() * kPlayerEyeHeight);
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

    engine::Vec3 toPlayer = Flat(target - transform().position());
    if (toPlayer.Length() < 1e-4f) return;  // standing on the player's head: nowhere to turn
    TurnToward(transform(), toPlayer, turnSpeed * time.deltaTime);
    if (distance > attackRange) {
        Walk(transform(), toPlayer.Normalized(), std::min(moveSpeed * time.deltaTime, distance - attackRange),
             eyeHeight);
        if (engine::Distance(transform().position(), target) > attackRange + kRangeSlack) return;
    }
    if (player->hitPoints < 1 || time.time < nextAttack_) return;
    if (engine::Angle(Flat(transform().forward()), toPlayer) > kAttackCone || !SeesPlayer(target)) return;
    nextAttack_ = time.time + attackInterval;
    ++attacks_;
    player->ApplyDamage(attackDamage);
    if (shot) shot->FireAtPlayer();
}

// ---------------------------------------------------------------- EnemyShot

namespace {

constexpr float kShotHeight = 1.2f;  // metres above the player's feet a shot strikes: the chest
constexpr float kStreakShort =
    1.5f;  // metres the streak stops short of the player, so it never fills the eye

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

void EnemyShot::FireAtPlayer() {
    const Player* player = Player::instance;
    if (!player) return;
    from_ = MuzzlePosition();
    const engine::Vec3 target = player->transform().position() + engine::Vec3::Up() * kShotHeight;
    const engine::Vec3 line = target - from_;
    to_ = line.Length() > kStreakShort ? target - line.Normalized() * kStreakShort : from_;
    ++shots_;
    firedAt_ = world().time().time;
    showing_ = true;
    Show(muzzleFlash, true);
    Show(streak, true);
    Place();
    if (auto* voice = gameObject().GetComponent<engine::AudioSource>(); voice && sound)
        voice->PlayOneShot(sound);
    if (NpcRegistry::instance) {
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
