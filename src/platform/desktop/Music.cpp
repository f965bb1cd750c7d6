#include "platform/desktop/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace desktop {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.2831853f;
constexpr double kLeast = 62;  // seconds a piece lasts at least before it loops
constexpr float kPeak = 0.3f;  // of full scale, about 10 dB under a shot

// One piece: its beat, its key and its chords, and the voices that play.
struct Score {
    const char* name;
    float tempo;                   // beats a minute, four to a bar
    int root;                      // the key's lowest note, as a MIDI number
    std::array<int, 7> scale;      // semitones above the root
    std::array<int, 8> chords;     // scale steps the bars' chords stand on, in turn
    float pad, bass, pluck, lead;  // each voice's loudness, 0 for none
    float kick, snare, hat;        // the beat's
    float brightness;              // 0 soft .. 1 bright: how much of the saw the pad keeps
    std::uint32_t seed;            // the tune's own
};

const Score kScores[] = {
    // A march for the menus: minor, steady kick and snare.
    {"menu",
     100,
     45,
     {0, 2, 3, 5, 7, 8, 10},
     {0, 5, 2, 6, 0, 3, 4, 4},
     0.16f,
     0.22f,
     0.10f,
     0.12f,
     0.5f,
     0.22f,
     0.05f,
     0.5f,
     11},
    // The desert: a raised third over a drone, hand drums and a plucked tune.
    {"desert",
     92,
     50,
     {0, 1, 4, 5, 7, 8, 10},
     {0, 0, 1, 0, 6, 5, 1, 0},
     0.12f,
     0.2f,
     0.16f,
     0.12f,
     0.35f,
     0.12f,
     0.1f,
     0.35f,
     23},
    // The ice: slow, wide and bell-like, with hardly a beat.
    {"frozen",
     70,
     52,
     {0, 2, 4, 6, 7, 9, 11},
     {0, 3, 5, 4, 0, 3, 1, 4},
     0.2f,
     0.14f,
     0.14f,
     0.08f,
     0.12f,
     0,
     0.03f,
     0.2f,
     37},
    // The hive: a pulsing low line, tight and dark.
    {"hive",
     116,
     40,
     {0, 1, 3, 5, 6, 8, 10},
     {0, 0, 5, 1, 0, 0, 6, 1},
     0.1f,
     0.26f,
     0.08f,
     0.07f,
     0.55f,
     0.2f,
     0.09f,
     0.8f,
     53},
};

float Frequency(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12);
}

// A small seeded generator: the same score makes the same piece.
struct Dice {
    std::uint32_t state;
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Unit() { return static_cast<float>(Next() & 0xffffff) / static_cast<float>(0x1000000); }
};

// Writes into a piece that loops: what runs past its end sounds again at its start.
struct Track {
    std::vector<float> samples;
    void Add(size_t at, float value) { samples[at % samples.size()] += value; }
};

// The note `step` scale steps above the root, in any octave.
int Note(const Score& score, int step) {
    const int octave = step >= 0 ? step / 7 : (step - 6) / 7;
    return score.root + 12 * octave + score.scale[static_cast<size_t>(step - 7 * octave)];
}

// A held chord: three detuned saws each, softened by one pole of low pass.
void Pad(Track& track, const Score& score, size_t start, size_t length, int step) {
    if (score.pad <= 0) return;
    const int notes[] = {Note(score, step + 7), Note(score, step + 9), Note(score, step + 11)};
    const float cut = 0.02f + 0.1f * score.brightness;
    for (int note : notes) {
        for (float detune : {0.997f, 1.003f}) {
            const float f = Frequency(note) * detune / kRate;
            float phase = 0, low = 0;
            for (size_t i = 0; i < length; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(length);
                const float swell = std::min(1.0f, t * 6) * std::min(1.0f, (1 - t) * 6);
                phase += f;
                phase -= std::floor(phase);
                low += (2 * phase - 1 - low) * cut;
                track.Add(start + i, low * swell * score.pad / 6);
            }
        }
    }
}

// A note that starts hard and dies away: bass, pluck and lead differ in their shape.
enum class Shape { Bass, Pluck, Lead };
void Tone(Track& track, size_t start, float seconds, int midi, float level, Shape shape) {
    const size_t length = static_cast<size_t>(seconds * kRate);
    const float f = Frequency(midi) / kRate;
    float phase = 0;
    for (size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float left = static_cast<float>(length - i) / static_cast<float>(length);
        float wave = 0, envelope = 0;
        phase += f;
        phase -= std::floor(phase);
        switch (shape) {
            case Shape::Bass:  // a rounded square, thick and low
                wave = std::tanh(3 * std::sin(kTwoPi * phase));
                envelope = std::exp(-t * 5) * std::min(1.0f, left * 8);
                break;
            case Shape::Pluck:  // a string's bright start over a clean tone
                wave = std::sin(kTwoPi * phase) + 0.5f * std::exp(-t * 18) * std::sin(2 * kTwoPi * phase);
                envelope = std::exp(-t * 7);
                break;
            case Shape::Lead: {  // a triangle with a slow vibrato
                const float wobble = 1 + 0.004f * std::sin(kTwoPi * 5 * t);
                phase += f * (wobble - 1);
                wave = 4 * std::abs(phase - 0.5f) - 1;
                envelope =
                    std::min(1.0f, t * 40) * std::min(1.0f, left * 6) * (0.75f + 0.25f * std::exp(-t * 3));
                break;
            }
        }
        track.Add(start + i, wave * envelope * level);
    }
}

void Drum(Track& track, size_t start, float level, char kind, Dice& dice) {
    if (level <= 0) return;
    const size_t length = static_cast<size_t>((kind == 'k' ? 0.3f : kind == 's' ? 0.2f : 0.05f) * kRate);
    float phase = 0, high = 0, last = 0;
    for (size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0;
        if (kind == 'k') {  // a falling sine
            phase += (45 + 110 * std::exp(-t * 30)) / kRate;
            v = std::sin(kTwoPi * phase) * std::exp(-t * 9);
        } else {
            const float noise = dice.Unit() * 2 - 1;
            high = noise - last;  // the hiss without its lows
            last = noise;
            v = kind == 's' ? (0.6f * noise + 0.4f * std::sin(kTwoPi * 190 * t)) * std::exp(-t * 22)
                            : high * std::exp(-t * 70);
        }
        track.Add(start + i, v * level);
    }
}

Pcm Render(const Score& score) {
    const double beat = 60.0 / score.tempo;
    const int bars = static_cast<int>(std::ceil(kLeast / (4 * beat) / 8)) * 8;  // whole turns of the chords
    const size_t barLength = static_cast<size_t>(std::lround(4 * beat * kRate));
    Track track{std::vector<float>(barLength * static_cast<size_t>(bars), 0.0f)};
    Dice dice{score.seed};
    // The tune: a phrase of two bars made once a section, played twice, the
    // second time ending on the chord's root.
    std::array<int, 8> phrase{};
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = score.chords[static_cast<size_t>(bar % 8)];
        const size_t at = barLength * static_cast<size_t>(bar);
        const size_t eighth = barLength / 8;
        const bool quiet = bar % 16 >= 12;  // every fourth line the beat and the tune rest
        Pad(track, score, at, barLength, chord);
        for (int e = 0; e < 8; ++e) {
            const size_t when = at + eighth * static_cast<size_t>(e);
            if (score.bass > 0 && (e % 2 == 0 || score.tempo > 105))
                Tone(track, when, static_cast<float>(beat * 0.45), Note(score, chord) - 12 + (e == 6 ? 7 : 0),
                     score.bass, Shape::Bass);
            if (score.pluck > 0 && (e % 2 == 1 || score.tempo < 80)) {
                const int arpeggio[] = {0, 2, 4, 7};
                Tone(track, when, static_cast<float>(beat * 1.5), Note(score, chord + arpeggio[e % 4]) + 12,
                     score.pluck, Shape::Pluck);
            }
            if (!quiet) {
                if (e % 4 == 0) Drum(track, when, score.kick, 'k', dice);
                if (e % 4 == 2) Drum(track, when, score.snare, 's', dice);
                Drum(track, when, score.hat * (e % 2 ? 0.6f : 1.0f), 'h', dice);
            }
        }
        if (bar % 4 == 0)
            for (int& step : phrase)
                step = static_cast<int>(dice.Next() % 6);
        if (score.lead > 0 && !quiet && bar % 16 >= 4) {
            for (int q = 0; q < 4; ++q) {
                const bool held = q == 3 && bar % 2 == 1;
                const int step = held ? 0 : phrase[static_cast<size_t>((bar % 2) * 4 + q)];
                if (!held && step == 5) continue;  // a rest
                Tone(track, at + barLength / 4 * static_cast<size_t>(q),
                     static_cast<float>(beat * (held ? 1.9 : 0.9)), Note(score, chord + step) + 12,
                     score.lead, Shape::Lead);
            }
        }
    }
    // Under the effects at its loudest, so that a shot stands well over it.
    float peak = 0;
    for (float v : track.samples)
        peak = std::max(peak, std::abs(v));
    Pcm pcm;
    pcm.rate = kRate;
    pcm.samples = std::move(track.samples);
    if (peak > 0)
        for (float& v : pcm.samples)
            v *= kPeak / peak;
    return pcm;
}

}  // namespace

const std::vector<std::string>& MusicNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Score& score : kScores)
            all.emplace_back(score.name);
        return all;
    }();
    return names;
}

Pcm Compose(const std::string& name) {
    for (const Score& score : kScores) {
        if (name == score.name) return Render(score);
    }
    return {};
}

}  // namespace desktop
