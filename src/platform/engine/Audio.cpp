/*
 * Tracks which clip a source is playing and how far into it the source is. Play and PlayOneShot
 * both replace the current clip and restart from zero. Update then advances the position until the
 * clip ends or wraps.
 */
#include "platform/engine/Audio.h"

#include <cmath>

#include "platform/engine/World.h"

namespace engine {

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    current_ = clip;
    playing_ = true;
    position_ = 0;
    ++plays_;
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot) {
    if (!oneShot) return;
    current_ = std::move(oneShot);
    playing_ = true;
    position_ = 0;
    ++plays_;
}

void AudioSource::Update() {
    if (!playing_ || !current_) return;
    // Sound runs on the real clock: a paused game still finishes its sounds.
    position_ += world().time().unscaledDeltaTime;
    if (current_->length > 0 && position_ >= current_->length) {
        // Only `clip` loops: at length 2, position 2.3 wraps to 0.3, while a different one-shot
        // ends there.
        if (loop && current_ == clip) {
            position_ = std::fmod(position_, current_->length);
        } else {
            playing_ = false;
            position_ = 0;
        }
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
