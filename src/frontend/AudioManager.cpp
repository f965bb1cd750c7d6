/*
 * Runs music and one-shot sounds over a list of sources gathered once at creation. Update looks up
 * the active scene's music each frame and, when the current deck carries a clip of another name,
 * starts the wanted one silent on the other deck and makes that deck current. The following frames
 * move both volumes until the old deck is silent and stopped. Deck and Source check the upper
 * bound of the list, so an object with too few sources yields null.
 */
#include "frontend/AudioManager.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

AudioManager* AudioManager::instance = nullptr;

namespace {

constexpr int kMusicSource = 0;
constexpr int kSoundSource = 1;
constexpr int kSecondMusicSource = 2;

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
    // A duplicate destroyed by Awake also ends here; the test keeps it from clearing the live
    // manager's pointer.
    if (instance == this) instance = nullptr;
}

void AudioManager::StopMusic(bool mute) {
    if (engine::AudioSource* music = Source(kMusicSource, "StopMusic")) music->mute = mute;
    if (engine::AudioSource* second = Deck(kSecondMusicSource)) second->mute = mute;
}

engine::AudioSource* AudioManager::music() const {
    return Deck(deck_);
}

void AudioManager::Update() {
    engine::AudioSource* now = Deck(deck_);
    const int otherEntry = deck_ == kMusicSource ? kSecondMusicSource : kMusicSource;
    engine::AudioSource* other = Deck(otherEntry);
    if (!now) return;
    const auto scene = SceneMusic.find(world().activeScene().name());
    const std::shared_ptr<const engine::AudioClip>& wanted =
        scene != SceneMusic.end() ? scene->second : MenuMusic;
    // Compared by clip name, so scenes that share a piece play on without a restart. Without a
    // second deck the current music stays.
    if (wanted && other && (!now->clip || now->clip->name != wanted->name)) {
        other->clip = wanted;
        other->loop = true;
        other->volume = 0;
        other->mute = now->mute;
        other->Play();
        deck_ = otherEntry;
        std::swap(now, other);
        fading_ = true;
    }
    if (!fading_) return;
    // With 2 seconds and a 0.02 second frame the step is 0.01, so a full fade takes 100 frames;
    // zero seconds finishes it in one.
    const float step = crossfadeSeconds > 0 ? world().time().unscaledDeltaTime / crossfadeSeconds : 1;
    now->volume = std::min(1.0f, now->volume + step);
    if (other) other->volume = std::max(0.0f, other->volume - step);
    if (now->volume >= 1 && (!other || other->volume <= 0)) {
        if (other) other->Stop();
        fading_ = false;
    }
}

void AudioManager::PlaySound(int sound) {
    // Checked before the source is touched, so a bad index or an empty entry does not cut off the
    // sound now playing.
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

engine::AudioSource* AudioManager::Deck(int entry) const {
    return entry < static_cast<int>(Sources.size()) ? Sources[static_cast<size_t>(entry)] : nullptr;
}

engine::AudioSource* AudioManager::Source(int entry, const char* operation) const {
    if (entry < static_cast<int>(Sources.size()) && Sources[static_cast<size_t>(entry)]) {
        return Sources[static_cast<size_t>(entry)];
    }
    engine::Log::Error(std::string("AudioManager.") + operation + ": the object has no sound source " +
                       std::to_string(entry + 1));
    return nullptr;
}
