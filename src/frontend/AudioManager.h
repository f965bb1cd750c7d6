#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

// The one audio manager of the process: background music on its first sound
// source, one-shot sounds on its second. It lives on an object that survives
// every scene change; a scene that brings a second one loses it at once, so
// the music never restarts or doubles. Callers reach it through `instance`
// and skip the call when there is none.
class AudioManager : public engine::Component {
public:
    // ------------------------------------------------------------ fields
    static AudioManager* instance;  // the live manager; null before the first wakes and after it is gone
    std::vector<engine::AudioSource*> Sources;  // the object's sources: [0] music, [1] one-shot sounds
    std::vector<std::shared_ptr<const engine::AudioClip>> SoundClips;  // the sound list, set in the scene

    // ------------------------------------------------------------ called by the screens
    // True mutes the music, false unmutes it; a flag, not a count, and the music runs on while muted.
    void StopMusic(bool mute);
    // Plays entry `sound` of the list on the one-shot source, cutting off what it was playing.
    void PlaySound(int sound);

protected:
    void Awake() override;  // creation: keeps the first manager, destroys any later one
    void OnDestroy() override;

private:
    engine::AudioSource* Source(int entry, const char* operation) const;  // null with a log line when missing
};
