#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_format.h"

namespace plat::gdi {

namespace {

// One colour channel of a 16- or 32-bit pixel: where its mask sits and how
// many bits wide it is. Narrow channels are widened to 8 bits by repeating
// their bits, so full intensity stays full.
class Channel {
public:
    explicit Channel(DWORD mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), bits_(mask ? std::bit_width(mask >> shift_) : 0) {}

    std::uint32_t operator()(DWORD pixel) const {
        DWORD v = (pixel & mask_) >> shift_;
        if (bits_ == 0) return 0;
        if (bits_ >= 8) return v >> (bits_ - 8);
        std::uint32_t wide = 0;
        for (int filled = 0; filled < 8; filled += bits_) wide |= (v << (8 - bits_)) >> filled;
        return wide;
    }

private:
    DWORD mask_;
    int shift_;
    int bits_;
};

struct Masked {
    Channel red, green, blue;
    std::uint32_t operator()(DWORD pixel) const { return (red(pixel) << 16) | (green(pixel) << 8) | blue(pixel); }
};

// The common depths get rows of their own, plain loops over restricted
// pointers that the compiler vectorises, for AVX2 where the processor has it
// (on x86: WebAssembly and others have no function multiversioning).
#if defined(__x86_64__) || defined(__i386__)
#define ROW_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define ROW_CLONES
#endif
ROW_CLONES void Bgr24Row(const unsigned char* __restrict in, std::uint32_t* __restrict out, int count) {
    for (int x = 0; x < count; ++x)
        out[x] = (std::uint32_t(in[3 * x + 2]) << 16) | (std::uint32_t(in[3 * x + 1]) << 8) | in[3 * x];
}

ROW_CLONES void Bgrx32Row(const unsigned char* __restrict in, std::uint32_t* __restrict out, int count) {
    for (int x = 0; x < count; ++x)
        out[x] = (std::uint32_t(in[4 * x + 2]) << 16) | (std::uint32_t(in[4 * x + 1]) << 8) | in[4 * x];
}

void IndexedRow(const unsigned char* __restrict in, const std::uint32_t* __restrict colours,
                std::uint32_t* __restrict out, int count) {
    for (int x = 0; x < count; ++x) out[x] = colours[in[x]];
}

bool PlainMasks(const DibFormat& f) { return f.masks == std::array<DWORD, 3>{0xFF0000, 0x00FF00, 0x0000FF}; }

void DecodeRow(const DibFormat& f, const Masked& masked, const unsigned char* in, std::uint32_t* out, int count) {
    switch (f.bitCount) {
        case 1:
            for (int x = 0; x < count; ++x) out[x] = f.colours[(in[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < count; ++x) out[x] = f.colours[(in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
            break;
        case 8: IndexedRow(in, f.colours.data(), out, count); break;
        case 16:
            for (int x = 0; x < count; ++x) out[x] = masked(DWORD(in[2 * x] | (in[2 * x + 1] << 8)));
            break;
        case 24: Bgr24Row(in, out, count); break;
        case 32:
            if (PlainMasks(f)) {
                Bgrx32Row(in, out, count);
                break;
            }
            for (int x = 0; x < count; ++x, in += 4)
                out[x] = masked(DWORD(in[0]) | (DWORD(in[1]) << 8) | (DWORD(in[2]) << 16) | (DWORD(in[3]) << 24));
            break;
    }
}

// Run-length streams always start at the image's bottom line; lines outside
// start .. end - 1 are decoded but not written, and pixels a stream skips keep
// what the bitmap held. A stream that breaks off, or whose escapes reach past
// its bytes, stops there; the lines it reached count as transferred.
int DecodeRunLength(Surface& to, const DibFormat& f, int start, int end, const unsigned char* bits) {
    const std::size_t size = f.sizeImage;
    const bool nibbles = f.compression == BI_RLE4;
    const int columns = std::min(f.width, to.width());
    std::int64_t x = 0;
    int scan = 0;
    std::size_t pos = 0;
    auto put = [&](unsigned index) {
        int row = f.height - 1 - scan;
        if (scan >= start && scan < end && x < columns && row < to.height()) to.row(row)[x] = f.colours[index];
        ++x;
    };
    bool ended = false;
    while (!ended && scan < f.height && pos + 2 <= size) {
        unsigned count = bits[pos], value = bits[pos + 1];
        pos += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i) put(nibbles ? ((i & 1) ? value & 0xF : value >> 4) : value);
        } else if (value == 0) {  // end of line
            x = 0;
            ++scan;
        } else if (value == 1) {  // end of bitmap
            ended = true;
        } else if (value == 2) {  // move right and up
            if (pos + 2 > size) break;
            x += bits[pos];
            scan += bits[pos + 1];
            pos += 2;
        } else {  // `value` pixels as they are, padded to a 16-bit boundary
            std::size_t bytes = nibbles ? (value + 1) / 2 : value;
            if (pos + bytes > size) break;
            for (unsigned i = 0; i < value; ++i)
                put(nibbles ? ((i & 1) ? bits[pos + i / 2] & 0xF : bits[pos + i / 2] >> 4) : bits[pos + i]);
            pos += (bytes + 1) & ~std::size_t(1);
        }
    }
    if (ended || scan >= f.height) return end - start;
    const int reached = scan + (x > 0 ? 1 : 0);  // a line begun counts
    return std::clamp(reached - start, 0, end - start);
}

}  // namespace

std::uint64_t DibFormat::bitsBytes(int lines) const {
    return runLength() ? std::uint64_t(sizeImage) : std::uint64_t(stride()) * std::uint64_t(lines);
}

int TransferDib(Surface& to, const DibFormat& f, int start, int lines, const unsigned char* bits) {
    if (start < 0 || lines <= 0 || start >= f.height) return 0;
    const int end = start + std::min(lines, f.height - start);
    // Scan lines count from the bottom unless the image is top-down.
    auto rowOf = [&](int scan) { return f.topDown ? scan : f.height - 1 - scan; };
    int done;
    if (f.runLength()) {
        done = DecodeRunLength(to, f, start, end, bits);
    } else {
        const Masked masked{Channel(f.masks[0]), Channel(f.masks[1]), Channel(f.masks[2])};
        const int columns = std::min(f.width, to.width());
        // Every pixel of the bitmap is about to be written.
        if (start == 0 && end == f.height && f.width >= to.width() && f.height >= to.height()) to.willOverwriteAll();
        for (int scan = start; scan < end; ++scan) {
            int row = rowOf(scan);
            if (row < to.height())
                DecodeRow(f, masked, bits + std::size_t(scan - start) * f.stride(), to.row(row), columns);
        }
        done = end - start;
    }
    int a = rowOf(start), b = rowOf(end - 1);
    to.markDirty({0, std::min(a, b), to.width(), std::max(a, b) + 1});
    return done;
}

}  // namespace plat::gdi

using namespace plat::gdi;

int SetDIBits(HDC, HBITMAP handle, UINT startLine, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    BitmapObject* bitmap = Bitmaps().get(handle.value);
    if (!bitmap || bitmap->stock || !bits || !info || usage != DIB_RGB_COLORS) return 0;
    auto format = ReadDibFormat(reinterpret_cast<const unsigned char*>(info), std::numeric_limits<std::size_t>::max());
    if (!format) return 0;
    return TransferDib(bitmap->surface, *format, startLine, lines, static_cast<const unsigned char*>(bits));
}
