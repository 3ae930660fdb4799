/*
 * Finds the playable samples in a RIFF wave held in memory, without copying them. WaveImageExtent
 * makes a span out of a bare pointer, and ParseWaveImage walks the chunks inside such a span. The
 * samples it returns point into the image, which must therefore outlive them.
 */
#include "platform/sound/wave_image.h"

#include <cstring>

namespace plat::sound {
namespace {

// Built byte by byte, so neither the pointer's alignment nor the host's byte order matters.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool IsTag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 192000;
constexpr std::uint16_t kFormatPcm = 1;

struct Format {
    int channels, bits, rate;
};

std::optional<Format> ReadFormat(std::span<const std::uint8_t> chunk) {
    if (chunk.size() < 16) return std::nullopt;
    const std::uint8_t* p = chunk.data();
    Format f{Le16(p + 2), Le16(p + 14), int(Le32(p + 4))};
    const int blockAlign = Le16(p + 12);
    if (Le16(p) != kFormatPcm) return std::nullopt;
    if (f.channels < 1 || f.channels > 2) return std::nullopt;
    if (f.bits != 8 && f.bits != 16) return std::nullopt;
    // A rate field of 0x80000000 or more turns negative as an int and fails the lower bound.
    if (f.rate < kMinRate || f.rate > kMaxRate) return std::nullopt;
    // Stereo at 16 bits must give 2 * 16 / 8 = 4 bytes.
    if (blockAlign != f.channels * f.bits / 8) return std::nullopt;
    return f;
}

}  // namespace

std::optional<std::span<const std::uint8_t>> WaveImageExtent(const std::uint8_t* image) {
    if (!image || !IsTag(image, "RIFF") || !IsTag(image + 8, "WAVE")) return std::nullopt;
    // The size field leaves out the tag and itself, 8 bytes together: a field of 36 means an image
    // of 44.
    const std::size_t size = std::size_t(Le32(image + 4)) + 8;
    if (size > kMaxWaveImage) return std::nullopt;
    return std::span<const std::uint8_t>(image, size);
}

std::optional<PcmSound> ParseWaveImage(std::span<const std::uint8_t> image) {
    if (image.size() < 12 || !IsTag(image.data(), "RIFF") || !IsTag(image.data() + 8, "WAVE")) return std::nullopt;
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    // `at` never passes the end here, so the unsigned difference cannot wrap: it starts at 12 of
    // at least 12, and the loop breaks on an overshoot.
    while (image.size() - at >= 8) {
        const std::uint8_t* header = image.data() + at;
        const std::size_t size = Le32(header + 4);
        at += 8;
        if (size > image.size() - at) return std::nullopt;  // truncated chunk
        const auto body = image.subspan(at, size);
        if (IsTag(header, "fmt ")) {
            format = ReadFormat(body);
            if (!format) return std::nullopt;
        } else if (IsTag(header, "data") && !haveData) {
            // The first data chunk counts and later ones are skipped. It may come before the
            // format, as both are checked after the loop.
            data = body;
            haveData = true;
        }
        at += size + (size & 1);  // chunks are padded to even sizes
        // A last chunk of odd size may lack its padding byte; that ends the walk but does not
        // refuse the image.
        if (at > image.size()) break;
    }
    if (!format || !haveData) return std::nullopt;
    PcmSound wave{format->channels, format->bits, format->rate, {}};
    // An incomplete last frame is dropped: with frames of 4 bytes, 10 bytes become 8.
    wave.samples = data.first(data.size() - data.size() % wave.frameBytes());
    if (wave.samples.empty()) return std::nullopt;
    return wave;
}

}  // namespace plat::sound
