#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>

#include "WavFile.h"

namespace {

struct MissionSound {
    const char* file;
    double seconds;  // the length the mission scene gives the clip
};

void PrintTo(const MissionSound& sound, std::ostream* out) {
    *out << sound.file << " (" << sound.seconds << " s)";
}

// The clips the mission scene names, with the lengths it names them with.
constexpr MissionSound kMissionSounds[] = {
    {"shot.wav", 0.3},       {"swing.wav", 0.3},        {"reload.wav", 0.8},      {"empty.wav", 0.2},
    {"die.wav", 1.2},        {"drown.wav", 1.5},        {"pain.wav", 0.3},        {"headshot.wav", 0.5},
    {"enemy-shot.wav", 0.3}, {"sentry-shot.wav", 0.3},  {"cell-charge.wav", 0.8}, {"cell-loop.wav", 2.0},
    {"cell-ready.wav", 1.0}, {"cell-collect.wav", 0.8},
};

class MissionSoundsTest : public ::testing::TestWithParam<MissionSound> {};

TEST_P(MissionSoundsTest, IsAMono16BitFileOfTheLengthTheSceneGivesIt) {
    const MissionSound& sound = GetParam();
    const wavtest::WavInfo wav =
        wavtest::ReadWav(std::filesystem::path(COMMANDO_ASSETS_DIR) / "sounds" / sound.file);
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 22050);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_NEAR(wav.seconds, sound.seconds, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Mission, MissionSoundsTest, ::testing::ValuesIn(kMissionSounds),
                         [](const ::testing::TestParamInfo<MissionSound>& info) {
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
