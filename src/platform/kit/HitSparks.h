#pragma once

#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace kit {

class Weapon;

// The sparks where the player's shots strike: at each impact a hot core and a
// few streaks flying off the struck surface, fading out over a moment. The
// bursts are made once, at the start, and lit round and round, the oldest
// first when all are burning, so that shooting makes no objects. Only a look:
// nothing reads it back.
class HitSparks : public engine::Component {
public:
    static constexpr int kBursts = 8;   // burning at once, at most
    static constexpr int kStreaks = 4;  // flying off each burst

    std::vector<const Weapon*> weapons;  // every weapon the player may hold; set by the scene
    float lifetime = 0.15f;              // game seconds from the strike to nothing
    float streakSpeed = 4;               // metres per second the streaks fly off

    // How bright a burst is `age` seconds after its strike: 1 at the strike,
    // falling evenly to 0 at the end of its life, and 0 from then on.
    static float Glow(float age, float lifetime);
    int burning() const;  // bursts showing now

protected:
    void Start() override;   // makes the bursts
    void Update() override;  // lights a burst at each new impact, fades the others

private:
    struct Burst {
        engine::GameObject* object = nullptr;  // shown while it burns, at the impact
        engine::Renderer* core = nullptr;
        std::array<engine::Renderer*, kStreaks> streaks{};
        std::array<engine::Vec3, kStreaks> directions{};  // the streaks' flight, away from the surface
        std::array<engine::Quat, kStreaks> turns{};       // each streak's world rotation, along its flight
        float age = 0;                                    // seconds since the strike
    };
    void Light(const engine::Vec3& point, const engine::Vec3& normal, bool onZone);
    void Show(Burst& burst);

    std::array<Burst, kBursts> bursts_;
    std::vector<int> impactsSeen_;  // of each weapon, in the order of `weapons`
    int next_ = 0;                  // the burst the next impact lights
    int lit_ = 0;                   // bursts lit so far, which turns the streaks' pattern
};

}  // namespace kit
