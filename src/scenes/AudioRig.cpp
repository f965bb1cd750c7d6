#include "scenes/AudioRig.h"

#include <memory>
#include <utility>

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"

namespace {

// Lengths as scripts/make-sounds makes the files, in seconds.
// The music, the game's own from its scores (the window makes them when it starts).
const engine::AudioClip kMenuMusic{"menu.score", 76.8f};
const std::pair<const char*, engine::AudioClip> kSceneMusic[] = {
    {"Theme1", {"desert.score", 62.6087f}},
    {"Theme2", {"frozen.score", 82.2857f}},
    {"Theme3", {"hive.score", 66.2069f}},
};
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
        music.clip = std::make_shared<const engine::AudioClip>(kMenuMusic);
        music.loop = true;
        music.playOnAwake = true;
        music.bus = engine::AudioBus::Music;
        object.AddComponent<engine::AudioSource>();
        object.AddComponent<engine::AudioSource>().bus =
            engine::AudioBus::Music;  // the crossfade's other deck
        manager = &object.AddComponent<AudioManager>();
        manager->MenuMusic = music.clip;
        for (const auto& [scene, clip] : kSceneMusic)
            manager->SceneMusic[scene] = std::make_shared<const engine::AudioClip>(clip);
        for (const engine::AudioClip& clip : kSoundList) {
            manager->SoundClips.push_back(std::make_shared<const engine::AudioClip>(clip));
        }
    });
    return *manager;
}
