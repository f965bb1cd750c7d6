#include "scenes/AudioRig.h"

#include <memory>

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"

namespace {

// Lengths as scripts/make-sounds makes the files, in seconds.
const engine::AudioClip kMusic{"music.wav", 9.6f};
const engine::AudioClip kSoundList[] = {
    {"click.wav", 0.1f},         {"select.wav", 0.26f},        {"panel-open.wav", 0.3f},
    {"panel-close.wav", 0.3f},   {"level-complete.wav", 1.5f}, {"level-failed.wav", 1.4f},
    {"mission-start.wav", 1.0f},
};

}  // namespace

AudioManager& BuildAudioRig(engine::World& world) {
    AudioManager* manager = nullptr;
    // Held back until the music's clip is set, so that it starts when the source wakes.
    world.Build([&] {
        engine::GameObject& object = world.CreateObject("AudioManager");
        engine::AudioSource& music = object.AddComponent<engine::AudioSource>();
        music.clip = std::make_shared<const engine::AudioClip>(kMusic);
        music.loop = true;
        music.playOnAwake = true;
        object.AddComponent<engine::AudioSource>();
        manager = &object.AddComponent<AudioManager>();
        for (const engine::AudioClip& clip : kSoundList) {
            manager->SoundClips.push_back(std::make_shared<const engine::AudioClip>(clip));
        }
    });
    return *manager;
}
