#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace engine {

// A sound as the game addresses it: a file under assets/ and its length.
struct AudioClip {
    std::string name;  // file name under assets/sounds, e.g. "click.wav"
    float length = 0;  // seconds; 0 when unknown (then it plays until stopped)
};

// Which of the mix's two buses a source is heard on: the music gives way under the effects.
enum class AudioBus { Effects, Music };

// A sound source on an object. Here it keeps the playing state only; the
// desktop front end mixes what the sources say is playing, times the listener
// volume of the world and its bus's volume.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;  // what Play starts
    float volume = 1;                       // 0..1
    bool loop = false;
    bool mute = false;  // a muted source keeps playing silently
    bool playOnAwake = false;
    AudioBus bus = AudioBus::Effects;
    // 0 heard the same wherever the listener is; 1 heard from where its object
    // stands: full within `minDistance` metres, fainter beyond, silent at `maxDistance`.
    float spatialBlend = 0;
    float minDistance = 2;
    float maxDistance = 80;

    void Play();
    void Stop();
    // A clip over whatever plays, without changing `clip`.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot);
    bool isPlaying() const { return playing_; }
    float time() const { return position_; }  // seconds into the clip playing
    // The clip heard now: `clip`, or the one-shot when one plays.
    const AudioClip* playingClip() const { return current_.get(); }
    int playCount() const { return plays_; }  // how often a clip was started

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    std::shared_ptr<const AudioClip> current_;
    bool playing_ = false;
    float position_ = 0;
    int plays_ = 0;
};

}  // namespace engine
