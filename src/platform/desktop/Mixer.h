#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {
class AudioSource;
class GameObject;
class World;
}  // namespace engine

namespace desktop {

// The sound card's side of the world's sound sources. The sources keep the
// playing state; once a frame the mixer makes SDL2_mixer play what they say,
// each sounding source on a channel of its own.
class Mixer {
public:
    // Null, with `problem` saying why, when there is no audio device to play
    // on; the game then runs silent.
    static std::unique_ptr<Mixer> Open(std::filesystem::path soundsFolder, std::string& problem);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Called once a drawn frame: starts what was played since the last call,
    // halts what stopped or is gone, and sets every channel's volume.
    void Sync(const engine::World& world);

    // How many sounds the mixer has handed to SDL2_mixer since it opened.
    long starts() const { return starts_; }

private:
    // What the mixer knows of one source.
    struct Voice {
        std::weak_ptr<void> lifetime;  // expires with the source, even when a new one gets its address
        int playCount = 0;             // the source's count when last seen
        int channel = -1;              // the source's own from its first sound on
        bool sounding = false;         // started, and neither halted nor left to finish
        std::uint64_t endsAt = 0;      // SDL ticks when a sound that does not loop is over
        long seenInSync = 0;           // a voice not seen in the last Sync lost its source
    };

    explicit Mixer(std::filesystem::path soundsFolder);

    // Following the sources.
    void Visit(const engine::GameObject& object, float listenerVolume);
    void Follow(const engine::AudioSource& source, float listenerVolume);
    void Start(const engine::AudioSource& source, Voice& voice, int volume);
    bool RunningOut(const Voice& voice) const;

    // Channels and chunks.
    int TakeChannel();  // -1 when SDL2_mixer cannot add one
    bool AddChannels();
    void Release(Voice& voice);
    Mix_Chunk* Chunk(const std::string& name);  // null when the file cannot be read

    std::filesystem::path soundsFolder_;
    std::map<const engine::AudioSource*, Voice> voices_;
    std::vector<bool> channelTaken_;  // by channel number
    // By file name; null for a file that failed, so that it is not read again every frame.
    std::map<std::string, Mix_Chunk*> chunks_;
    int bytesPerSecond_ = 0;  // of the device's samples, to time a chunk
    long syncs_ = 0;
    long starts_ = 0;
};

}  // namespace desktop
