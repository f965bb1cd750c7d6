#pragma once

#include <memory>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

namespace kit {

class Movement;

// The player's body: hit points, damage, healing and death. One per mission.
class Player : public engine::Component {
public:
    static Player* instance;

    float hitPoints = 100;  // below 1 the player is down
    float maximumHitPoints = 100;
    bool restarting = false;  // the mission is being left or replayed
    bool drowning = false;    // under water: the death plays the drowning sound
    bool bulletTime = false;  // slowed time, ended by death
    std::shared_ptr<const engine::AudioClip> dieSound, drownSound, painSound;

    // Ignored once below 1 hit point. Reports to the mission, which offers the
    // revive instead of the kit's own death. Never below 0.
    void ApplyDamage(float damage);
    // Ignored while below 1 hit point; never above the maximum.
    void HealPlayer(float amount);
    // The mission lets the player die: sound, movement stopped, no restart.
    void Die();
    bool dead() const { return dead_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool dead_ = false;
};

}  // namespace kit
