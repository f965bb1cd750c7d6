#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace kit {

class Weapon;

// What a struck thing throws up, by what it is made of.
enum class Splash { Dust, Grit, Snow, Sparks, Splinters, Goo, Blood, Ichor };

// How a splash looks: a flash at the strike, chips flying off (sparks, grit,
// splinters, drops), a cloud hanging where it struck, and the mark it leaves.
struct SplashLook {
    engine::Color core;
    engine::Color chips;
    engine::Color puff;
    engine::Color hole;  // alpha 0: it leaves no mark (a body, which moves on)
    float chipSpeed;     // metres a second off the surface
    float chipFall;      // share of gravity the chips fall by: sparks fly straight
    float chipSeconds;   // game seconds the chips fly
    float puffSize;      // metres across the cloud grows to
    float puffSeconds;   // game seconds the cloud hangs
    float coreSize;      // metres across the flash at the strike
};

// On an object that is struck (an enemy's body), the splash its hits throw up,
// whatever it looks like. The level needs none: its textures name what it is.
class ImpactMaterial : public engine::Component {
public:
    Splash splash = Splash::Blood;
};

// What the player's shots and blows do where they strike: at each impact a
// flash, chips and a cloud of what the struck thing is made of, and on the
// level a bullet hole that stays. A melee blow that lands also slashes across
// the body it struck. The bursts and holes are made once, at the start, and
// used round and round, the oldest first when all are in use, so that
// shooting makes no objects. Only a look: nothing reads it back.
class HitSparks : public engine::Component {
public:
    static constexpr int kBursts = 12;  // showing at once, at most
    static constexpr int kStreaks = 5;  // chips flying off each burst
    static constexpr int kPuffs = 3;    // the cloud's parts
    static constexpr int kHoles = 48;   // marks on the level at once, at most

    std::vector<const Weapon*> weapons;  // every weapon the player may hold; set by the scene
    float lifetime = 0.15f;              // game seconds from the strike to the flash's end
    float holeSeconds = 30;              // game seconds a mark stays before it fades

    // How bright a flash is `age` seconds after its strike: 1 at the strike,
    // falling evenly to 0 at the end of its life, and 0 from then on.
    static float Glow(float age, float lifetime);
    // The splash of a surface by its texture's name ("desert-sand", "hive-night-ground").
    static Splash SplashOf(std::string_view material);
    static const SplashLook& LookOf(Splash splash);
    // The splash of a hit on `struck` at `point`: its own material, or for
    // level geometry the texture of the part of it the point lies on.
    static Splash SplashAt(const engine::GameObject* struck, engine::Vec3 point, bool onZone);

    int burning() const { return burning_; }        // bursts showing now
    int holesShown() const { return holesShown_; }  // marks on the level now

protected:
    void Start() override;       // makes the bursts and the holes
    void LateUpdate() override;  // after the frame's shots and blows: lights a burst at each new impact

private:
    struct Burst {
        engine::GameObject* object = nullptr;  // shown while it shows anything, at the impact
        engine::Renderer* core = nullptr;
        engine::Renderer* slash = nullptr;  // a melee blow's streak across the body
        std::array<engine::Renderer*, kStreaks> streaks{};
        std::array<engine::Renderer*, kPuffs> puffs{};
        std::array<engine::Vec3, kStreaks> directions{};  // the chips' flight, away from the surface
        std::array<engine::Vec3, kPuffs> drifts{};        // the cloud's parts, away from the surface
        Splash splash = Splash::Dust;
        float size = 1;  // a melee blow's burst is larger
        float age = 0;   // seconds since the strike
    };
    struct Hole {
        engine::GameObject* object = nullptr;
        engine::Renderer* mark = nullptr;
        float width = 0;
        float age = 0;
    };
    void Light(const Weapon& weapon);
    void Show(Burst& burst);
    void Mark(const engine::Vec3& point, const engine::Vec3& normal, const engine::Color& colour);
    float Life(const Burst& burst) const;

    std::array<Burst, kBursts> bursts_;
    std::array<Hole, kHoles> holes_;
    std::vector<int> impactsSeen_;  // of each weapon, in the order of `weapons`
    int next_ = 0;                  // the burst the next impact lights
    int nextHole_ = 0;
    int lit_ = 0;  // bursts lit so far, which turns the chips' pattern
    int burning_ = 0;
    int holesShown_ = 0;
};

}  // namespace kit
