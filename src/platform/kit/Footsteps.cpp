/*
 * Turns ground contact and distance walked into jump, landing and step sounds, by comparing each
 * frame's contact with the one stored the frame before.
 */
#include "platform/kit/Footsteps.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/kit/Movement.h"
#include "platform/kit/Physics.h"

namespace kit {

void Footsteps::Start() {
    movement_ = gameObject().GetComponent<Movement>();
    controller_ = gameObject().GetComponent<CharacterController>();
    if (movement_) nextStep_ = movement_->walked + stepLength;
}

void Footsteps::LateUpdate() {
    if (!movement_ || !controller_) return;
    const bool grounded = controller_->isGrounded();
    if (wasGrounded_ && !grounded && movement_->verticalSpeed() > 0) Play(jumpSound);
    // Upward speed is positive, so rising adds nothing and the fall's peak is kept for the landing
    // test.
    if (!grounded) fallSpeed_ = std::max(fallSpeed_, -movement_->verticalSpeed());
    if (!wasGrounded_ && grounded) {
        if (fallSpeed_ >= landingSpeed) Play(landSound);
        fallSpeed_ = 0;
        // Keeps metres covered in the air from sounding a step at touchdown.
        nextStep_ = movement_->walked + stepLength;
    }
    wasGrounded_ = grounded;
    if (grounded && movement_->walked >= nextStep_) {
        // Measured from here, not the old mark: passing 1.5 at 1.6 sets 2.35, so a long frame
        // sounds one step.
        nextStep_ = movement_->walked + stepLength;
        const bool raised = transform().position().y >= raisedFrom && !raisedSteps.empty();
        const auto& surface = raised ? raisedSteps : steps;
        // The empty check also prevents a modulo by zero.
        if (!surface.empty()) Play(surface[static_cast<size_t>(stepsTaken_) % surface.size()]);
        ++stepsTaken_;
    }
}

void Footsteps::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (voice && clip) voice->PlayOneShot(clip);
}

}  // namespace kit
