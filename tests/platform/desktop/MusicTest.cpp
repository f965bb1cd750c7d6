#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/desktop/Music.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"
#include "scenes/AudioRig.h"

namespace {

// The loudness (root mean square) of `seconds` of the piece from `from` on.
double Loudness(const desktop::Pcm& pcm, double from, double seconds) {
    const auto first = static_cast<size_t>(from * pcm.rate);
    const auto count = static_cast<size_t>(seconds * pcm.rate);
    double sum = 0;
    for (size_t i = first; i < first + count && i < pcm.samples.size(); ++i)
        sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, count)));
}

// Each piece the audio manager plays is made from its score: over a minute
// before it loops, of the length the manager gives its clip, heard all the
// way through, and joined at its loop without a jump.
TEST(MusicTest, EachSceneHasAPieceOfOverAMinuteThatLoopsWithoutASeam) {
    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};
    AudioManager& audio = BuildAudioRig(world);
    world.Step(0.02f);
    std::vector<std::shared_ptr<const engine::AudioClip>> clips{audio.MenuMusic};
    for (const auto& [scene, clip] : audio.SceneMusic)
        clips.push_back(clip);
    ASSERT_EQ(clips.size(), desktop::MusicNames().size());
    std::vector<std::string> names;
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->name);
        const std::string name = clip->name.substr(0, clip->name.find('.'));
        names.push_back(name);
        const desktop::Pcm pcm = desktop::Compose(name);
        ASSERT_GT(pcm.rate, 0);
        const double seconds = static_cast<double>(pcm.samples.size()) / pcm.rate;
        EXPECT_GE(seconds, 60);
        EXPECT_NEAR(seconds, clip->length, 1e-3);
        const double whole = Loudness(pcm, 0, seconds);
        EXPECT_GT(whole, 0.02);
        for (double at = 0; at + 5 <= seconds; at += 5)
            EXPECT_GT(Loudness(pcm, at, 5), whole * 0.2) << "quiet at " << at << " s";
        // The step across the loop is no bigger than the piece's usual steps.
        double largest = 0;
        for (size_t i = 1; i < pcm.samples.size(); ++i)
            largest = std::max(largest, static_cast<double>(std::abs(pcm.samples[i] - pcm.samples[i - 1])));
        EXPECT_LT(std::abs(pcm.samples.front() - pcm.samples.back()), largest * 0.5);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "two scenes share a piece";
    EXPECT_TRUE(desktop::Compose("no-such-piece").samples.empty());
}

}  // namespace
