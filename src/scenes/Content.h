#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

// The game's content data, read from assets/ once at start-up and checked
// there: a bad file stops the game with a message naming the file, the field
// and the problem, rather than a mission that cannot be played.

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One content file's text and the name its messages give it. The game reads
// its files under assets/; a test or a fuzzer may hand a text over from memory.
struct ContentText {
    std::string name;  // the file, as every message names it
    std::string text;
};

// Reads `file` whole; throws ContentError naming it when it cannot be read.
ContentText ReadContentFile(const std::filesystem::path& file);

struct WeaponSpec {
    std::string name;
    int price = 0;              // coins; 0 for the free first weapon
    int magazine = 0;           // cartridges per magazine; 0 for melee
    int reserve = 0;            // cartridges carried at mission start
    int maxReserve = 0;         // most that can be carried
    float fireInterval = 0.1f;  // seconds between shots or swings
    bool semiAuto = false;
    float reload = 1;      // seconds
    float damage = 10;     // hit points per hit
    float range = 50;      // metres
    float spread = 0;      // radians of scatter
    float swingDelay = 0;  // melee only: seconds from the swing to the hit
};

struct GrenadeSpec {
    std::string name;
    int count = 3;      // at mission start
    float fuse = 2.5f;  // seconds
    float blastRadius = 6;
    float damage = 200;
    float throwSpeed = 14;
};

struct WeaponContent {
    std::vector<WeaponSpec> primary, secondary, melee;  // weapon n of a category is entry n - 1
    GrenadeSpec grenade;
};

struct EnemyKind {
    std::string name;
    float hitPoints = 60;
    float moveSpeed = 2;
    float attackDamage = 3;
    float attackInterval = 2;
    float attackRange = 12;
    float noticeRadius = 18;
    float accuracy = 0.75f;     // chance to hit a still player in the open, close by
    int burst = 3;              // attacks between two spells in cover
    bool ragdollDeath = false;  // dies as a ragdoll; otherwise by its death animation
    bool stationary = false;    // a sentry: turns and wears the player down from where it stands
    float turnSpeed = 0;        // sentries: radians per second
};

struct EnemyPlacement {
    std::string kind;
    engine::Vec3 position;
    float yaw = 0;
};

struct CoverBox {
    float x = 0, z = 0;                      // centre on the ground
    float width = 1, height = 1, depth = 1;  // metres
};

// A nuclear cell: charging it wakes its defenders; collecting it when charged
// wins the mission.
struct CellSpec {
    engine::Vec3 position;
    float chargeTime = 120;                 // seconds of game time
    std::vector<EnemyPlacement> defenders;  // asleep until charging starts
};

struct MissionSpec {
    int number = 0;
    float arena = 20;     // half the side of the square base
    float alarm = 60;     // seconds until every enemy hunts the player
    float toughness = 1;  // scales enemy hit points and damage
    engine::Vec3 start;
    float startYaw = 0;
    bool hasStation = false;
    engine::Vec3 station;
    std::vector<CoverBox> cover;
    std::vector<EnemyPlacement> enemies;
    std::optional<CellSpec> cell;
};

struct MissionContent {
    std::map<std::string, EnemyKind> kinds;
    std::vector<MissionSpec> missions;  // mission n is entry n - 1
};

// Coins paid for completing each mission; mission n is entry n - 1 of both.
struct RewardContent {
    std::vector<int> reward;
    std::vector<int> bonus;
};

// Each loader reads a file, or a text already in memory, and checks it.
WeaponContent LoadWeapons(const ContentText& content);
WeaponContent LoadWeapons(const std::filesystem::path& file);
// `targets` gives each mission's kill target; every mission must hold at least that many enemies.
MissionContent LoadMissions(const ContentText& content, const std::vector<int>& targets);
MissionContent LoadMissions(const std::filesystem::path& file, const std::vector<int>& targets);
// Every one of the `missionCount` missions needs its entry, in order.
RewardContent LoadRewards(const ContentText& content, int missionCount);
RewardContent LoadRewards(const std::filesystem::path& file, int missionCount);
