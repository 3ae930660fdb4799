/*
 * Builds RIFF wave images in memory from a WaveFormat, writing numbers low byte first. Chunk
 * frames a body, FmtChunk and DataChunk make the bodies, and Riff joins finished chunks and then
 * fills in the total size. The values are not checked, so a test can ask for an image that
 * contradicts itself.
 */
#include "wave_builder.h"

namespace plat::test {
namespace {

void Add16(std::vector<std::uint8_t>& v, int x) {
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}
void Add32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Add16(v, int(x & 0xFFFF));
    Add16(v, int(x >> 16));
}

}  // namespace

// Overwrites in place, so the four bytes from at on must exist already.
void PutLe32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) v[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

std::vector<std::uint8_t> Chunk(const std::string& tag, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> c(tag.begin(), tag.end());
    Add32(c, std::uint32_t(body.size()));
    c.insert(c.end(), body.begin(), body.end());
    // The pad byte is not counted in the size: a 3-byte body has size 3 but takes 12 bytes with
    // its header.
    if (body.size() % 2) c.push_back(0);
    return c;
}

std::vector<std::uint8_t> FmtChunk(const WaveFormat& s) {
    std::vector<std::uint8_t> body;
    const int align = s.channels * s.bits / 8 + s.blockAlignDelta;
    Add16(body, s.formatTag);
    Add16(body, s.channels);
    Add32(body, std::uint32_t(s.rate));
    Add32(body, std::uint32_t(s.rate * align));
    Add16(body, align);
    Add16(body, s.bits);
    // Cuts or extends the 16 bytes written above: 14 loses the bits field, 18 adds two zeros.
    body.resize(std::size_t(s.fmtSize), 0);
    return Chunk("fmt ", body);
}

std::vector<std::uint8_t> DataChunk(const WaveFormat& s, int extraBytes) {
    std::vector<std::uint8_t> body(std::size_t(s.frames * s.channels * s.bits / 8 + extraBytes));
    // A recognisable pattern, wrapping at 256, so tests can tell sample bytes from header bytes.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = std::uint8_t(i * 7);
    return Chunk("data", body);
}

std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::uint8_t> image{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& c : chunks) image.insert(image.end(), c.begin(), c.end());
    PutLe32(image, 4, std::uint32_t(image.size() - 8));
    return image;
}

std::vector<std::uint8_t> MakeWave(const WaveFormat& format) { return Riff({FmtChunk(format), DataChunk(format)}); }

}  // namespace plat::test
