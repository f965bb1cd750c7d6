#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

// The one audio manager of the process: background music on its first sound
// source, one-shot sounds on its second. Each scene has its piece of music: a
// scene change crossfades to it on the third source, which then carries the
// music until the next change hands it back. It lives on an object that survives
// every scene change; a scene that brings a second one loses it at once, so
// the music never restarts or doubles. Callers reach it through `instance`
// and skip the call when there is none.
class AudioManager : public engine::Component {
public:
    // ------------------------------------------------------------ fields
    static AudioManager* instance;  // the live manager; null before the first wakes and after it is gone
    std::vector<engine::AudioSource*> Sources;  // the object's sources: [0] music, [1] one-shot sounds
    std::vector<std::shared_ptr<const engine::AudioClip>> SoundClips;  // the sound list, set in the scene
    // The music of the scenes named here; every other scene has `MenuMusic`.
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> SceneMusic;
    std::shared_ptr<const engine::AudioClip> MenuMusic;
    float crossfadeSeconds = 2;  // real time, so that a paused game still fades

    // ------------------------------------------------------------ called by the screens
    // True mutes the music, false unmutes it; a flag, not a count, and the music runs on while muted.
    void StopMusic(bool mute);
    // Plays entry `sound` of the list on the one-shot source, cutting off what it was playing.
    void PlaySound(int sound);
    // The source of the music heard now (the one fading in during a crossfade); null without one.
    engine::AudioSource* music() const;

protected:
    void Awake() override;  // creation: keeps the first manager, destroys any later one
    void OnDestroy() override;
    void Update() override;  // follows the scene's music

private:
    engine::AudioSource* Source(int entry, const char* operation) const;  // null with a log line when missing
    engine::AudioSource* Deck(int entry) const;                           // null when missing, quietly
    int deck_ = 0;         // the entry of Sources that carries the music now: 0, or 2 after a change
    bool fading_ = false;  // the other deck fades out under it
};
