#include "platform/kit/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/Movement.h"

namespace kit {

Player* Player::instance = nullptr;

namespace {

engine::AudioSource& VoiceOf(engine::GameObject& player) {
    if (auto* source = player.GetComponent<engine::AudioSource>()) return *source;
    return player.AddComponent<engine::AudioSource>();
}

bool Usable(float amount, const char* what) {
    if (std::isfinite(amount) && amount >= 0) return true;
    engine::Log::Warning(std::string("Player: ") + what + " of " + std::to_string(amount) + " ignored");
    return false;
}

}  // namespace

void Player::Awake() {
    instance = this;
}

void Player::Start() {
    // A mission left from the pause panel kept time stopped; the new one runs.
    world().time().timeScale = 1;
    if (MissionHooks::current) MissionHooks::current->UpdateHealth();
}

void Player::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Player::ApplyDamage(float damage) {
    if (hitPoints < 1 || !Usable(damage, "damage")) return;
    hitPoints = std::max(hitPoints - damage, 0.0f);
    if (hitPoints >= 1 && painSound) VoiceOf(gameObject()).PlayOneShot(painSound);
    if (!MissionHooks::current) return;
    MissionHooks::current->UpdateHealth();
    // The mission offers the revive (or lets the player die); the kit does not
    // end the player itself.
    if (hitPoints < 1) MissionHooks::current->ShowSavePopup();
}

void Player::HealPlayer(float amount) {
    if (hitPoints < 1 || !Usable(amount, "healing")) return;
    // Rises to the maximum at most, and never lowers a value already above it.
    hitPoints = std::max(hitPoints, std::min(hitPoints + amount, maximumHitPoints));
    if (MissionHooks::current) MissionHooks::current->UpdateHealth();
}

void Player::Die() {
    dead_ = true;
    bulletTime = false;
    VoiceOf(gameObject()).PlayOneShot(drowning ? drownSound : dieSound);
    if (auto* movement = gameObject().GetComponent<Movement>()) {
        movement->inputX = 0;
        movement->inputY = 0;
        movement->sprintActive = false;
    }
    engine::Log::Info("die ");
}

}  // namespace kit
