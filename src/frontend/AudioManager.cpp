/*
 * Keeps one manager across scenes and plays through its object's sound sources. Awake claims
 * `instance` and collects the sources; later calls pick one by index through Source(), which logs
 * and gives null when it is missing, so a badly wired scene stays silent instead of crashing.
 */
#include "frontend/AudioManager.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

AudioManager* AudioManager::instance = nullptr;

namespace {

constexpr int kMusicSource = 0;
constexpr int kSoundSource = 1;

}  // namespace

void AudioManager::Awake() {
    if (instance && instance != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    Sources = gameObject().GetComponents<engine::AudioSource>();
}

void AudioManager::OnDestroy() {
    // A duplicate destroyed by Awake ends here too, and must not clear the live manager's pointer.
    if (instance == this) instance = nullptr;
}

void AudioManager::StopMusic(bool mute) {
    if (engine::AudioSource* music = Source(kMusicSource, "StopMusic")) music->mute = mute;
}

void AudioManager::PlaySound(int sound) {
    // Negative numbers are refused before the cast, which would turn -1 into a huge index.
    if (sound < 0 || sound >= static_cast<int>(SoundClips.size()) ||
        !SoundClips[static_cast<size_t>(sound)]) {
        engine::Log::Error("AudioManager.PlaySound: no sound " + std::to_string(sound) + " in the list of " +
                           std::to_string(SoundClips.size()));
        return;
    }
    engine::AudioSource* source = Source(kSoundSource, "PlaySound");
    if (!source) return;
    source->Stop();
    source->clip = SoundClips[static_cast<size_t>(sound)];
    source->Play();
}

engine::AudioSource* AudioManager::Source(int entry, const char* operation) const {
    if (entry < static_cast<int>(Sources.size()) && Sources[static_cast<size_t>(entry)]) {
        return Sources[static_cast<size_t>(entry)];
    }
    // The message counts from 1: entry 1 is reported as source 2.
    engine::Log::Error(std::string("AudioManager.") + operation + ": the object has no sound source " +
                       std::to_string(entry + 1));
    return nullptr;
}
