/*
 * Drives the audio manager through scene changes, sounds, muting and the arrival of a second
 * manager, in a world stepped by hand. The tests call AddAudio first, because the Music(),
 * Sounds() and SoundPlaying() helpers reach the sources through AudioManager::instance. Sounds are
 * asked for by index and recognised by the name of the clip then playing.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrontendFixture.h"
#include "frontend/AudioManager.h"
#include "scenes/AudioRig.h"

namespace fronttest {
namespace {

class AudioManagerTest : public FrontendFixture {
protected:
    AudioManagerTest() {
        world.RegisterScene("Menu", 1, [](engine::World&) {});
        // A scene that carries an audio manager of its own, as a second boot would.
        world.RegisterScene("WithAudio", 2, [](engine::World& w) { BuildAudioRig(w); });
    }
};

TEST_F(AudioManagerTest, TheMusicLoopsFromTheStartAndSurvivesSceneChanges) {
    AudioManager& audio = AddAudio();
    EXPECT_EQ(AudioManager::instance, &audio);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().playingClip()->name, "menu.score");
    Open("Menu");
    EXPECT_EQ(AudioManager::instance, &audio);
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(AudioManagerTest, ASecondSoundCutsTheFirstOff) {
    AudioManager& audio = AddAudio();
    audio.PlaySound(4);
    // Moves the first sound off time zero, so that the zero read below shows the second one
    // starting afresh.
    Frames(2);
    EXPECT_EQ(SoundPlaying(), "level-complete.wav");
    audio.PlaySound(2);
    EXPECT_EQ(SoundPlaying(), "panel-open.wav");
    EXPECT_FLOAT_EQ(Sounds().time(), 0);
    Advance(0.32);  // the second sound's length: nothing of the first is left to hear
    EXPECT_EQ(SoundPlaying(), "");
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(AudioManagerTest, MuteIsAFlagNotACount) {
    AudioManager& audio = AddAudio();
    audio.StopMusic(true);
    audio.StopMusic(true);
    EXPECT_TRUE(Music().mute);
    EXPECT_TRUE(Music().isPlaying());  // muted music runs on, so it comes back where it would be
    // One unmute undoes two mutes; a counter would still stand at 1 here and keep the music muted.
    audio.StopMusic(false);
    EXPECT_FALSE(Music().mute);
}

TEST_F(AudioManagerTest, ASecondManagerArrivingWithASceneIsDestroyed) {
    AudioManager& first = AddAudio();
    Open("WithAudio");
    Frames(1);
    EXPECT_EQ(AudioManager::instance, &first);
    int managers = 0;
    for (engine::GameObject* root : world.RootObjects())
        managers += root->GetComponent<AudioManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    first.PlaySound(5);
    EXPECT_EQ(SoundPlaying(), "level-failed.wav");
}

TEST_F(AudioManagerTest, ASoundTheListLacksIsLoggedAndTheLastOnePlaysOn) {
    AudioManager& audio = AddAudio();
    // Index 6 is the last the list holds, so -1 and 7 lie just outside it on either side. Its
    // sound must still be playing after both refusals.
    audio.PlaySound(6);
    for (int sound : {-1, 7}) {
        audio.PlaySound(sound);
        EXPECT_TRUE(log.Contains("AudioManager.PlaySound: no sound " + std::to_string(sound))) << sound;
    }
    EXPECT_EQ(SoundPlaying(), "mission-start.wav");
}

}  // namespace
}  // namespace fronttest
