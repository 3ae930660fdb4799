// Wave images for tests, built chunk by chunk so each can be broken on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat::test {

struct WaveFormat {
    int formatTag = 1;
    int channels = 1;
    int bits = 8;
    int rate = 11025;
    int frames = 100;
    int blockAlignDelta = 0;  // added to the right block alignment
    int fmtSize = 16;
};

// One RIFF chunk: tag, little-endian size, body, pad byte when odd.
std::vector<std::uint8_t> Chunk(const std::string& tag, const std::vector<std::uint8_t>& body);
std::vector<std::uint8_t> FmtChunk(const WaveFormat& format);
std::vector<std::uint8_t> DataChunk(const WaveFormat& format, int extraBytes = 0);
// "RIFF", the size of what follows, "WAVE" and the chunks.
std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks);
std::vector<std::uint8_t> MakeWave(const WaveFormat& format);

void PutLe32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value);

}  // namespace plat::test
