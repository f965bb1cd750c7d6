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
    std::vector<const engine::AudioClip*> clips;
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
        EXPECT_LE(clip->length, 1.5f);
    }
    EXPECT_TRUE(Music().loop);
}

// Each scene's music fades in over the one before as the scene opens, and
// the one before stops once it has faded out; muting mutes both.
TEST_F(AudioRigTest, ASceneChangeCrossfadesToItsMusic) {
    world.RegisterScene("Menu", 1, [](engine::World&) {});
    world.RegisterScene("Theme2", buildorder::Theme2, [](engine::World&) {});
    AudioManager& audio = AddAudio();
    Open("Menu");
    engine::AudioSource& menu = Music();
    ASSERT_EQ(menu.clip->name, "menu.score");
    struct Step {
        double seconds;      // after the change
        float frozen, menu;  // the two pieces' volumes
        bool menuPlaying;
    };
    Open("Theme2");
    engine::AudioSource& frozen = Music();
    EXPECT_EQ(frozen.clip->name, "frozen.score");
    EXPECT_NE(&frozen, &menu);
    audio.StopMusic(true);
    EXPECT_TRUE(menu.mute && frozen.mute);
    audio.StopMusic(false);
    double at = 0;
    for (const Step& step : {Step{1, 0.5f, 0.5f, true}, Step{2.5, 1, 0, false}}) {
        for (; at < step.seconds - 1e-6; at += 0.05)
            world.Step(0.05f);
        EXPECT_NEAR(frozen.volume, step.frozen, 0.06) << step.seconds << " s";
        EXPECT_NEAR(menu.volume, step.menu, 0.06) << step.seconds << " s";
        EXPECT_EQ(menu.isPlaying(), step.menuPlaying) << step.seconds << " s";
    }
    EXPECT_TRUE(frozen.isPlaying());
    Open("Menu");
    EXPECT_EQ(Music().clip->name, "menu.score");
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
