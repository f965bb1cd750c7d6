#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnv.h"
#include "TempFolder.h"
#include "platform/desktop/Mixer.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/Store.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
const fs::path kSounds = fs::path(COMMANDO_ASSETS_DIR) / "sounds";

// A clip of no length plays until its source is stopped: whatever the mixer
// plays for it is heard in full.
std::shared_ptr<const AudioClip> Click(float length = 0.1f) {
    return std::make_shared<AudioClip>(AudioClip{"click.wav", length});
}
std::shared_ptr<const AudioClip> Music() {
    return std::make_shared<AudioClip>(AudioClip{"music.wav", 9.6f});
}

// What one recording holds.
struct Take {
    size_t samples = 0;   // every sample written, both channels
    size_t sounding = 0;  // those that are not silence
    double peak = 0;      // the loudest sample's size
    long starts = 0;      // sounds the mixer handed to SDL2_mixer
};

// The mixer on SDL's disk driver, which writes what it mixes into a file at the
// pace of a real sound card. The world runs at 60 frames a second of real time
// while it records, the way the front end drives it.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { mixer_.reset(); }

    // Each take opens the device anew: only closing it finishes the file.
    [[nodiscard]] bool StartTake() {
        output_ = folder_ / ("take" + std::to_string(++takes_) + ".raw");
        testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        testsupport::ScopedEnv file("SDL_DISKAUDIOFILE", output_.string().c_str());
        std::string problem;
        mixer_ = desktop::Mixer::Open(kSounds, problem);
        if (!mixer_) ADD_FAILURE() << "SDL's disk audio driver is needed to hear the mixer: " << problem;
        return mixer_ != nullptr;
    }
    void Run(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            world.Step(kFrame);
            mixer_->Sync(world);
            std::this_thread::sleep_for(std::chrono::duration<float>(kFrame));
        }
    }
    // Runs until the take holds sound, for at most `timeout` seconds: on a
    // busy machine the device may start writing well after the first frames.
    [[nodiscard]] bool RunUntilHeard(double timeout) {
        const auto end = Clock::now() + std::chrono::duration<double>(timeout);
        while (Clock::now() < end) {
            Run(kFrame);
            std::ifstream in(output_, std::ios::binary);
            for (int16_t sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
                if (sample != 0) return true;
            }
        }
        return false;
    }
    // The device was opened for signed 16-bit samples in the machine's order.
    Take EndTake() {
        Take take;
        take.starts = mixer_->starts();
        mixer_.reset();
        std::ifstream in(output_, std::ios::binary);
        std::vector<int16_t> samples(fs::file_size(output_) / sizeof(int16_t));
        in.read(reinterpret_cast<char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
        take.samples = samples.size();
        for (int16_t sample : samples) {
            take.sounding += sample != 0;
            take.peak = std::max(take.peak, std::abs(static_cast<double>(sample)));
        }
        return take;
    }
    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, bool loop = false) {
        auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        return source;
    }

    prefs::MemoryStore store;
    engine::ScriptedApplication app;
    engine::World world{store, app};

private:
    const testsupport::TempFolder folder_{"mixer"};
    fs::path output_;
    int takes_ = 0;
    std::unique_ptr<desktop::Mixer> mixer_;
};

TEST_F(MixerTest, AClipIsHeardAtItsSourcesVolumeTimesTheListeners) {
    struct Case {
        const char* name;
        float listenerVolume;
        float sourceVolume;
        bool mute;
        double loudness;  // of the loudest sample, against both volumes full
    };
    const Case cases[] = {
        {"both full", 1, 1, false, 1},
        {"both at half", 0.5f, 0.5f, false, 0.25},
        {"sound off in the menu", 0, 1, false, 0},
        {"source at zero", 1, 0, false, 0},
        {"source muted", 1, 1, true, 0},
    };
    double full = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(StartTake());
        world.listenerVolume = c.listenerVolume;
        AudioSource& source = MakeSource(Click());
        source.volume = c.sourceVolume;
        source.mute = c.mute;
        source.Play();
        Run(0.2);
        const Take take = EndTake();
        world.Destroy(source.gameObject());
        world.Step(kFrame);

        ASSERT_GT(take.samples, 0u) << c.name << ": the disk driver wrote nothing";
        if (full == 0) {
            full = take.peak;
            ASSERT_GT(full, 0) << c.name;
        }
        EXPECT_NEAR(take.peak / full, c.loudness, 0.02) << c.name;
    }
}

// The menu's sound toggle and a muted source both silence the music without
// stopping it: it is heard again with nothing played anew.
TEST_F(MixerTest, SilencedMusicKeepsPlaying) {
    for (bool byListener : {false, true}) {
        ASSERT_TRUE(StartTake());
        AudioSource& music = MakeSource(Music(), true);
        music.Play();
        music.mute = !byListener;
        world.listenerVolume = byListener ? 0 : 1;
        Run(0.2);
        music.mute = false;
        world.listenerVolume = 1;
        Run(0.3);
        const Take take = EndTake();
        world.Destroy(music.gameObject());
        world.Step(kFrame);

        EXPECT_GT(take.sounding, take.samples / 5) << (byListener ? "listener" : "mute");
    }
}

// Music would sound through the whole take; each of these ends it after a
// twentieth of a second.
TEST_F(MixerTest, ASoundEndsWhenItsSourceStopsOrGoes) {
    ASSERT_TRUE(StartTake());
    AudioSource& reference = MakeSource(Music(), true);
    reference.Play();
    Run(0.5);
    const Take whole = EndTake();
    world.Destroy(reference.gameObject());
    world.Step(kFrame);
    ASSERT_GT(whole.sounding, whole.samples / 2) << "the music is not heard through the take";

    struct Case {
        const char* name;
        void (*end)(engine::World&, AudioSource&);
        bool objectGone = false;  // the world has freed the source's object by the take's end
    };
    const Case cases[] = {
        {"stopped", [](engine::World&, AudioSource& s) { s.Stop(); }},
        {"a short sound over it", [](engine::World&, AudioSource& s) { s.PlayOneShot(Click()); }},
        {"disabled", [](engine::World&, AudioSource& s) { s.SetEnabled(false); }},
        {"object hidden", [](engine::World&, AudioSource& s) { s.gameObject().SetActive(false); }},
        {"object destroyed", [](engine::World& w, AudioSource& s) { w.Destroy(s.gameObject()); }, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartTake());
        AudioSource& music = MakeSource(Music(), true);
        music.Play();
        ASSERT_TRUE(RunUntilHeard(2)) << c.name << ": the music never started";
        engine::GameObject& object = music.gameObject();
        c.end(world, music);
        Run(0.45);
        const Take take = EndTake();
        if (!c.objectGone) world.Destroy(object);
        world.Step(kFrame);

        EXPECT_GT(take.sounding, 0u) << c.name;
        EXPECT_LT(take.sounding, whole.sounding / 2) << c.name;
    }
}

// Counted in whole clicks. The reference click has no length, so its source
// never stops it: the sound card plays all of it. A click whose source ends it
// on the game's clock must not lose its tail either.
TEST_F(MixerTest, EveryPlayIsHeardWholeFromTheBeginning) {
    ASSERT_TRUE(StartTake());
    AudioSource& reference = MakeSource(Click(0));
    reference.Play();
    Run(0.2);
    const double click = static_cast<double>(EndTake().sounding);
    world.Destroy(reference.gameObject());
    world.Step(kFrame);
    ASSERT_GT(click, 0);

    struct Case {
        const char* name;
        bool loop;
        bool playAgain;    // a quarter of a second later, when the first click is over
        bool oneShot;      // a click of its own over the looping clip
        double minClicks;  // heard in half a second
        double maxClicks;
        long starts;
    };
    // Each take hears its own source alone, and counts its starts: a click
    // started twice in one buffer would sound like one.
    for (const Case& c : {Case{"played once", false, false, false, 0.99, 1.01, 1},
                          Case{"played twice", false, true, false, 1.99, 2.01, 2},
                          Case{"looping", true, false, false, 3, 6, 1},
                          Case{"a one-shot never loops", true, false, true, 0.99, 1.01, 1}}) {
        ASSERT_TRUE(StartTake());
        AudioSource& source = MakeSource(Click(), c.loop);
        if (c.oneShot) {
            source.PlayOneShot(Click());
        } else {
            source.Play();
        }
        Run(0.25);
        if (c.playAgain) source.Play();
        Run(0.25);
        const Take take = EndTake();
        const double clicks = static_cast<double>(take.sounding) / click;
        world.Destroy(source.gameObject());
        world.Step(kFrame);

        EXPECT_EQ(take.starts, c.starts) << c.name;
        EXPECT_GE(clicks, c.minClicks) << c.name;
        EXPECT_LE(clicks, c.maxClicks) << c.name;
    }
}

// A source that every new one of its kind replaces at the same address, as
// an allocator may place a new source where a destroyed one lived.
class RecycledSource : public AudioSource {
public:
    static void* operator new(std::size_t size, std::align_val_t) {
        if (size > sizeof slot_) throw std::bad_alloc();
        return slot_;
    }
    static void operator delete(void*, std::align_val_t) {}

private:
    alignas(AudioSource) static inline unsigned char slot_[sizeof(AudioSource) + 64];
};

// The mixer knows sources by address; a source made where a destroyed one
// lived, with the same count of plays, still starts its own sound. Its click
// has no length, so music left playing in its name would go on to the end.
TEST_F(MixerTest, ANewSourceInADestroyedOnesPlaceIsHeardOnItsOwn) {
    ASSERT_TRUE(StartTake());
    engine::GameObject& speaker = world.CreateObject("Speaker");
    AudioSource* music = &speaker.AddComponent<RecycledSource>();
    music->clip = Music();
    music->loop = true;
    music->Play();
    Run(0.05);
    const void* oldAddress = music;
    world.Destroy(*music);
    world.Step(kFrame);
    AudioSource& next = speaker.AddComponent<RecycledSource>();
    next.clip = Click(0);
    next.Play();
    ASSERT_EQ(&next, oldAddress);
    Run(0.6);
    const Take take = EndTake();

    EXPECT_LT(take.sounding, take.samples / 2) << "the music went on under the new source";
}

TEST_F(MixerTest, AMissingClipIsLoggedOnceAndTheRestPlays) {
    engine::CapturingSink log;
    ASSERT_TRUE(StartTake());
    AudioSource& missing = MakeSource(std::make_shared<AudioClip>(AudioClip{"no-such-sound.wav", 0.1f}));
    missing.Play();
    Run(0.15);
    missing.Play();
    MakeSource(Click()).Play();
    Run(0.2);
    const Take take = EndTake();

    int lines = 0;
    for (const auto& line : log.Lines())
        lines += line.text.find("no-such-sound.wav") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains("sound: cannot load")) << "no line says the file cannot be loaded";
    EXPECT_GT(take.sounding, 0u) << "the click after the missing clip is not heard";
}

}  // namespace
