#pragma once

#include <SDL2/SDL_audio.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class World;
}  // namespace engine

namespace desktop {

// A sound decoded for mixing: mono samples at their own rate.
struct Pcm {
    std::vector<float> samples;
    int rate = 0;
};

// The sound card's side of the world's sound sources. The sources keep the
// playing state; once a frame the mixer reads what they say and sets the
// voices that SDL's audio thread mixes: each sounding source on a voice of its
// own, placed from the listener (the player's camera) when the source asks
// for it. The music and the effects are mixed apart: the music gives way
// under loud effects, and a limiter on the sum keeps it from ever clipping.
// While an advertisement covers the game the mix holds where it is.
class Mixer {
public:
    // Null, with `problem` saying why, when there is no audio device to play
    // on; the game then runs silent.
    static std::unique_ptr<Mixer> Open(std::filesystem::path soundsFolder, std::string& problem);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Called once a drawn frame: starts what was played since the last call,
    // ends what stopped or is gone, and sets every voice's gains.
    void Sync(const engine::World& world);

    // How many sounds the mixer has started since it opened.
    long starts() const { return starts_; }

private:
    static constexpr int kVoices = 64;

    // What the audio thread plays on one voice; written under the device's lock.
    struct Slot {
        std::shared_ptr<const Pcm> pcm;
        double position = 0;  // in the clip's samples
        double step = 1;      // clip samples a device frame
        bool loop = false;
        bool music = false;  // mixed on the music bus
        bool active = false;
        bool ending = false;                    // fading out, then free
        float fade = 1, fadeStep = 0;           // of an ending sound, a device frame
        float left = 0, right = 0;              // gains heard now
        float targetLeft = 0, targetRight = 0;  // reached over one buffer
    };

    // What the mixer knows of one source.
    struct Voice {
        std::weak_ptr<void> lifetime;  // expires with the source, even when a new one gets its address
        int playCount = 0;             // the source's count when last seen
        int slot = -1;                 // the voice it sounds on; -1 between its sounds
        bool sounding = false;         // started, and neither ended nor left to finish
        bool waiting = false;          // started while its clip was still being made
        long seenInSync = 0;           // a voice not seen in the last Sync lost its source
    };

    // Where the sounds are heard from.
    struct Ear {
        bool placed = false;  // there is a camera to hear from
        float x = 0, y = 0, z = 0;
        float rightX = 1, rightY = 0, rightZ = 0;
    };

    explicit Mixer(std::filesystem::path soundsFolder);

    // Following the sources (main thread, device locked).
    void Visit(const engine::GameObject& object, const engine::World& world, const Ear& ear);
    void Follow(const engine::AudioSource& source, const engine::World& world, const Ear& ear);
    void Start(const engine::AudioSource& source, Voice& voice, float left, float right);
    void End(Voice& voice, bool letFinish, float fadeSeconds);
    int FreeSlot();  // -1 when every voice sounds

    // Mixing (audio thread).
    static void Fill(void* mixer, Uint8* stream, int bytes);
    void Mix(float* out, int frames);

    std::shared_ptr<const Pcm> Clip(const std::string& name);  // null when it cannot be read or made

    std::filesystem::path soundsFolder_;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    std::map<const engine::AudioSource*, Voice> voices_;
    std::array<Slot, kVoices> slots_;
    std::array<bool, kVoices> slotTaken_{};
    // By name; null for a clip that failed, so that it is not tried again every frame.
    std::map<std::string, std::shared_ptr<const Pcm>> clips_;
    // The game's own music, made once from its scores on a thread of its own
    // when the first piece is asked for; each piece is handed over when done.
    std::mutex madeLock_;
    std::map<std::string, std::shared_ptr<const Pcm>> made_;
    std::thread composer_;
    std::atomic<bool> closing_{false};
    long syncs_ = 0;
    long starts_ = 0;

    // The buses' state (audio thread; `paused` set under the lock).
    bool paused_ = false;
    float duck_ = 1;          // the music's gain under the effects
    float effectsLevel_ = 0;  // the effects' peak, held and falling
    float limit_ = 1;         // the limiter's gain
    std::vector<float> music_, effects_;
};

}  // namespace desktop
