#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wavtest {

// What the tests need to know of a RIFF wave file.
struct WavInfo {
    int channels = 0;       // interleaved channels
    int sampleRate = 0;     // frames per second
    int bitsPerSample = 0;  // bits in one channel's sample
    double seconds = 0;     // length of the data chunk
    std::string error;      // why the file could not be read; empty when it was
};

namespace detail {

// The little-endian number of `size` bytes at `at`; the caller has checked they are there.
inline uint32_t Little(const std::vector<char>& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

inline WavInfo Failed(const std::filesystem::path& file, const std::string& why) {
    WavInfo info;
    info.error = file.filename().string() + ": " + why;
    return info;
}

}  // namespace detail

// The format and length of a wave file, read from its "fmt " and "data" chunks.
inline WavInfo ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return detail::Failed(file, "cannot be opened");
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF" ||
        std::string(bytes.data() + 8, 4) != "WAVE")
        return detail::Failed(file, "not a RIFF/WAVE file");
    WavInfo info;
    bool haveFormat = false;
    bool haveData = false;
    uint32_t dataBytes = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        const uint32_t size = detail::Little(bytes, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) return detail::Failed(file, "fmt chunk too short");
            info.channels = static_cast<int>(detail::Little(bytes, body + 2, 2));
            info.sampleRate = static_cast<int>(detail::Little(bytes, body + 4, 4));
            info.bitsPerSample = static_cast<int>(detail::Little(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            // A cut-off file would play shorter than its header says.
            if (body + size > bytes.size()) return detail::Failed(file, "data chunk runs past the end");
            dataBytes = size;
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return detail::Failed(file, "no fmt or no data chunk");
    const uint32_t frameBytes = static_cast<uint32_t>(info.channels) * ((info.bitsPerSample + 7) / 8);
    if (frameBytes == 0 || info.sampleRate <= 0)
        return detail::Failed(file, "fmt chunk has no channels or rate");
    info.seconds = static_cast<double>(dataBytes / frameBytes) / info.sampleRate;
    return info;
}

}  // namespace wavtest
