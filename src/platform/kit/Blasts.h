#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class Environment;
class GameObject;
class Renderer;
}  // namespace engine

namespace kit {

// How grenades' blasts look and feel: a white-hot flash and a fireball that
// swells and fades, smoke that rises and thins, debris thrown out that falls
// back, a scorch mark on the ground, the scene's light flaring for a moment
// and the player's view shaken, both less the farther the player stands from
// it. The blasts are made once, at the start, and used round and round, the
// oldest first when all are showing. Only a look: the damage is the grenade's.
class Blasts : public engine::Component {
public:
    static Blasts* current;
    static constexpr int kBlasts = 3;  // showing at once, at most
    static constexpr int kSmoke = 6;
    static constexpr int kDebris = 8;
    static constexpr int kFlames = 4;  // the fireball's lobes

    float floor = 0;  // the ground's height, where debris lands and the scorch lies
    engine::Environment* environment = nullptr;  // whose light flares; none: no flare

    // A grenade burst at `centre`, hurting out to `radius` metres.
    void Burst(engine::Vec3 centre, float radius);

    // How hard a blast of `radius` shakes the view (and how brightly its
    // light reaches) `distance` metres from its centre: 1 at the centre,
    // falling smoothly to 0 at four times its radius, and 0 beyond.
    static float ShakeAt(float distance, float radius);
    int showing() const;  // blasts with anything still showing

protected:
    void Awake() override;
    void Start() override;       // makes the blasts
    void LateUpdate() override;  // moves and fades what shows, the flare with it
    void OnDestroy() override;

private:
    struct Flying {
        engine::Renderer* look = nullptr;
        engine::Vec3 velocity;
        engine::Vec3 spin;  // degrees a second about each axis
    };
    struct Blast {
        engine::GameObject* object = nullptr;  // shown while anything of it shows, at the centre
        engine::Renderer* flash = nullptr;
        std::array<engine::Renderer*, kFlames> flames{};
        engine::Renderer* scorch = nullptr;
        std::array<engine::Renderer*, kSmoke> smoke{};
        std::array<engine::Vec3, kSmoke> drifts{};
        std::array<Flying, kDebris> debris{};
        float radius = 6;
        float turn = 0;  // radians the pattern of its parts is turned by
        float age = 0;
        float flare = 0;  // how bright the scene's light flares, by the player's distance
    };
    void Show(Blast& blast, float dt);
    void Flare();

    std::array<Blast, kBlasts> blasts_;
    int next_ = 0;
    int burst_ = 0;  // blasts so far, which turns the smoke's and debris' pattern
    int live_ = 0;   // blasts with anything showing, the scorch too, as of the last frame
    bool flaring_ = false;
    engine::Color ambient_;  // the scene's own, while a flare lights it
};

}  // namespace kit
