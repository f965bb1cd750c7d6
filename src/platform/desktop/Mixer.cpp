/*
 * Plays the world's sound sources through SDL2_mixer. Each Sync walks the active objects, and
 * Follow compares every enabled source with the Voice remembered for it to decide whether to
 * start, halt or only change volume. Voices not reached by the walk are then dropped and their
 * channels freed. A voice keeps its channel between sounds, and loaded chunks stay in memory until
 * the mixer closes.
 */
#include "platform/desktop/Mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace desktop {

namespace {

constexpr int kFrequency = 44100;    // what most devices run at, so SDL seldom resamples on the way out
constexpr int kBufferFrames = 1024;  // about 23 ms: a shot is heard with the flash
constexpr int kChannels = 32;        // grown when more sources sound at once
constexpr Uint64 kTailMs = 50;       // a sound stopped this close to its end is left to finish

}  // namespace

std::unique_ptr<Mixer> Mixer::Open(std::filesystem::path soundsFolder, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("no sound: SDL could not start its audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        problem = std::string("no sound: SDL could not open an audio device (") + Mix_GetError() + ")";
        // Undoes the step that succeeded, since no Mixer exists yet whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have settled on another format than the one asked for, so the byte rate is
    // worked out from what it reports: 44100 Hz, 2 channels and 16 bits give 176400 bytes a
    // second.
    Mix_QuerySpec(&frequency, &format, &channels);
    std::unique_ptr<Mixer> mixer(new Mixer(std::move(soundsFolder)));
    mixer->bytesPerSecond_ = std::max(1, frequency * channels * SDL_AUDIO_BITSIZE(format) / 8);
    // A failure here is not fatal: TakeChannel asks again when a sound needs a channel.
    mixer->AddChannels();
    return mixer;
}

Mixer::Mixer(std::filesystem::path soundsFolder) : soundsFolder_(std::move(soundsFolder)) {}

Mixer::~Mixer() {
    // The order matters: no channel may still play a chunk when it is freed, and the chunks go
    // before the audio is closed. Null entries of failed files are harmless to Mix_FreeChunk.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::Sync(const engine::World& world) {
    // The new number marks the voices seen in this pass; a voice still holding an older one was
    // not visited.
    ++syncs_;
    for (engine::GameObject* root : world.RootObjects())
        Visit(*root, world.listenerVolume);
    for (auto voice = voices_.begin(); voice != voices_.end();) {
        if (voice->second.seenInSync == syncs_) {
            ++voice;
        } else {
            Release(voice->second);
            voice = voices_.erase(voice);
        }
    }
}

void Mixer::Visit(const engine::GameObject& object, float listenerVolume) {
    // An inactive object hides its whole subtree, so the sources below it lose their voices in
    // this Sync and their sounds are cut.
    if (!object.activeInHierarchy() || object.IsDestroyed()) return;
    for (const engine::AudioSource* source : object.GetComponents<engine::AudioSource>()) {
        if (source->isActiveAndEnabled()) Follow(*source, listenerVolume);
    }
    for (const engine::GameObject* child : object.children())
        Visit(*child, listenerVolume);
}

void Mixer::Follow(const engine::AudioSource& source, float listenerVolume) {
    // Voices are keyed by address, which a later source can reuse; the lifetime check below tells
    // the two apart.
    auto [found, fresh] = voices_.try_emplace(&source);
    Voice& voice = found->second;
    if (!fresh && voice.lifetime.expired()) {
        // A new source where a destroyed one lived: its count starts anew.
        Release(voice);
        voice = Voice{};
        fresh = true;
    }
    // Comparing counts catches a source played again between two calls, when isPlaying was true
    // both times. A source seen for the first time has no earlier count, so being in play is
    // enough.
    const bool started = fresh ? source.isPlaying() : source.playCount() != voice.playCount;
    voice.lifetime = source.Lifetime();
    voice.playCount = source.playCount();
    voice.seenInSync = syncs_;
    if (!source.isPlaying() || !source.playingClip()) {
        // A loop has endsAt 0 and is halted at once; a single sound in its last 50 ms is left to
        // finish on the channel, which the voice keeps.
        if (voice.sounding && !RunningOut(voice)) Mix_HaltChannel(voice.channel);
        voice.sounding = false;
        return;
    }
    const float heard = source.mute ? 0 : std::clamp(source.volume * listenerVolume, 0.0f, 1.0f);
    const int volume = static_cast<int>(std::lround(heard * MIX_MAX_VOLUME));
    if (started) {
        Start(source, voice, volume);
    } else if (voice.sounding) {
        Mix_Volume(voice.channel, volume);
    }
}

void Mixer::Start(const engine::AudioSource& source, Voice& voice, int volume) {
    if (voice.sounding) Mix_HaltChannel(voice.channel);
    voice.sounding = false;
    const engine::AudioClip& clip = *source.playingClip();
    // When the file cannot be loaded the voice stays silent, and since Follow has already stored
    // the play count, nothing is tried again until the source is next played.
    Mix_Chunk* chunk = Chunk(clip.name);
    if (!chunk) return;
    if (voice.channel < 0) voice.channel = TakeChannel();
    if (voice.channel < 0) return;
    // Volume first: the sound must not come out loud for one buffer.
    Mix_Volume(voice.channel, volume);
    // Only the source's own clip loops; another clip played through it sounds once, even with loop
    // set.
    const bool loops = source.loop && source.playingClip() == source.clip.get();
    if (Mix_PlayChannel(voice.channel, chunk, loops ? -1 : 0) < 0) {
        engine::Log::Warning("sound: cannot play " + clip.name + ": " + Mix_GetError());
        return;
    }
    voice.sounding = true;
    ++starts_;
    // The length in bytes over the byte rate gives the duration: 88200 bytes at 176400 a second
    // end 500 ms from now.
    voice.endsAt =
        loops ? 0 : SDL_GetTicks64() + chunk->alen * 1000ull / static_cast<Uint64>(bytesPerSecond_);
}

// The source's clock reaches the end of its clip a little before the sound
// card does, which starts a sound only with its next buffer: halting the
// channel then would clip the sound's tail.
bool Mixer::RunningOut(const Voice& voice) const {
    return voice.endsAt != 0 && SDL_GetTicks64() + kTailMs >= voice.endsAt;
}

int Mixer::TakeChannel() {
    auto free = std::find(channelTaken_.begin(), channelTaken_.end(), false);
    if (free == channelTaken_.end()) {
        // Growing the vector invalidates its iterators, so the place is kept as an index: with 32
        // channels all taken, the first new one is number 32.
        const size_t count = channelTaken_.size();
        if (!AddChannels()) return -1;
        free = channelTaken_.begin() + static_cast<ptrdiff_t>(count);
    }
    *free = true;
    return static_cast<int>(free - channelTaken_.begin());
}

bool Mixer::AddChannels() {
    const int had = static_cast<int>(channelTaken_.size());
    // SDL2_mixer answers with the number of channels it now has, which can be lower than asked, so
    // the table is sized by the answer.
    const int has = Mix_AllocateChannels(had + kChannels);
    if (has <= had) {
        engine::Log::Warning(std::string("sound: cannot add channels: ") + Mix_GetError());
        return false;
    }
    channelTaken_.resize(static_cast<size_t>(has));
    return true;
}

void Mixer::Release(Voice& voice) {
    if (voice.channel < 0) return;
    Mix_HaltChannel(voice.channel);
    channelTaken_[static_cast<size_t>(voice.channel)] = false;
    voice.channel = -1;
}

Mix_Chunk* Mixer::Chunk(const std::string& name) {
    if (auto found = chunks_.find(name); found != chunks_.end()) return found->second;
    const std::filesystem::path file = soundsFolder_ / name;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) engine::Log::Error("sound: cannot load " + file.string() + ": " + Mix_GetError());
    chunks_[name] = chunk;
    return chunk;
}

}  // namespace desktop
