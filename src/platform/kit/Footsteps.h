#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

namespace kit {

class CharacterController;
class Movement;

// The player's feet as they are heard: a step on the ground's surface each
// stride's half walked, a sound when the body leaves the ground on a jump and
// one when it lands. Reads the Movement and the CharacterController on its
// object.
class Footsteps : public engine::Component {
public:
    std::vector<std::shared_ptr<const engine::AudioClip>> steps;  // taken in turn; set by the scene
    // Taken instead while the feet stand `raisedFrom` metres and more above the
    // ground: on the structures' decks and roofs.
    std::vector<std::shared_ptr<const engine::AudioClip>> raisedSteps;
    float raisedFrom = 0.4f;
    std::shared_ptr<const engine::AudioClip> jumpSound, landSound;
    engine::AudioSource* voice = nullptr;  // the feet's own, apart from the weapons'; set by the scene
    float stepLength = 0.75f;              // metres walked per step
    float landingSpeed = 2;                // metres per second downward, at least, for a landing to be heard

    int stepsTaken() const { return stepsTaken_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Play(const std::shared_ptr<const engine::AudioClip>& clip);

    const Movement* movement_ = nullptr;
    const CharacterController* controller_ = nullptr;
    float nextStep_ = 0;  // the walk's metres at which the next step sounds
    bool wasGrounded_ = true;
    float fallSpeed_ = 0;  // the fastest downward speed since the feet left the ground
    int stepsTaken_ = 0;
};

}  // namespace kit
