/*
 * Turns the bytes of a bitmap, icon or wave file into plain pictures and samples, and gives
 * nothing at the first header or size that does not fit. Each decoder walks its header with a
 * Cursor, which reads little-endian fields in file order, so the order of the reads is the layout
 * of the format. The bitmap and icon decoders check their own outer headers, then hand the shared
 * image part to DecodeDib with the place where its colour rows begin. The wave decoder goes from
 * chunk to chunk until it has the samples.
 */
#include "tests/resources/file_readers.h"

#include <fstream>
#include <iterator>
#include <string>

namespace art_test {
namespace {

class Cursor {
public:
    Cursor(const std::vector<std::uint8_t>& bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    // Subtracts rather than adds, so a huge `n` cannot wrap around; a position already skipped
    // past the end gives false.
    bool Has(std::size_t n) const { return at_ <= bytes_.size() && bytes_.size() - at_ >= n; }
    // Checks no bounds, so a Has covering these bytes must come first. The lowest byte comes
    // first: 28 00 00 00 in hex reads as 40.
    std::uint32_t Le(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint32_t{bytes_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
        at_ += static_cast<std::size_t>(n);
        return v;
    }
    std::string Tag() {
        std::string four(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                         bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + 4));
        at_ += 4;
        return four;
    }
    std::size_t At() const { return at_; }
    void Skip(std::size_t n) { at_ += n; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_;
};

// A 40-byte info header, a 16-entry colour table, then at `bitsAt` the 4-bit
// colour rows and, for an icon, the 1-bit mask rows, up to the file's end.
std::optional<Dib> DecodeDib(const std::vector<std::uint8_t>& bytes, std::size_t start, std::size_t bitsAt, bool icon) {
    Cursor in(bytes, start);
    if (!in.Has(40) || in.Le(4) != 40) return std::nullopt;
    Dib dib;
    dib.width = static_cast<int>(in.Le(4));
    const auto storedHeight = static_cast<int>(in.Le(4));
    // An icon's header counts colour and mask rows together: a picture 2 high stores 4.
    dib.height = icon ? storedHeight / 2 : storedHeight;
    const std::uint32_t planes = in.Le(2);
    dib.bitCount = static_cast<int>(in.Le(2));
    const std::uint32_t compression = in.Le(4);
    in.Skip(12);
    dib.coloursUsed = in.Le(4);
    in.Skip(4);
    if (planes != 1 || dib.bitCount != 4 || compression != 0 || dib.width <= 0 || dib.height <= 0 || dib.width > 1024 ||
        dib.height > 1024 || (icon && storedHeight % 2 != 0)) {
        return std::nullopt;
    }
    if (!in.Has(64)) return std::nullopt;
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t quad = in.Le(4);
        dib.colourTable.push_back(quad & 0xFFFFFF);  // blue, green, red, 0
    }
    const auto w = static_cast<std::size_t>(dib.width);
    const auto h = static_cast<std::size_t>(dib.height);
    // Rows are padded to whole 4-byte units: 3 pixels take 12 bits and so 4 bytes, 9 pixels take
    // 36 bits and so 8 bytes.
    const std::size_t stride = (w * 4 + 31) / 32 * 4;
    const std::size_t maskStride = (w + 31) / 32 * 4;
    const std::size_t end = bitsAt + stride * h + (icon ? maskStride * h : 0);
    // The rows must end exactly at the file's end, which keeps the unchecked indexing below within
    // `bytes`.
    if (bitsAt < in.At() || end != bytes.size()) return std::nullopt;
    dib.indices.resize(w * h);
    dib.mask.resize(icon ? w * h : 0);
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t row = bitsAt + (h - 1 - y) * stride;  // bottom-up
        const std::size_t maskRow = bitsAt + stride * h + (h - 1 - y) * maskStride;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t b = bytes[row + x / 2];
            // The left pixel of each pair is in the high half of the byte.
            dib.indices[y * w + x] = x % 2 == 0 ? b >> 4 : b & 0x0F;
            // The leftmost pixel is the highest bit, so x = 0 shifts by 7 and x = 7 by 0.
            if (icon) dib.mask[y * w + x] = (bytes[maskRow + x / 8] >> (7 - x % 8) & 1) != 0;
        }
    }
    return dib;
}

}  // namespace

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty vector, which the decoders then refuse at their
    // first Has.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<Dib> DecodeBitmapFile(const std::vector<std::uint8_t>& bytes) {
    Cursor in(bytes, 0);
    if (!in.Has(14) || in.Le(2) != ('B' | 'M' << 8) || in.Le(4) != bytes.size()) return std::nullopt;
    in.Skip(4);  // reserved
    const std::uint32_t bitsAt = in.Le(4);
    return DecodeDib(bytes, 14, bitsAt, false);
}

std::optional<Dib> DecodeIconFile(const std::vector<std::uint8_t>& bytes) {
    Cursor in(bytes, 0);
    // Six bytes of directory header and one 16-byte entry make the 22; the last of these three
    // fields is the number of images.
    if (!in.Has(22) || in.Le(2) != 0 || in.Le(2) != 1 || in.Le(2) != 1) return std::nullopt;
    const std::uint32_t width = in.Le(1);
    const std::uint32_t height = in.Le(1);
    const std::uint32_t colours = in.Le(1);
    in.Skip(1);
    const std::uint32_t planes = in.Le(2);
    const std::uint32_t bits = in.Le(2);
    const std::uint32_t size = in.Le(4);
    const std::uint32_t offset = in.Le(4);
    if (colours != 16 || planes != 1 || bits != 4 || offset != 22 || offset + size != bytes.size()) {
        return std::nullopt;
    }
    auto dib = DecodeDib(bytes, offset, offset + 40 + 64, true);
    // The directory holds each side in one byte, so a side over 255 cannot match here.
    if (!dib || static_cast<std::uint32_t>(dib->width) != width || static_cast<std::uint32_t>(dib->height) != height) {
        return std::nullopt;
    }
    return dib;
}

std::optional<Wave> DecodeWaveFile(const std::vector<std::uint8_t>& bytes) {
    Cursor in(bytes, 0);
    // The tests run from left to right, each moving the cursor on. The stored size leaves out the
    // tag and the size field, hence the 8.
    if (!in.Has(12) || in.Tag() != "RIFF" || in.Le(4) != bytes.size() - 8 || in.Tag() != "WAVE") return std::nullopt;
    Wave wave;
    while (in.Has(8)) {
        const std::string tag = in.Tag();
        const std::uint32_t size = in.Le(4);
        if (!in.Has(size)) return std::nullopt;
        if (tag == "fmt ") {
            if (size < 16 || in.Le(2) != 1 || in.Le(2) != 1) return std::nullopt;  // PCM, mono
            wave.rate = static_cast<int>(in.Le(4));
            const std::uint32_t byteRate = in.Le(4);
            const std::uint32_t align = in.Le(2);
            wave.bits = static_cast<int>(in.Le(2));
            // With one channel a sample frame is one sample: 16 bits at 11025 Hz need an align of
            // 2 and a byte rate of 22050.
            if ((wave.bits != 8 && wave.bits != 16) || align != static_cast<std::uint32_t>(wave.bits / 8) ||
                byteRate != static_cast<std::uint32_t>(wave.rate) * align) {
                return std::nullopt;
            }
            in.Skip(size - 16);
        } else if (tag == "data") {
            if (wave.bits == 0) return std::nullopt;  // no format before the samples
            for (std::uint32_t i = 0; i < size / static_cast<std::uint32_t>(wave.bits / 8); ++i) {
                // 8-bit samples are unsigned around 128, so 0 gives -1 and 128 gives 0; 16-bit
                // ones are signed, so -32768 gives -1.
                wave.samples.push_back(wave.bits == 8 ? (static_cast<double>(in.Le(1)) - 128) / 128
                                                      : static_cast<std::int16_t>(in.Le(2)) / 32768.0);
            }
            return wave;
        } else {
            in.Skip(size);
        }
        // Chunks start at even offsets, so a chunk of odd size is followed by one byte its size
        // does not count.
        in.Skip(size % 2);
    }
    return std::nullopt;
}

}  // namespace art_test
