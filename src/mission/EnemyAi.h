#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {
class Transform;
}
namespace kit {
class EnemyDamage;
class Player;
class WeaponManager;
}  // namespace kit

// An enemy that holds its post, keeps turning toward its target and wears
// the player down by 1 hit point every 3 seconds while it is active, whether
// or not it can see the player.
class EnemyAi : public engine::Component {
public:
    kit::EnemyDamage* CharacterDamageComponent = nullptr;  // on the same object, taken when enabled
    kit::WeaponManager* PlayerWeaponsComponent =
        nullptr;                                // under the main camera's weapons, taken when enabled
    kit::Player* FPSPlayerComponent = nullptr;  // not set, not read
    float speed = 0;                            // turning speed, radians per second
    engine::Transform* target = nullptr;        // what it turns toward; set by the scene

    void HurtPlayer();
    void Die();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void StartAttack();
    engine::Routine StartAnimations();
};
