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
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/kit/CameraRig.h"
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
// A looping sound that never falls silent.
std::shared_ptr<const AudioClip> Music() {
    return std::make_shared<AudioClip>(AudioClip{"ambience-desert.wav", 8});
}
std::shared_ptr<const AudioClip> Sound(const char* file, float length) {
    return std::make_shared<AudioClip>(AudioClip{file, length});
}

// What one recording holds.
struct Take {
    size_t samples = 0;          // every sample written, both channels
    size_t sounding = 0;         // those that are not silence
    double peak = 0;             // the loudest sample's size
    size_t clipped = 0;          // samples at full scale
    long starts = 0;             // sounds the mixer started
    double left = 0, right = 0;  // each channel's loudness (root mean square)
    size_t longestSilence = 0;   // frames, between the first sound and the last
    double crossings = 0;        // the share of sounding frames where the left channel changes sign
    std::vector<int16_t> data;   // both channels, interleaved
};

// How strongly `frequency` sounds in the left channel, from its first sound on (Goertzel).
double Strength(const Take& take, double frequency) {
    size_t first = 0;
    while (first + 1 < take.data.size() && take.data[first] == 0)
        first += 2;
    const double k = 2 * std::cos(2 * M_PI * frequency / 44100);
    double a = 0, b = 0;
    size_t n = 0;
    for (size_t i = first & ~size_t{1}; i < take.data.size(); i += 2, ++n) {
        const double next = take.data[i] + k * a - b;
        b = a;
        a = next;
    }
    return n ? std::sqrt(std::max(0.0, a * a + b * b - k * a * b)) / static_cast<double>(n) : 0;
}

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
        double left = 0, right = 0;
        size_t quiet = 0, soundingFrames = 0, crossings = 0;
        bool heard = false;
        for (size_t i = 0; i < samples.size(); ++i) {
            const int16_t sample = samples[i];
            take.sounding += sample != 0;
            take.peak = std::max(take.peak, std::abs(static_cast<double>(sample)));
            take.clipped += sample >= 32767 || sample <= -32767;
            (i % 2 ? right : left) += static_cast<double>(sample) * sample;
            if (i % 2) continue;
            const bool frameSounds = sample != 0 || (i + 1 < samples.size() && samples[i + 1] != 0);
            if (frameSounds) {
                if (heard) take.longestSilence = std::max(take.longestSilence, quiet);
                heard = true;
                quiet = 0;
                ++soundingFrames;
                crossings += i >= 2 && (sample < 0) != (samples[i - 2] < 0);
            } else {
                ++quiet;
            }
        }
        const double frames = std::max<size_t>(1, samples.size() / 2);
        take.left = std::sqrt(left / frames);
        take.right = std::sqrt(right / frames);
        take.crossings =
            static_cast<double>(crossings) / static_cast<double>(std::max<size_t>(1, soundingFrames));
        take.data = std::move(samples);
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

TEST_F(MixerTest, AClipIsHeardAtItsSourcesVolumeTimesTheListenersAndItsBus) {
    struct Case {
        const char* name;
        float listenerVolume;
        float sourceVolume;
        bool mute;
        engine::AudioBus bus;
        float musicVolume, effectsVolume;
        double loudness;  // of the loudest sample, against every volume full
    };
    using engine::AudioBus;
    const Case cases[] = {
        {"all full", 1, 1, false, AudioBus::Effects, 1, 1, 1},
        {"both at half", 0.5f, 0.5f, false, AudioBus::Effects, 1, 1, 0.25},
        {"sound off in the menu", 0, 1, false, AudioBus::Effects, 1, 1, 0},
        {"source at zero", 1, 0, false, AudioBus::Effects, 1, 1, 0},
        {"source muted", 1, 1, true, AudioBus::Effects, 1, 1, 0},
        {"effects at half", 1, 1, false, AudioBus::Effects, 1, 0.5f, 0.5},
        {"music down, effects not", 1, 1, false, AudioBus::Effects, 0, 1, 1},
        {"music at a quarter", 1, 1, false, AudioBus::Music, 0.25f, 1, 0.25},
        {"music under sound off", 0, 1, false, AudioBus::Music, 1, 1, 0},
    };
    double full = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(StartTake());
        world.listenerVolume = c.listenerVolume;
        world.musicVolume = c.musicVolume;
        world.effectsVolume = c.effectsVolume;
        AudioSource& source = MakeSource(Click());
        source.volume = c.sourceVolume;
        source.mute = c.mute;
        source.bus = c.bus;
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

namespace {

// The listener: the player's camera at the origin, looking north (+z), its right to the east (+x).
struct Listener {
    explicit Listener(engine::World& world) : object(world.CreateObject("Camera")) {
        object.AddComponent<kit::CameraRig>();
    }
    engine::GameObject& object;
};

}  // namespace

// A sound from the listener's left is heard on the left, from ahead on both
// sides alike, and fainter farther off.
TEST_F(MixerTest, ASoundIsPlacedFromTheListener) {
    Listener listener(world);
    world.Step(kFrame);
    struct Case {
        const char* name;
        engine::Vec3 at;
        double leftOverRight[2];  // the left channel's loudness over the right's: least, most
        double loudness[2];       // the louder channel's against the sound on the left: least, most
    };
    const Case cases[] = {
        {"on the left", {-3, 0, 0}, {4, HUGE_VAL}, {1, 1}},
        {"on the right", {3, 0, 0}, {0, 0.25}, {0.9, 1.1}},
        {"ahead", {0, 0, 3}, {0.95, 1.05}, {0.5, 1.1}},
        {"far ahead", {0, 0, 60}, {0.95, 1.05}, {0, 0.2}},
    };
    double near = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(StartTake());
        AudioSource& source = MakeSource(Sound("m4-carbine-fire.wav", 0.5f));
        source.spatialBlend = 1;
        source.minDistance = 3;
        source.gameObject().transform().SetPosition(c.at);
        source.Play();
        Run(0.6);
        const Take take = EndTake();
        world.Destroy(source.gameObject());
        world.Step(kFrame);

        ASSERT_GT(take.left + take.right, 0) << c.name;
        const double balance = take.left / std::max(take.right, 1e-9);
        EXPECT_GE(balance, c.leftOverRight[0]) << c.name;
        EXPECT_LE(balance, c.leftOverRight[1]) << c.name;
        const double loudness = std::max(take.left, take.right);
        if (near == 0) near = loudness;
        EXPECT_GE(loudness / near, c.loudness[0]) << c.name;
        EXPECT_LE(loudness / near, c.loudness[1]) << c.name;
    }
}

// However many loud sounds pile up, the sum stays under full scale.
TEST_F(MixerTest, APileOfBlastsNeverClips) {
    ASSERT_TRUE(StartTake());
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 12; ++i) {
        sources.push_back(&MakeSource(Sound(i % 2 ? "explosion.wav" : "pump-shotgun-fire.wav", 1.8f)));
        sources.back()->Play();
    }
    MakeSource(Music(), true).Play();
    Run(0.5);
    for (AudioSource* source : sources)
        source->Play();
    Run(0.5);
    const Take take = EndTake();

    EXPECT_GT(take.peak, 20000) << "the pile was not loud";
    EXPECT_EQ(take.clipped, 0u);
}

// The music gives way while a gun fires: its tone (the cell's hum, 220 Hz among
// others, which the shots hardly hold) is weaker under the shots.
TEST_F(MixerTest, TheMusicIsQuieterWhileTheGunFires) {
    double strength[2] = {};
    for (bool firing : {false, true}) {
        ASSERT_TRUE(StartTake());
        AudioSource& music = MakeSource(Sound("cell-loop.wav", 2), true);
        music.bus = engine::AudioBus::Music;
        music.Play();
        AudioSource& gun = MakeSource(Sound("m4-carbine-fire.wav", 0.5f));
        for (int shot = 0; shot < 12; ++shot) {
            if (firing) gun.Play();
            Run(0.12);
        }
        const Take take = EndTake();
        world.Destroy(music.gameObject());
        world.Destroy(gun.gameObject());
        world.Step(kFrame);
        strength[firing] = Strength(take, 220);
    }
    ASSERT_GT(strength[0], 0);
    EXPECT_LT(strength[1], strength[0] * 0.75)
        << "music alone " << strength[0] << ", under fire " << strength[1];
}

// Two weapons do not sound alike: a carbine's crack is brighter than a shotgun's boom, which lasts longer.
TEST_F(MixerTest, TwoWeaponsShotsDiffer) {
    Take takes[2];
    const char* files[] = {"m4-carbine-fire.wav", "pump-shotgun-fire.wav"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(StartTake());
        AudioSource& gun = MakeSource(Sound(files[i], 0.8f));
        gun.Play();
        Run(1);
        takes[i] = EndTake();
        world.Destroy(gun.gameObject());
        world.Step(kFrame);
    }
    EXPECT_GT(takes[0].crossings, takes[1].crossings * 1.2);
    EXPECT_GT(takes[1].sounding, takes[0].sounding * 1.2);
}

// While an advertisement covers the game the sound holds, and afterwards goes
// on from where it stopped: heard whole, with the pause inside it.
TEST_F(MixerTest, AnAdvertisementPausesTheSoundWhereItWas) {
    ASSERT_TRUE(StartTake());
    AudioSource& reference = MakeSource(Sound("cell-charge.wav", 0));
    reference.Play();
    Run(1);
    const double whole = static_cast<double>(EndTake().sounding);
    world.Destroy(reference.gameObject());
    world.Step(kFrame);

    ASSERT_TRUE(StartTake());
    AudioSource& charge = MakeSource(Sound("cell-charge.wav", 0.8f));
    charge.Play();
    ASSERT_TRUE(RunUntilHeard(2));
    Run(0.2);
    world.SetSuspended(true);
    Run(0.6);
    world.SetSuspended(false);
    Run(1);
    const Take take = EndTake();

    EXPECT_NEAR(static_cast<double>(take.sounding) / whole, 1, 0.08);
    EXPECT_GT(take.longestSilence, 44100u * 4 / 10) << "no pause in the sound";
}

// The music is made from its score on a thread while the game runs on, then
// heard; a piece without a score is named once in the log.
TEST_F(MixerTest, ThePieceOfAScoreIsHeardOnceMade) {
    engine::CapturingSink log;
    ASSERT_TRUE(StartTake());
    AudioSource& music = MakeSource(Sound("menu.score", 76.8f), true);
    music.bus = engine::AudioBus::Music;
    music.Play();
    MakeSource(Sound("no-such-piece.score", 60), true).Play();
    EXPECT_TRUE(RunUntilHeard(10)) << "the menu's piece was never heard";
    Run(0.2);
    EndTake();

    int lines = 0;
    for (const auto& line : log.Lines())
        lines += line.text.find("no music called no-such-piece") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// A source holds a voice only while it sounds: a mission of many sources,
// each heard now and then, never runs out of voices.
TEST_F(MixerTest, ManyMoreSourcesThanVoicesAreHeardInTurn) {
    ASSERT_TRUE(StartTake());
    constexpr int kSources = 100;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kSources; ++i)
        sources.push_back(&MakeSource(Click()));
    for (AudioSource* source : sources) {
        source->Play();
        Run(0.03);
    }
    const Take take = EndTake();
    EXPECT_EQ(take.starts, kSources);
}
