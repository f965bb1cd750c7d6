#include "platform/desktop/Mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/desktop/Music.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"

namespace desktop {

namespace {

constexpr int kFrequency = 44100;      // what most devices run at, so SDL seldom resamples on the way out
constexpr int kBufferFrames = 1024;    // about 23 ms: a shot is heard with the flash
constexpr double kTailSeconds = 0.05;  // a sound stopped this close to its end is left to finish
constexpr float kEndFade = 0.006f;     // seconds a stopped sound takes to fall silent, without a click
constexpr float kOverlapFade = 0.08f;  // and one its source plays anew over: a shot's tail under the next

// The master bus: the limiter holds every sample under the ceiling, at once
// when a peak comes and letting go over its release.
constexpr float kCeiling = 0.89f;         // about -1 dB under full scale
constexpr float kLimiterRelease = 0.25f;  // seconds to come most of the way back
// The music gives way under the effects: by up to kDuckDepth while they are
// louder than kDuckFrom, coming back over kDuckRelease.
constexpr float kDuckFrom = 0.2f;  // over the ambience and the footsteps
constexpr float kDuckFull = 0.5f;
constexpr float kDuckDepth = 0.6f;  // about -8 dB
constexpr float kDuckRelease = 0.6f;

const std::string kScoreSuffix = ".score";

bool IsScore(const std::string& name) {
    return name.size() > kScoreSuffix.size() &&
           name.compare(name.size() - kScoreSuffix.size(), kScoreSuffix.size(), kScoreSuffix) == 0;
}

// A wave file into mono floats at its own rate.
std::shared_ptr<const Pcm> LoadWave(const std::filesystem::path& file, std::string& problem) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &bytes)) {
        problem = SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) < 0) {
        problem = SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(data, data + bytes, work.begin());
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        problem = SDL_GetError();
        return nullptr;
    }
    const size_t converted = static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(float);
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = spec.freq;
    pcm->samples.resize(converted);
    std::memcpy(pcm->samples.data(), work.data(), converted * sizeof(float));
    return pcm;
}

// The share of a sound heard `distance` metres off: full within `near`, then
// falling as one over the distance, and fading out over the last quarter
// before `far`.
float Attenuation(float distance, float near, float far) {
    near = std::max(near, 0.01f);
    far = std::max(far, near * 1.01f);
    const float falling = near / std::max(distance, near);
    const float edge = std::clamp((far - distance) / (0.25f * far), 0.0f, 1.0f);
    return falling * edge;
}

}  // namespace

std::unique_ptr<Mixer> Mixer::Open(std::filesystem::path soundsFolder, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("no sound: SDL could not start its audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<Mixer> mixer(new Mixer(std::move(soundsFolder)));
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &Mixer::Fill;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    mixer->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (mixer->device_ == 0) {
        problem = std::string("no sound: SDL could not open an audio device (") + SDL_GetError() + ")";
        mixer.reset();
        return nullptr;
    }
    mixer->rate_ = have.freq;
    mixer->music_.resize(static_cast<size_t>(have.samples) * 2);
    mixer->effects_.resize(static_cast<size_t>(have.samples) * 2);
    SDL_PauseAudioDevice(mixer->device_, 0);
    return mixer;
}

Mixer::Mixer(std::filesystem::path soundsFolder) : soundsFolder_(std::move(soundsFolder)) {}

Mixer::~Mixer() {
    closing_ = true;
    if (composer_.joinable()) composer_.join();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::Sync(const engine::World& world) {
    ++syncs_;
    Ear ear;
    if (const kit::CameraRig* camera = kit::CameraRig::main; camera && camera->isActiveAndEnabled()) {
        const engine::Vec3 at = camera->transform().position();
        const engine::Vec3 right = camera->transform().right();
        ear = {true, at.x, at.y, at.z, right.x, right.y, right.z};
    }
    SDL_LockAudioDevice(device_);
    paused_ = world.suspended();
    for (engine::GameObject* root : world.RootObjects())
        Visit(*root, world, ear);
    for (auto voice = voices_.begin(); voice != voices_.end();) {
        if (voice->second.seenInSync == syncs_) {
            ++voice;
        } else {
            End(voice->second, false, kEndFade);
            if (voice->second.slot >= 0) slotTaken_[static_cast<size_t>(voice->second.slot)] = false;
            voice = voices_.erase(voice);
        }
    }
    SDL_UnlockAudioDevice(device_);
}

void Mixer::Visit(const engine::GameObject& object, const engine::World& world, const Ear& ear) {
    if (!object.activeInHierarchy() || object.IsDestroyed()) return;
    for (const engine::AudioSource* source : object.GetComponents<engine::AudioSource>()) {
        if (source->isActiveAndEnabled()) Follow(*source, world, ear);
    }
    for (const engine::GameObject* child : object.children())
        Visit(*child, world, ear);
}

void Mixer::Follow(const engine::AudioSource& source, const engine::World& world, const Ear& ear) {
    auto [found, fresh] = voices_.try_emplace(&source);
    Voice& voice = found->second;
    if (!fresh && voice.lifetime.expired()) {
        // A new source where a destroyed one lived: its count starts anew.
        End(voice, false, kEndFade);
        if (voice.slot >= 0) slotTaken_[static_cast<size_t>(voice.slot)] = false;
        voice = Voice{};
        fresh = true;
    }
    const bool started = fresh ? source.isPlaying() : source.playCount() != voice.playCount;
    voice.lifetime = source.Lifetime();
    voice.playCount = source.playCount();
    voice.seenInSync = syncs_;
    if (voice.slot >= 0 && !slots_[static_cast<size_t>(voice.slot)].active) {
        // Its sound is over: the voice goes back for any source to sound on.
        slotTaken_[static_cast<size_t>(voice.slot)] = false;
        voice.slot = -1;
        voice.sounding = false;
    }
    if (!source.isPlaying() || !source.playingClip()) {
        End(voice, true, kEndFade);
        voice.waiting = false;
        return;
    }
    const bool music = source.bus == engine::AudioBus::Music;
    float gain = source.mute
                     ? 0
                     : std::clamp(source.volume, 0.0f, 1.0f) * std::clamp(world.listenerVolume, 0.0f, 1.0f) *
                           std::clamp(music ? world.musicVolume : world.effectsVolume, 0.0f, 1.0f);
    float pan = 0;  // -1 all on the left, 1 all on the right
    if (source.spatialBlend > 0 && ear.placed) {
        const engine::Vec3 at = source.transform().position();
        const float dx = at.x - ear.x, dy = at.y - ear.y, dz = at.z - ear.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
        gain *= 1 - blend + blend * Attenuation(distance, source.minDistance, source.maxDistance);
        if (distance > 1e-3f) pan = blend * (dx * ear.rightX + dy * ear.rightY + dz * ear.rightZ) / distance;
    }
    // Equal power across the field, full on both sides in the middle.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
    const float left = gain * std::min(1.0f, std::sqrt(2.0f) * std::cos(angle));
    const float right = gain * std::min(1.0f, std::sqrt(2.0f) * std::sin(angle));
    if (started || voice.waiting) {
        Start(source, voice, left, right);
    } else if (voice.sounding) {
        Slot& slot = slots_[static_cast<size_t>(voice.slot)];
        slot.targetLeft = left;
        slot.targetRight = right;
    }
}

int Mixer::FreeSlot() {
    for (int i = 0; i < kVoices; ++i) {
        if (!slotTaken_[static_cast<size_t>(i)] && !slots_[static_cast<size_t>(i)].active) {
            slotTaken_[static_cast<size_t>(i)] = true;
            return i;
        }
    }
    return -1;
}

void Mixer::Start(const engine::AudioSource& source, Voice& voice, float left, float right) {
    End(voice, false, kOverlapFade);
    const engine::AudioClip& clip = *source.playingClip();
    std::shared_ptr<const Pcm> pcm = Clip(clip.name);
    voice.waiting = !pcm && IsScore(clip.name) && clips_.count(clip.name) == 0;
    if (!pcm || pcm->samples.empty()) return;
    if (voice.slot >= 0 && slots_[static_cast<size_t>(voice.slot)].active) {
        // What the source played before fades on its own voice under the new sound.
        slotTaken_[static_cast<size_t>(voice.slot)] = false;
        voice.slot = -1;
    }
    if (voice.slot < 0) voice.slot = FreeSlot();
    if (voice.slot < 0) return;  // every voice sounds: this one is not heard
    Slot& slot = slots_[static_cast<size_t>(voice.slot)];
    slot = Slot{};
    slot.pcm = std::move(pcm);
    slot.step = static_cast<double>(slot.pcm->rate) / rate_;
    slot.loop = source.loop && source.playingClip() == source.clip.get();
    slot.music = source.bus == engine::AudioBus::Music;
    // A piece that was still being made starts where its source has got to.
    if (voice.waiting || source.time() > 0.1f)
        slot.position = std::fmod(static_cast<double>(source.time()) * slot.pcm->rate,
                                  static_cast<double>(slot.pcm->samples.size()));
    voice.waiting = false;
    // The gains from the first sample: the sound must not come out loud for one buffer.
    slot.left = slot.targetLeft = left;
    slot.right = slot.targetRight = right;
    slot.active = true;
    voice.sounding = true;
    ++starts_;
}

// A sound that does not loop and is this close to its end is left to finish:
// its source's clock reaches the end a little before the sound card does.
void Mixer::End(Voice& voice, bool letFinish, float fadeSeconds) {
    if (!voice.sounding || voice.slot < 0) return;
    voice.sounding = false;
    Slot& slot = slots_[static_cast<size_t>(voice.slot)];
    if (!slot.active) return;
    const double left = (static_cast<double>(slot.pcm->samples.size()) - slot.position) / slot.pcm->rate;
    if (letFinish && !slot.loop && left <= kTailSeconds) return;
    slot.ending = true;
    slot.fadeStep = 1.0f / std::max(1.0f, fadeSeconds * static_cast<float>(rate_));
}

std::shared_ptr<const Pcm> Mixer::Clip(const std::string& name) {
    if (auto found = clips_.find(name); found != clips_.end()) return found->second;
    if (IsScore(name)) {
        std::lock_guard<std::mutex> hold(madeLock_);
        auto made = made_.find(name);
        if (made != made_.end()) return clips_[name] = made->second;
        const std::string piece = name.substr(0, name.size() - kScoreSuffix.size());
        std::vector<std::string> order = MusicNames();
        const auto asked = std::find(order.begin(), order.end(), piece);
        if (asked == order.end()) {
            engine::Log::Error("sound: no music called " + piece);
            clips_[name] = nullptr;
        } else if (!composer_.joinable()) {
            // Off the drawing and the mixing: every piece, the one asked for first.
            std::rotate(order.begin(), asked, asked + 1);
            composer_ = std::thread([this, order] {
                for (const std::string& next : order) {
                    if (closing_) return;
                    auto pcm = std::make_shared<const Pcm>(Compose(next));
                    std::lock_guard<std::mutex> hold(madeLock_);
                    made_[next + kScoreSuffix] = std::move(pcm);
                }
            });
        }
        return nullptr;
    }
    const std::filesystem::path file = soundsFolder_ / name;
    std::string problem;
    std::shared_ptr<const Pcm> pcm = LoadWave(file, problem);
    if (!pcm) engine::Log::Error("sound: cannot load " + file.string() + ": " + problem);
    return clips_[name] = pcm;
}

// ---------------------------------------------------------------- the audio thread

void Mixer::Fill(void* mixer, Uint8* stream, int bytes) {
    auto* self = static_cast<Mixer*>(mixer);
    const int frames = bytes / static_cast<int>(2 * sizeof(Sint16));
    auto* out = reinterpret_cast<Sint16*>(stream);
    if (self->paused_) {
        std::fill(out, out + 2 * frames, Sint16{0});
        return;
    }
    float mixed[2 * kBufferFrames];
    for (int done = 0; done < frames;) {
        const int now = std::min(frames - done, kBufferFrames);
        self->Mix(mixed, now);
        for (int i = 0; i < 2 * now; ++i)
            out[2 * done + i] = static_cast<Sint16>(std::lround(mixed[i] * 32767.0f));
        done += now;
    }
}

void Mixer::Mix(float* out, int frames) {
    const size_t n = static_cast<size_t>(frames) * 2;
    if (music_.size() < n) return std::fill(out, out + n, 0.0f);
    std::fill(music_.begin(), music_.begin() + static_cast<ptrdiff_t>(n), 0.0f);
    std::fill(effects_.begin(), effects_.begin() + static_cast<ptrdiff_t>(n), 0.0f);
    for (Slot& slot : slots_) {
        if (!slot.active) continue;
        const std::vector<float>& samples = slot.pcm->samples;
        const double length = static_cast<double>(samples.size());
        float* bus = slot.music ? music_.data() : effects_.data();
        const float stepLeft = (slot.targetLeft - slot.left) / static_cast<float>(frames);
        const float stepRight = (slot.targetRight - slot.right) / static_cast<float>(frames);
        for (int i = 0; i < frames; ++i) {
            if (slot.position >= length) {
                if (!slot.loop) {
                    slot.active = false;
                    break;
                }
                slot.position -= length;
            }
            const size_t at = static_cast<size_t>(slot.position);
            const float within = static_cast<float>(slot.position - static_cast<double>(at));
            const size_t next = at + 1 < samples.size() ? at + 1 : (slot.loop ? 0 : at);
            float sample = samples[at] + (samples[next] - samples[at]) * within;
            if (slot.ending) {
                slot.fade -= slot.fadeStep;
                if (slot.fade <= 0) {
                    slot.active = false;
                    break;
                }
                sample *= slot.fade;
            }
            slot.left += stepLeft;
            slot.right += stepRight;
            bus[2 * i] += sample * slot.left;
            bus[2 * i + 1] += sample * slot.right;
            slot.position += slot.step;
        }
        slot.left = slot.targetLeft;
        slot.right = slot.targetRight;
    }

    const float perSecond = static_cast<float>(rate_);
    const float duckBack = 1 - std::exp(-1.0f / (kDuckRelease * perSecond));
    const float limitBack = 1 - std::exp(-1.0f / (kLimiterRelease * perSecond));
    for (int i = 0; i < frames; ++i) {
        const float l = effects_[2 * static_cast<size_t>(i)];
        const float r = effects_[2 * static_cast<size_t>(i) + 1];
        const float peak = std::max(std::abs(l), std::abs(r));
        effectsLevel_ = peak > effectsLevel_ ? peak : effectsLevel_ + (peak - effectsLevel_) * duckBack;
        const float under = std::clamp((effectsLevel_ - kDuckFrom) / (kDuckFull - kDuckFrom), 0.0f, 1.0f);
        const float duck = 1 - kDuckDepth * under;
        duck_ = duck < duck_ ? duck_ + (duck - duck_) * 0.01f : duck_ + (duck - duck_) * duckBack;
        float left = l + music_[2 * static_cast<size_t>(i)] * duck_;
        float right = r + music_[2 * static_cast<size_t>(i) + 1] * duck_;
        const float loudest = std::max(std::abs(left), std::abs(right)) * limit_;
        if (loudest > kCeiling) limit_ *= kCeiling / loudest;
        left *= limit_;
        right *= limit_;
        limit_ += (1 - limit_) * limitBack;
        out[2 * i] = std::clamp(left, -kCeiling, kCeiling);
        out[2 * i + 1] = std::clamp(right, -kCeiling, kCeiling);
    }
}

}  // namespace desktop
