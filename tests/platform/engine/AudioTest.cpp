/*
 * Checks the playback state an AudioSource keeps as the world steps, with no sound device
 * involved. Each test makes a source on an object of its own, starts it, runs whole frames and
 * reads back whether it plays and how far it has got.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Audio.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// A quarter has an exact binary form, and so do its sums here, which lets the tests compare times
// with EXPECT_EQ.
constexpr float kFrame = 0.25f;

class AudioTest : public ::testing::Test {
protected:
    AudioSource& MakeSource(float clipLength, bool loop) {
        auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
        source.clip = std::make_shared<AudioClip>(AudioClip{"music.ogg", clipLength});
        source.loop = loop;
        return source;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }

    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
};

TEST_F(AudioTest, PlayOneShotCutsOffWhatPlayed) {
    AudioSource& source = MakeSource(10, true);
    source.Play();
    Run(2);
    auto shot = std::make_shared<AudioClip>(AudioClip{"click.wav", 0.5f});
    source.PlayOneShot(shot);

    EXPECT_EQ(source.playingClip(), shot.get());
    // Two frames had brought the music to 0.5, so a zero shows that the shot starts from its own
    // beginning.
    EXPECT_EQ(source.time(), 0);
    EXPECT_EQ(source.playCount(), 2);
    // The shot plays without replacing the source's own clip, so a later Play() still has the
    // music to start.
    EXPECT_EQ(source.clip->name, "music.ogg");
    // Two frames add up to exactly the shot's 0.5 seconds, and reaching the length already counts
    // as the end.
    Run(2);
    EXPECT_FALSE(source.isPlaying());  // a one-shot never loops
}

TEST_F(AudioTest, AClipPlaysForItsLengthUnlessItLoops) {
    for (bool loop : {false, true}) {
        AudioSource& source = MakeSource(0.875f, loop);
        source.Play();
        world.time().timeScale = 0;  // sound runs on the real clock
        Run(3);
        EXPECT_TRUE(source.isPlaying()) << "loop " << loop;
        EXPECT_EQ(source.time(), 0.75f) << "loop " << loop;
        // Five frames make 1.25 seconds. Past the clip's 0.875 that leaves 0.375 for the loop,
        // while the other source has stopped and reads 0.
        Run(2);
        EXPECT_EQ(source.isPlaying(), loop) << "loop " << loop;
        EXPECT_EQ(source.time(), loop ? 0.375f : 0) << "loop " << loop;  // a loop carries what ran over
    }
}

TEST_F(AudioTest, AMutedSourceKeepsPlaying) {
    AudioSource& source = MakeSource(1, false);
    source.mute = true;
    source.Play();
    Run(2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.5f);
}

TEST_F(AudioTest, DisablingStopsTheSound) {
    AudioSource& hidden = MakeSource(10, true);
    AudioSource& disabled = MakeSource(10, true);
    hidden.Play();
    disabled.Play();
    Run(1);
    hidden.gameObject().SetActive(false);
    disabled.SetEnabled(false);
    // No frame runs in between: the sound must stop within the call itself.
    EXPECT_FALSE(hidden.isPlaying());
    EXPECT_FALSE(disabled.isPlaying());
    EXPECT_EQ(hidden.time(), 0);
}

}  // namespace
