#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "FrontendFixture.h"
#include "WavFile.h"
#include "progress/Keys.h"
#include "scenes/AudioRig.h"
#include "scenes/LoadingScene.h"
#include "scenes/MissionScene.h"
#include "scenes/Scenes.h"

namespace fronttest {
namespace {

using AudioRigTest = FrontendFixture;

TEST_F(AudioRigTest, EveryClipIsAShortMonoFileOfTheLengthItClaims) {
    AudioManager& audio = AddAudio();
    ASSERT_EQ(audio.SoundClips.size(), 7u);  // the list reaches the mission's start sound, entry 6
    std::vector<const engine::AudioClip*> clips{Music().clip.get()};
    for (const auto& clip : audio.SoundClips)
        clips.push_back(clip.get());
    for (const engine::AudioClip* clip : clips) {
        SCOPED_TRACE(clip->name);
        const wavtest::WavInfo wav =
            wavtest::ReadWav(std::filesystem::path(COMMANDO_ASSETS_DIR) / "sounds" / clip->name);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, 22050);
        EXPECT_NEAR(wav.seconds, clip->length, 1e-4);
        EXPECT_GE(clip->length, 0.1f);
        EXPECT_LE(clip->length, clip == clips.front() ? 12.0f : 1.5f);
    }
    EXPECT_TRUE(Music().loop);
}

// The way into a mission: the loading screen mutes the music, the mission
// plays its start sound over the silence and brings the music back.
TEST_F(AudioRigTest, AMissionStartsWithItsSoundAndTheMusicBack) {
    static const GameContent content = LoadContent(COMMANDO_ASSETS_DIR);
    world.RegisterScene("Menu", 1, [](engine::World&) {});
    world.RegisterScene("Loading", buildorder::Loading, BuildLoadingScene);
    world.RegisterScene("Theme1", buildorder::Theme1, [](engine::World& w) {
        BuildMissionScene(w, content.weapons, content.missions, content.levels, ThemeOf(1),
                          &content.rigs.Get());
    });
    AddAudio();
    progress::Set(store, progress::SelectedLevel, 4);
    Loading::LevelToLoad(world) = "Theme1";
    Open("Loading");
    EXPECT_TRUE(Music().mute);
    Frames(world.asyncLoadFrames);
    ASSERT_EQ(Scene(), "Theme1");
    EXPECT_FALSE(Music().mute);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(SoundPlaying(), "mission-start.wav");
}

}  // namespace
}  // namespace fronttest
