#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WavFile.h"
#include "scenes/Content.h"
#include "scenes/MissionSounds.h"

namespace {

const std::filesystem::path kAssets(COMMANDO_ASSETS_DIR);

// Every file the mission names is made, in the format the mixer reads, of
// the length the scene gives its clip.
TEST(MissionSoundsTest, EveryFileIsAMono16BitFileOfTheLengthTheSceneGivesIt) {
    ASSERT_FALSE(MissionSoundFiles().empty());
    for (const SoundFile& sound : MissionSoundFiles()) {
        SCOPED_TRACE(sound.file);
        const wavtest::WavInfo wav = wavtest::ReadWav(kAssets / "sounds" / sound.file);
        ASSERT_EQ(wav.error, "");
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, 22050);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_NEAR(wav.seconds, sound.seconds, 1e-3);
    }
}

// Each weapon of the weapons file sounds like itself: its own files, none
// shared with another weapon.
TEST(MissionSoundsTest, EveryWeaponHasSoundsOfItsOwn) {
    const WeaponContent weapons = LoadWeapons(kAssets / "weapons.toml");
    struct Kind {
        const std::vector<WeaponSpec>* list;
        std::vector<const char*> sounds;
    };
    const Kind kinds[] = {{&weapons.primary, {"fire", "reload", "empty", "switch"}},
                          {&weapons.secondary, {"fire", "reload", "empty", "switch"}},
                          {&weapons.melee, {"fire", "switch"}}};
    size_t named = 0;
    for (const Kind& kind : kinds) {
        for (const WeaponSpec& weapon : *kind.list) {
            for (const char* what : kind.sounds) {
                EXPECT_TRUE(HasMissionSound(WeaponSoundFile(weapon.name, what)))
                    << weapon.name << " " << what;
                ++named;
            }
        }
    }
    EXPECT_EQ(named, 9u * 4 + 3u * 2);
    EXPECT_EQ(WeaponSoundFile("Pump Shotgun", "fire"), "pump-shotgun-fire.wav");
}

}  // namespace
