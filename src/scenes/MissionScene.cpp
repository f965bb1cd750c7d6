#include "scenes/MissionScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "mission/ArrowCam.h"
#include "mission/BodyRotateSegmentEnemy.h"
#include "mission/Cell.h"
#include "mission/DirectionManager.h"
#include "mission/EnemyAi.h"
#include "mission/GameManager.h"
#include "mission/InputControl.h"
#include "mission/MiniMapCam.h"
#include "mission/RefillAmmo.h"
#include "platform/engine/Audio.h"
#include "platform/engine/ModelViews.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Ui.h"
#include "platform/kit/Blasts.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/Enemy.h"
#include "platform/kit/EnemyBody.h"
#include "platform/kit/Footsteps.h"
#include "platform/kit/HitSparks.h"
#include "platform/kit/Movement.h"
#include "platform/kit/Physics.h"
#include "platform/kit/Player.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponManager.h"
#include "platform/kit/WeaponView.h"
#include "progress/Keys.h"
#include "progress/Missions.h"
#include "scenes/BaseLayout.h"
#include "scenes/MissionHud.h"
#include "scenes/MissionSounds.h"
#include "scenes/WeaponModel.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Renderer;
using engine::Vec3;
using engine::World;

// Height of the camera above the player's origin, nearly level with the centre of an enemy's head
// zone at 1.62.
constexpr float kEyeHeight = 1.6f;
// Walls are centred at half this height so that they stand on the floor at 0.
constexpr float kWallHeight = 4;

// The ground, walls and cover are tinted a little by their colours where the
// window draws them textured; the colours alone show where it does not.
const Theme kThemes[] = {
    {"Theme1",
     {1, 0.97f, 0.93f, 1},
     {1, 0.96f, 0.92f, 1},
     {0.35f, 0.75f, 0.3f, 1},
     {0.93f, 0.82f, 0.66f, 1},
     "desert",
     "sand",
     "adobe",
     {0.3f, 0.52f, 0.82f, 1},
     {1, 0.93f, 0.78f, 1},
     {-0.45f, -0.7f, 0.55f},
     {0.5f, 0.45f, 0.42f, 1},
     {0.9f, 0.8f, 0.66f, 1},
     30,
     160,
     0.25f,
     0},
    {"Theme2",
     {0.95f, 0.97f, 1, 1},
     {0.8f, 0.83f, 0.88f, 1},
     {0.6f, 0.3f, 0.8f, 1},
     {0.8f, 0.86f, 0.92f, 1},
     "frozen",
     "snow",
     "concrete",
     {0.42f, 0.52f, 0.66f, 1},
     {0.85f, 0.88f, 0.95f, 1},
     {0.5f, -0.45f, 0.6f},
     {0.5f, 0.55f, 0.65f, 1},
     {0.74f, 0.8f, 0.86f, 1},
     30,
     170,
     0.8f,
     0},
    {"Theme3",
     {0.9f, 0.92f, 1, 1},
     {0.62f, 0.58f, 0.68f, 1},
     {0.9f, 0.35f, 0.2f, 1},
     {0.1f, 0.12f, 0.24f, 1},
     "hive",
     "night-ground",
     "resin",
     {0.01f, 0.015f, 0.05f, 1},
     {0.55f, 0.65f, 0.9f, 1},
     {0.3f, -0.6f, -0.7f},
     {0.2f, 0.22f, 0.32f, 1},
     {0.06f, 0.08f, 0.16f, 1},
     20,
     110,
     0,
     1},
};

std::shared_ptr<const engine::AudioClip> Clip(const std::string& file) {
    return MissionClip(file);
}

// A weapon's own sound; a weapon without sounds of its own (one added to the
// weapons file since) sounds like the first of its kind.
std::shared_ptr<const engine::AudioClip> WeaponClip(const WeaponSpec& spec, const char* what) {
    const std::string own = WeaponSoundFile(spec.name, what);
    if (HasMissionSound(own)) return Clip(own);
    return Clip(WeaponSoundFile(spec.swingDelay > 0 ? "Combat Knife" : "M4 Carbine", what));
}

// What the player's steps sound of: the ground's surface, or where it has no
// steps of its own (the hive's night ground) the theme's walls', or sand.
std::string StepSurface(const Theme& theme) {
    for (const char* surface : {theme.groundSurface, theme.wallSurface}) {
        if (surface && HasMissionSound(std::string("step-") + surface + "-1.wav")) return surface;
    }
    return "sand";
}

// A source heard from where its object stands.
engine::AudioSource& Speaker(GameObject& o, float near, float far) {
    engine::AudioSource& source = o.AddComponent<engine::AudioSource>();
    source.spatialBlend = 1;
    source.minDistance = near;
    source.maxDistance = far;
    return source;
}

// Makes a box that is both seen and collided with, using one size for the collider and the
// renderer so that they agree. The position is the middle of the box, relative to the parent, so a
// box standing on the floor needs a height of half its own.
GameObject& Solid(World& world, GameObject& parent, std::string name, Vec3 centre, Vec3 size, Color color,
                  const std::string& material) {
    GameObject& o = world.CreateObject(std::move(name), &parent);
    o.transform().SetLocalPosition(centre);
    o.AddComponent<kit::BoxCollider>(size);
    Renderer& r = o.AddComponent<Renderer>(Renderer::Shape::Box, size, color);
    r.material = material;
    return o;
}

// ------------------------------------------------------------------ player

// Where a weapon's model sits before the eye: to the right, below and ahead, in metres, and
// drawn at a third of its size, as a weapon held at arm's length looks beside the eye's wide view.
constexpr Vec3 kInHand{0.15f, -0.14f, 0.36f};
constexpr float kInHandScale = 0.36f;
constexpr size_t kShells = 6;  // spent cases in the air at once, at most, per weapon

// The model in hand with its look at each shot: a flash at the muzzle, the streak of the shot
// and a spent case thrown out.
void AddWeaponView(World& world, kit::Weapon& weapon, const WeaponSpec& spec, WeaponKind kind) {
    GameObject& model = BuildWeaponModel(world, weapon.gameObject(), "Model", spec);
    model.transform().SetLocalPosition(kInHand);
    model.transform().SetLocalScale(Vec3::One() * kInHandScale);
    kit::WeaponView& view = model.AddComponent<kit::WeaponView>();
    view.weapon = &weapon;
    if (kind == WeaponKind::Melee) return;
    // Along the model, in its own metres: a long gun's muzzle is further out than a hand gun's.
    const float muzzle = kind == WeaponKind::Primary ? 0.7f : 0.28f;
    GameObject& flash = world.CreateObject("MuzzleFlash", &model);
    flash.transform().SetLocalPosition({0, 0.04f, muzzle});
    flash.AddComponent<Renderer>(Renderer::Shape::Sphere, Vec3{0.12f, 0.12f, 0.12f},
                                 Color{1, 0.8f, 0.3f, 0.85f});
    view.muzzleFlash = &flash;
    // A streak out to where the eye would lose it, from the muzzle towards the cross-hair.
    constexpr float kStreak = 12;
    GameObject& tracer = world.CreateObject("Tracer", &model);
    tracer.transform().SetLocalPosition({-kInHand.x / 2, 0.04f - kInHand.y / 2, muzzle + kStreak / 2});
    tracer.transform().localRotation() =
        engine::Quat::Euler(0, -std::atan2(kInHand.x, kStreak) * engine::kRad2Deg, 0);
    tracer.AddComponent<Renderer>(Renderer::Shape::Box, Vec3{0.015f, 0.015f, kStreak},
                                  Color{1, 0.95f, 0.6f, 0.5f});
    view.tracer = &tracer;
    // Brass cases, beside the model rather than on it, so that they fly free of its kick.
    view.ejection = kInHand + Vec3{0.02f, 0.04f, 0.08f};
    for (size_t i = 0; i < kShells; ++i) {
        GameObject& shell = world.CreateObject("Shell" + std::to_string(i + 1), &weapon.gameObject());
        shell.AddComponent<Renderer>(Renderer::Shape::Box, Vec3{0.008f, 0.008f, 0.022f},
                                     Color{0.85f, 0.65f, 0.25f, 1});
        view.shells.push_back(&shell);
    }
}

kit::Weapon& AddWeapon(World& world, GameObject& holder, std::string name, const WeaponSpec& spec,
                       WeaponKind kind) {
    GameObject& o = world.CreateObject(std::move(name), &holder);
    o.SetActive(false);
    kit::Weapon& w = o.AddComponent<kit::Weapon>();
    w.weaponName = spec.name;
    w.bulletsPerClip = spec.magazine;
    w.bulletsLeft = spec.magazine;
    w.ammo = spec.reserve;
    w.maxAmmo = spec.maxReserve;
    w.fireRate = spec.fireInterval;
    w.semiAuto = spec.semiAuto;
    w.reloadTime = spec.reload;
    w.damage = spec.damage;
    w.range = spec.range;
    w.spread = spec.spread;
    w.meleeSwingDelay = spec.swingDelay;
    if (spec.swingDelay > 0) w.meleeRange = spec.range;
    w.fireSound = WeaponClip(spec, "fire");
    if (spec.swingDelay <= 0) {
        w.reloadSound = WeaponClip(spec, "reload");
        w.emptySound = WeaponClip(spec, "empty");
    }
    w.switchSound = WeaponClip(spec, "switch");
    AddWeaponView(world, w, spec, kind);
    return w;
}

// Plain pointers into objects the world holds, passed on to the level builders; the struct owns
// none of them.
struct PlayerRig {
    GameObject* player;
    InputControl* input;
    engine::Transform* arrowAnchor;  // where a cell's arrow floats: ahead of the body, level with it
};

PlayerRig BuildPlayer(World& world, const WeaponContent& weapons) {
    GameObject& player = world.CreateObject("Player");
    player.tag = "Player";
    player.SetActive(false);  // the mission controller shows it once placed
    player.AddComponent<kit::CharacterController>();
    InputControl& input = player.AddComponent<InputControl>();
    kit::Player& body = player.AddComponent<kit::Player>();
    body.dieSound = Clip("die.wav");
    body.drownSound = Clip("drown.wav");
    body.painSound = Clip("pain.wav");
    player.AddComponent<engine::AudioSource>();
    kit::Movement& movement = player.AddComponent<kit::Movement>();
    // The feet on a voice of their own, so that a step never cuts a shot.
    kit::Footsteps& feet = player.AddComponent<kit::Footsteps>();
    feet.voice = &world.CreateObject("Feet", &player).AddComponent<engine::AudioSource>();
    feet.voice->volume = 0.7f;
    feet.jumpSound = Clip("jump.wav");
    feet.landSound = Clip("land.wav");

    // The body only yaws, so an anchor on it keeps the arrow level.
    GameObject& anchor = world.CreateObject("ArrowAnchor", &player);
    anchor.transform().SetLocalPosition({0, 1.2f, 1.5f});

    GameObject& camera = world.CreateObject("Camera", &player);
    camera.transform().SetLocalPosition({0, kEyeHeight, 0});
    kit::CameraRig& rig = camera.AddComponent<kit::CameraRig>();
    rig.input = &input;
    rig.movement = &movement;
    movement.cameraPivot = &camera.transform();

    GameObject& holder = world.CreateObject("Weapons", &camera);
    holder.AddComponent<engine::AudioSource>();  // the weapons' own voice
    rig.weaponObj = &holder;
    kit::WeaponManager& manager = holder.AddComponent<kit::WeaponManager>();
    manager.input = &input;
    manager.aim = &camera.transform();
    manager.weaponOrder.assign(4, nullptr);
    for (size_t i = 0; i < weapons.primary.size(); ++i) {
        manager.primaryCandidates.push_back(&AddWeapon(world, holder, "Primary" + std::to_string(i + 1),
                                                       weapons.primary[i], WeaponKind::Primary));
    }
    for (size_t i = 0; i < weapons.secondary.size(); ++i) {
        manager.secondaryCandidates.push_back(&AddWeapon(world, holder, "Secondary" + std::to_string(i + 1),
                                                         weapons.secondary[i], WeaponKind::Secondary));
    }
    for (size_t i = 0; i < weapons.melee.size(); ++i) {
        manager.meleeCandidates.push_back(
            &AddWeapon(world, holder, "Melee" + std::to_string(i + 1), weapons.melee[i], WeaponKind::Melee));
    }
    GameObject& grenadeObject = world.CreateObject("Grenade", &holder);
    grenadeObject.SetActive(false);
    kit::Weapon& grenade = grenadeObject.AddComponent<kit::Weapon>();
    const GrenadeSpec& g = weapons.grenade;
    grenade.weaponName = g.name;
    grenade.doesNotReload = true;
    grenade.bulletsPerClip = 1;
    grenade.bulletsLeft = 1;
    grenade.ammo = g.count;
    grenade.maxAmmo = g.count;
    grenade.fireRate = 1;
    grenade.semiAuto = true;
    grenade.fuseTime = g.fuse;
    grenade.blastRadius = g.blastRadius;
    grenade.damage = g.damage;
    grenade.throwSpeed = g.throwSpeed;
    grenade.thrownModel = ModelNameOf(g.name);
    grenade.blastSound = Clip("explosion.wav");
    grenade.blastVoice = &Speaker(world.CreateObject("BlastSpeaker"), 8, 200);
    GameObject& grenadeModel = world.CreateObject("Model", &grenadeObject);
    grenadeModel.transform().SetLocalPosition(kInHand);
    grenadeModel.AddComponent<Renderer>().model = grenade.thrownModel;
    grenadeModel.AddComponent<kit::WeaponView>().weapon = &grenade;
    manager.grenadeOrder.push_back(&grenade);

    // Sparks, dust and blood where the shots and blows strike, of whichever weapon is in hand.
    kit::HitSparks& sparks = world.CreateObject("HitSparks").AddComponent<kit::HitSparks>();
    for (const auto* list :
         {&manager.primaryCandidates, &manager.secondaryCandidates, &manager.meleeCandidates})
        sparks.weapons.insert(sparks.weapons.end(), list->begin(), list->end());
    return {&player, &input, &anchor.transform()};
}

// ------------------------------------------------------------------ levels

// How each kind of enemy looks, so that the player tells them apart at a glance.
struct KindLook {
    float width;            // of the body, as a share of its hit zones' width
    float tint;             // the theme's enemy colour times this
    Renderer::Shape shape;  // of the body and legs
};

// The names must match those in the mission content exactly; a kind not listed here gets the plain
// look, with width and tint of 1.
KindLook LookOf(const std::string& kind) {
    if (kind == "stalker") return {0.8f, 1.35f, Renderer::Shape::Capsule};
    if (kind == "brute") return {1.3f, 0.6f, Renderer::Shape::Capsule};
    if (kind == "sentry") return {1.1f, 0.8f, Renderer::Shape::Box};
    return {1, 1, Renderer::Shape::Capsule};
}

engine::Color Tinted(engine::Color c, float by) {
    return {std::min(c.r * by, 1.0f), std::min(c.g * by, 1.0f), std::min(c.b * by, 1.0f), c.a};
}

constexpr engine::Color kHeadColour{1, 0.82f, 0.25f, 1};

// A share in [0, 1) of its own for each enemy of a group and each use (`salt`): the
// same in every run, and taking nothing from the game's random stream.
float Variation(const std::string& group, int index, std::uint32_t salt) {
    std::uint32_t h = 2166136261u;
    for (char c : group)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    h ^= static_cast<std::uint32_t>(index) * 0x9E3779B9u ^ salt * 0x85ebca6bu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// The enemy's body, posed by its kind's rig: each a little lighter or darker, warmer or cooler,
// and somewhere else in its idle, so that a row of one kind is not a row of copies.
void AddBody(GameObject& o, int index, const EnemyKind& kind, const Rig& rig) {
    const std::string& group = o.parent() ? o.parent()->name : o.name;
    kit::EnemyBody& body = o.AddComponent<kit::EnemyBody>();
    body.model = kind.name;
    const float light = 0.86f + 0.14f * Variation(group, index, 1);
    const float warmth = 0.08f * (Variation(group, index, 2) - 0.5f);
    body.tint = {std::min(light * (1 + warmth), 1.0f), light, std::min(light * (1 - warmth), 1.0f), 1};
    body.Attach(rig.skeleton, rig.clips);
    const auto idle =
        std::find_if(rig.clips.begin(), rig.clips.end(), [](const kit::Clip& c) { return c.name == "idle"; });
    if (idle != rig.clips.end()) body.idlePhase = Variation(group, index, 3) * idle->length;
}

// An enemy's hit zones: the head, the body and the limbs, each on its bones (see kit::BodyPart), sized to
// the kind's model.
struct Zone {
    const char* bone;
    const char* toward;  // or null
    Vec3 offset;
    float radius, multiplier;
    bool head;
};

std::vector<Zone> ZonesOf(const std::string& kind) {
    struct Sizes {
        float head, body, arm, leg;  // radii, metres
        Vec3 face;                   // the head's middle from its bone
    };
    Sizes z{0.16f, 0.32f, 0.14f, 0.22f, {0, 0.1f, 0.02f}};
    if (kind == "stalker") z = {0.15f, 0.28f, 0.12f, 0.2f, {0, 0.08f, 0.07f}};
    if (kind == "brute") z = {0.17f, 0.46f, 0.22f, 0.3f, {0, 0.08f, 0.05f}};
    if (kind == "sentry") z = {0.24f, 0.4f, 0.18f, 0.22f, {0, 0.06f, 0}};
    return {
        {"head", nullptr, z.face, z.head, 2.5f, true},     {"spine", "chest", {}, z.body, 1, false},
        {"lower_arm_l", nullptr, {}, z.arm, 0.75f, false}, {"lower_arm_r", nullptr, {}, z.arm, 0.75f, false},
        {"lower_leg_l", nullptr, {}, z.leg, 0.75f, false}, {"lower_leg_r", nullptr, {}, z.leg, 0.75f, false}};
}

// Degrees the upper body leans forward over its clips.
float LeanOf(const std::string& kind) {
    if (kind == "brute") return 10;
    if (kind == "sentry") return 0;
    return 5;
}

// The hit zones of an enemy in a body: on the enemy itself, each on its bones, drawn as the body is.
void AddBodyZones(World& world, GameObject& o, kit::EnemyDamage& damage, const EnemyKind& kind,
                  const Rig& rig) {
    auto* body = o.GetComponent<kit::EnemyBody>();
    for (const Zone& z : ZonesOf(kind.name)) {
        kit::BodyPart& zone = o.AddComponent<kit::BodyPart>();
        zone.radius = z.radius;
        zone.damageMultiplier = z.multiplier;
        zone.enemy = &damage;
        if (z.head) zone.headShotSound = Clip("headshot.wav");
        zone.body = body;
        zone.bone = rig.skeleton.Find(z.bone);
        zone.toward = z.toward ? rig.skeleton.Find(z.toward) : -1;
        zone.offset = z.offset;
    }
    // The upper body keeps its forward lean whatever the clips do with it.
    GameObject& upper = world.CreateObject("UpperBody", &o);
    BodyRotateSegmentEnemy& hold = upper.AddComponent<BodyRotateSegmentEnemy>();
    hold.body = body;
    hold.rotateSegment = rig.skeleton.Find("chest");
    hold.segmentRotateDegree = LeanOf(kind.name);
}

// Without a rig, an enemy's head, body and legs stand still at their heights, each shown as a shape: the
// head in a colour of its own, so the player sees where a head shot lands.
void AddStillZones(World& world, GameObject& o, kit::EnemyDamage& damage, const EnemyKind& kind,
                   const Theme& theme) {
    struct Still {
        const char* name;
        float height, radius, multiplier;
        bool head;
    };
    const Still zones[] = {{"Head", 1.62f, 0.2f, 2.5f, true},
                           {"Body", 1.15f, 0.38f, 1, false},
                           {"Legs", 0.5f, 0.32f, 0.75f, false}};
    const KindLook look = LookOf(kind.name);
    const std::string material = std::string(theme.material) + "-" + kind.name;
    for (const Still& z : zones) {
        GameObject& part = world.CreateObject(z.name, &o);
        part.transform().SetLocalPosition({0, z.height, 0});
        const float width = 2 * z.radius * look.width;
        Renderer& shape =
            z.head
                ? part.AddComponent<Renderer>(Renderer::Shape::Sphere, Vec3{width, width, width}, kHeadColour)
                : part.AddComponent<Renderer>(
                      look.shape, Vec3{width, z.name == std::string("Legs") ? 1.0f : 0.8f, width * 0.8f},
                      Tinted(theme.enemy, look.tint));
        shape.material = material;
        kit::BodyPart& zone = part.AddComponent<kit::BodyPart>();
        zone.radius = z.radius;
        zone.damageMultiplier = z.multiplier;
        zone.enemy = &damage;
        if (z.head) zone.headShotSound = Clip("headshot.wav");
    }
}

// How each kind's shot looks and sounds: where its muzzle is, ahead of its right hand (without a
// body, ahead of its chest), the colour of its flash and streak and its sound.
struct ShotLook {
    Vec3 muzzle;  // metres, in the enemy's frame
    Color colour;
    std::string sound;
};

// Each kind's own shot; a kind without one (added to the missions file since) sounds like a trooper.
std::string SoundOfShot(const std::string& kind) {
    const std::string own = "enemy-shot-" + kind + ".wav";
    return HasMissionSound(own) ? own : "enemy-shot-trooper.wav";
}

ShotLook ShotOf(const std::string& kind, bool inHand) {
    const Color plasma{0.45f, 1, 0.35f, 0.9f};
    if (!inHand)
        return {{0, 1.3f, 0.5f}, kind == "sentry" ? Color{1, 0.3f, 0.2f, 0.9f} : plasma, SoundOfShot(kind)};
    if (kind == "sentry") return {{0, 0, 0.45f}, {1, 0.3f, 0.2f, 0.9f}, SoundOfShot(kind)};
    if (kind == "brute") return {{0, 0, 0.5f}, plasma, SoundOfShot(kind)};
    return {{0, 0, 0.35f}, plasma, SoundOfShot(kind)};
}

// The look of the enemy's shots: a flash at its muzzle and a streak toward the player, hidden
// until it fires, and the sound from where it stands. The window draws an enemy's object and all
// under it as its model, so the two hang beside the group of enemies, where the shot places them.
void AddShot(World& world, GameObject& o, kit::EnemyBrain& brain, const EnemyKind& kind) {
    kit::EnemyShot& shot = o.AddComponent<kit::EnemyShot>();
    shot.body = o.GetComponent<kit::EnemyBody>();
    shot.hand = shot.body && shot.body->attached() ? shot.body->skeleton().Find("hand_r") : -1;
    const ShotLook look = ShotOf(kind.name, shot.hand >= 0);
    shot.muzzle = look.muzzle;
    GameObject* group = o.parent();
    GameObject* beside = group ? group->parent() : nullptr;
    const std::string name = (group ? group->name : o.name) + "Shots";
    GameObject* holder = beside ? beside->Find(name) : nullptr;
    if (!holder) holder = &world.CreateObject(name, beside);
    GameObject& flash = world.CreateObject(o.name + "Flash", holder);
    flash.SetActive(false);
    flash.AddComponent<Renderer>(Renderer::Shape::Sphere, Vec3{0.3f, 0.3f, 0.3f}, look.colour);
    shot.muzzleFlash = &flash;
    GameObject& streak = world.CreateObject(o.name + "Streak", holder);
    streak.SetActive(false);
    streak.AddComponent<Renderer>(Renderer::Shape::Box, Vec3{0.05f, 0.05f, 1},
                                  Color{look.colour.r, look.colour.g, look.colour.b, 0.7f});
    shot.streak = &streak;
    shot.sound = Clip(look.sound);
    Speaker(o, 4, 150);
    brain.shot = &shot;
}

void AddEnemy(World& world, GameObject& parent, int index, const EnemyPlacement& placement,
              const EnemyKind& kind, const MissionSpec& mission, const Theme& theme,
              engine::Transform& playerTransform, const RigContent* rigs) {
    GameObject& o = world.CreateObject("Enemy" + std::to_string(index), &parent);
    o.tag = "Enemy";
    o.transform().SetLocalPosition(placement.position);
    o.transform().SetLocalRotation(engine::Quat::Euler(0, placement.yaw, 0));

    // The soldier and the giant bleed, the hunter's hide spills ichor, the guard machine sparks.
    o.AddComponent<kit::ImpactMaterial>().splash = kind.name == "trooper" || kind.name == "brute"
                                                       ? kit::Splash::Blood
                                                   : kind.name == "sentry" ? kit::Splash::Sparks
                                                                           : kit::Splash::Ichor;
    kit::EnemyDamage& damage = o.AddComponent<kit::EnemyDamage>();
    damage.hitPoints = kind.hitPoints * mission.toughness;
    damage.hasDeathAnimation = !kind.ragdollDeath;
    kit::EnemyBrain& brain = o.AddComponent<kit::EnemyBrain>();
    brain.moveSpeed = kind.moveSpeed;
    brain.attackDamage = kind.attackDamage * mission.toughness;
    brain.attackInterval = kind.attackInterval;
    brain.attackRange = kind.attackRange;
    brain.noticeRadius = kind.noticeRadius;
    brain.accuracy = kind.accuracy;
    brain.burstLength = kind.burst;
    brain.alarmDelay = kind.stationary ? -1 : mission.alarm;
    damage.brain = &brain;
    damage.hitSound = Clip(kind.name == "sentry" ? "hit-metal.wav" : "hit-enemy.wav");
    const std::string death = "enemy-die-" + kind.name + ".wav";
    damage.dieSound = Clip(HasMissionSound(death) ? death : "enemy-die-trooper.wav");
    if (rigs) AddBody(o, index, kind, rigs->at(kind.name));
    AddShot(world, o, brain, kind);
    if (kind.stationary) {
        EnemyAi& sentry = o.AddComponent<EnemyAi>();
        sentry.speed = kind.turnSpeed;
        sentry.target = &playerTransform;
        damage.gameAi = &sentry;
    }

    if (rigs) {
        AddBodyZones(world, o, damage, kind, rigs->at(kind.name));
    } else {
        AddStillZones(world, o, damage, kind, theme);
    }
    if (kind.ragdollDeath) {
        // Limbs that hang still until the body goes limp.
        const Vec3 limbs[] = {{-0.3f, 1.2f, 0}, {0.3f, 1.2f, 0}, {-0.15f, 0.5f, 0}, {0.15f, 0.5f, 0}};
        for (size_t i = 0; i < std::size(limbs); ++i) {
            GameObject& limb = world.CreateObject("Limb" + std::to_string(i + 1), &o);
            limb.transform().SetLocalPosition(limbs[i]);
            kit::RigidBody& body = limb.AddComponent<kit::RigidBody>();
            body.isKinematic = true;
            body.radius = 0.15f;
            damage.ragdollBodies.push_back(&body);
        }
    }
}

// The cell's core glows dim while it waits, brighter as it charges, and full once charged.
class CellGlow : public engine::ModelGlow {
protected:
    void Update() override {
        const Cell* cell = gameObject().parent() ? gameObject().parent()->GetComponent<Cell>() : nullptr;
        if (!cell) return;
        constexpr float kWaiting = 0.15f;
        switch (cell->State) {
            case CellState::Static:
                strength = kWaiting;
                break;
            case CellState::Activated:
                strength =
                    kWaiting + (1 - kWaiting) * (1 - cell->timeleft / std::max(cell->ChargeTime, 0.001f));
                break;
            default:
                strength = 1;
        }
    }
};

// The nuclear cell with its model, effects and sleeping defenders, and the
// arrow that points the player to it.
void AddCell(World& world, GameObject& level, const MissionSpec& mission, const MissionContent& content,
             const Theme& theme, const PlayerRig& rig, const RigContent* rigs) {
    const CellSpec& spec = *mission.cell;
    GameObject& o = world.CreateObject("Cell", &level);
    o.transform().SetLocalPosition(spec.position + Vec3{0, 1, 0});
    o.AddComponent<kit::BoxCollider>(Vec3{3, 2, 3}, true);
    // The model stands on the ground, a metre below the trigger's middle.
    GameObject& model = world.CreateObject("Model", &o);
    model.transform().SetLocalPosition({0, -1, 0});
    model.transform().SetLocalScale(Vec3::One() * 1.6f);
    model.AddComponent<Renderer>().model = "nuclear-cell";
    model.AddComponent<CellGlow>();
    GameObject& charging = world.CreateObject("ParticleCharging", &o);
    charging.AddComponent<Renderer>(Renderer::Shape::Sphere, Vec3{2, 2, 2}, Color{0.3f, 1, 0.4f, 0.3f});
    GameObject& active = world.CreateObject("ParticleActive", &o);
    active.AddComponent<Renderer>(Renderer::Shape::Sphere, Vec3{2.5f, 2.5f, 2.5f}, Color{1, 1, 0.3f, 0.4f});
    Speaker(o, 4, 80);
    Cell& cell = o.AddComponent<Cell>();
    cell.ChargeTime = spec.chargeTime;
    cell.CellObj = &model;
    cell.ParticleCharging = &charging;
    cell.ParticleActive = &active;
    cell.ChargeClip = Clip("cell-charge.wav");
    cell.ChargeLoop = Clip("cell-loop.wav");
    cell.ReadyClip = Clip("cell-ready.wav");
    cell.CollectClip = Clip("cell-collect.wav");

    GameObject& defenders = world.CreateObject("Defenders", &level);
    defenders.SetActive(false);
    for (size_t i = 0; i < spec.defenders.size(); ++i) {
        const EnemyPlacement& p = spec.defenders[i];
        AddEnemy(world, defenders, static_cast<int>(i + 1), p, content.kinds.at(p.kind), mission, theme,
                 rig.player->transform(), rigs);
    }
    cell.CellRegionNPCs = &defenders;

    GameObject& arrowRig = world.CreateObject("ArrowRig", &level);
    DirectionManager& direction = arrowRig.AddComponent<DirectionManager>();
    direction.Player = rig.arrowAnchor;
    GameObject& arrow = world.CreateObject("Arrow", &arrowRig);
    arrow.AddComponent<Renderer>(Renderer::Shape::Box, Vec3{0.15f, 0.05f, 0.6f}, Color{1, 0.85f, 0.1f, 1})
        .material = "arrow";
    direction.ArrowObj = &arrow;
}

GameObject& BuildLevel(World& world, GameObject& parent, const MissionSpec& spec,
                       const MissionContent& content, const Theme& theme, const PlayerRig& rig,
                       const RigContent* rigs) {
    engine::Transform& playerTransform = rig.player->transform();
    GameObject& level = world.CreateObject("Level" + std::to_string(spec.number), &parent);
    level.SetActive(false);
    const float a = spec.arena;
    const std::string material = std::string(theme.material) + "-";
    const std::string ground = material + theme.groundSurface, wall = material + theme.wallSurface;
    Solid(world, level, "Ground", {0, -0.5f, 0}, {2 * a, 1, 2 * a}, theme.ground, ground);
    Solid(world, level, "WallNorth", {0, kWallHeight / 2, a + 0.5f}, {2 * a + 2, kWallHeight, 1}, theme.walls,
          wall);
    Solid(world, level, "WallSouth", {0, kWallHeight / 2, -a - 0.5f}, {2 * a + 2, kWallHeight, 1},
          theme.walls, wall);
    Solid(world, level, "WallEast", {a + 0.5f, kWallHeight / 2, 0}, {1, kWallHeight, 2 * a}, theme.walls,
          wall);
    Solid(world, level, "WallWest", {-a - 0.5f, kWallHeight / 2, 0}, {1, kWallHeight, 2 * a}, theme.walls,
          wall);
    // Each cover box is its collider, dressed as a structure of the theme.
    for (size_t i = 0; i < spec.cover.size(); ++i) {
        const CoverBox& c = spec.cover[i];
        GameObject& cover = world.CreateObject("Cover" + std::to_string(i + 1), &level);
        cover.transform().SetLocalPosition({c.x, c.height / 2, c.z});
        cover.AddComponent<kit::BoxCollider>(Vec3{c.width, c.height, c.depth});
        BuildStructure(world, cover, c, theme, i);
    }
    BuildEdgeProps(world, level, spec, theme, kWallHeight);
    GameObject& enemies = world.CreateObject("Enemies", &level);
    for (size_t i = 0; i < spec.enemies.size(); ++i) {
        const EnemyPlacement& p = spec.enemies[i];
        AddEnemy(world, enemies, static_cast<int>(i + 1), p, content.kinds.at(p.kind), spec, theme,
                 playerTransform, rigs);
    }
    if (spec.hasStation) {
        GameObject& station = world.CreateObject("AmmoStation", &level);
        station.transform().SetLocalPosition(spec.station + Vec3{0, 1, 0});
        station.AddComponent<kit::BoxCollider>(Vec3{2.5f, 2, 2.5f}, true);
        station
            .AddComponent<Renderer>(Renderer::Shape::Box, Vec3{2.5f, 0.1f, 2.5f}, Color{0.2f, 0.8f, 1, 0.6f})
            .material = "ammo-pad";
        GameObject& crate = world.CreateObject("Crate", &station);
        crate.transform().SetLocalPosition({0, -1, 0});
        crate.transform().SetLocalScale(Vec3::One() * 1.5f);
        crate.AddComponent<Renderer>().model = "ammo-station";
        station.AddComponent<RefillAmmo>();
    }
    if (spec.cell) AddCell(world, level, spec, content, theme, rig, rigs);
    return level;
}

// The scene is built for the mission saved last, as the controller sets it up:
// a saved number out of range plays the nearest mission.
int ChosenMission(World& world, const MissionContent& missions) {
    return progress::NearestMission(progress::Get(world.prefs(), progress::SelectedLevel),
                                    static_cast<int>(missions.missions.size()));
}

// What the briefing panel types: the chosen mission's briefing and its goal.
std::vector<std::string> BriefingOf(World& world, const MissionContent& missions,
                                    const LevelContent& levels) {
    const int level = ChosenMission(world, missions);
    const MissionSpec& spec = missions.missions[level - 1];
    std::vector<std::string> messages;
    // The level content may hold fewer entries than there are missions; then the description is
    // left out. The goal is still added, so the result is never empty.
    if (level - 1 < static_cast<int>(levels.missions.size()))
        messages.push_back(levels.missions[level - 1].description);
    // The targets come from the controller's own table, which needs an entry for every mission
    // that can be chosen. A target of 10 reads "Kill 10 aliens." or, with a cell, goes on to offer
    // the second way to win.
    std::string goal = "Kill " + std::to_string(GameManager::LevelTargets()[level - 1]) + " aliens";
    messages.push_back(spec.cell ? goal + ", or charge the nuclear cell and carry it off." : goal + ".");
    return messages;
}

}  // namespace

const Theme& ThemeOf(int index) {
    // Themes count from 1: 0 or less gives the first and 4 or more the third. The bound of 3 must
    // match the length of the table.
    return kThemes[std::clamp(index, 1, 3) - 1];
}

void BuildMissionScene(World& world, const WeaponContent& weapons, const MissionContent& missions,
                       const LevelContent& levels, const Theme& theme, const RigContent* rigs) {
    GameObject& physics = world.CreateObject("Physics");
    physics.AddComponent<kit::PhysicsWorld>();
    engine::Environment& environment = world.CreateObject("Environment").AddComponent<engine::Environment>();
    environment.sky = theme.sky;
    environment.zenith = theme.zenith;
    environment.fog = theme.fog;
    environment.fogStart = theme.fogStart;
    environment.fogEnd = theme.fogEnd;
    environment.lightDirection = theme.sunDirection;
    environment.light = theme.sun;
    environment.ambient = theme.ambient;
    environment.clouds = theme.clouds;
    environment.stars = theme.stars;
    physics.AddComponent<kit::NpcRegistry>();

    GameObject& controller = world.CreateObject("GameManager");
    GameManager& mission = controller.AddComponent<GameManager>();

    PlayerRig rig = BuildPlayer(world, weapons);
    mission.Player = rig.player;
    auto& feet = *rig.player->GetComponent<kit::Footsteps>();
    for (const char* variant : {"-1.wav", "-2.wav"}) {
        feet.steps.push_back(Clip("step-" + StepSurface(theme) + variant));
        feet.raisedSteps.push_back(Clip(std::string("step-metal") + variant));
    }
    engine::AudioSource& ambience = world.CreateObject("Ambience").AddComponent<engine::AudioSource>();
    ambience.clip = Clip(std::string("ambience-") + theme.material + ".wav");
    ambience.loop = true;
    ambience.volume = 0.6f;
    ambience.playOnAwake = true;
    world.CreateObject("Blasts").AddComponent<kit::Blasts>().environment = &environment;

    // Only the mission to be played is built; the others keep their places in
    // the controller's list as empty levels.
    GameObject& starts = world.CreateObject("PlayerPos");
    GameObject& levelObjects = world.CreateObject("Levels");
    const int chosen = ChosenMission(world, missions);
    for (const MissionSpec& spec : missions.missions) {
        GameObject& start = world.CreateObject("Start" + std::to_string(spec.number), &starts);
        start.transform().SetLocalPosition(spec.start);
        start.transform().SetLocalRotation(engine::Quat::Euler(0, spec.startYaw, 0));
        mission.PlayerPos.push_back(&start.transform());
        if (static_cast<int>(mission.Levels.size()) + 1 == chosen) {
            mission.Levels.push_back(&BuildLevel(world, levelObjects, spec, missions, theme, rig, rigs));
        } else {
            GameObject& empty = world.CreateObject("Level" + std::to_string(spec.number), &levelObjects);
            empty.SetActive(false);
            mission.Levels.push_back(&empty);
        }
    }

    // The minimap looks straight down on the weapons' carrier from high above;
    // the rig beside it marks the player on the map.
    GameObject& minimap = world.CreateObject("MiniMapCam");
    minimap.transform().SetLocalPosition({0, 60, 0});
    minimap.transform().SetLocalRotation(engine::Quat::Euler(90, 0, 0));
    MiniMapCam& mapCamera = minimap.AddComponent<MiniMapCam>();
    GameObject& marker = world.CreateObject("PlayerMarker");
    marker.AddComponent<ArrowCam>().Player = &rig.player->transform();
    marker.AddComponent<Renderer>(Renderer::Shape::Box, Vec3{1, 0.1f, 2}, Color{0.2f, 0.6f, 1, 1}).material =
        "map-marker";

    // The window draws the camera's view into the HUD's minimap, under its frame.
    engine::MapView& map = minimap.AddComponent<engine::MapView>();
    map.orthographicSize = mapCamera.orthographicSize;
    BuildMissionHud(world, mission, *rig.input, BriefingOf(world, missions, levels), map);
}
