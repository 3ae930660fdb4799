// A sound as a device plays it: PCM frames and their format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace plat {

struct PcmSound {
    int channels = 0;                       // 1 or 2
    int bitsPerSample = 0;                  // 8 (unsigned) or 16 (signed, little-endian)
    int sampleRate = 0;                     // frames per second
    std::span<const std::uint8_t> samples;  // whole frames only

    std::size_t frameBytes() const { return std::size_t(channels) * std::size_t(bitsPerSample / 8); }
    std::size_t frames() const { return samples.size() / frameBytes(); }
};

}  // namespace plat
