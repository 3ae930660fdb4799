#include "platform/picture/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat::picture {

namespace {

// A chunk's length is the file's word, and libpng takes the memory for a
// text (and the like) before it reads a byte of it, its own limit only
// warning: a file of a few bytes could ask for gigabytes. The chunks the
// picture does without are passed over unread into memory, and no
// allocation of libpng's is let past this (a file that asks for more is
// refused); nothing a picture needs is this large.
constexpr png_alloc_size_t kLargestAllocation = 8 << 20;
constexpr png_byte kUnwantedChunks[] = "tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL\0eXIf";

png_voidp Allocate(png_structp, png_alloc_size_t size) {
    return size > kLargestAllocation ? nullptr : std::malloc(size);
}

void Free(png_structp, png_voidp p) { std::free(p); }

// Everything that outlives a jump back from libpng lives here, outside the
// decode's frame.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::optional<AreaScaler> scaler;
    std::vector<png_byte> whole;     // one row as libpng gives it, or an interlaced picture whole
    std::vector<std::uint32_t> row;  // the row over black

    PngRead() {
        // Errors jump back to the decode unsaid, warnings go unsaid.
        png = png_create_read_struct_2(
            PNG_LIBPNG_VER_STRING, nullptr, [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
            [](png_structp, png_const_charp) {}, nullptr, Allocate, Free);
        if (png) info = png_create_info_struct(png);
    }
    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;
};

void ReadPiece(png_structp png, png_bytep buffer, png_size_t count) {
    auto* reader = static_cast<PieceReader*>(png_get_io_ptr(png));
    if (!reader->readAll(buffer, count)) png_error(png, "cut short");
}

// 0xAARRGGBB to the colour seen over black.
std::uint32_t OverBlack(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 0xFF) return argb & 0xFFFFFF;
    // Adding 127 rounds to the nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 0 gives 0.
    auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 | channel(argb & 0xFF);
}

// 16-bit colour over black, drawn before it is cut to 8 bits.
std::uint32_t WideOverBlack(const png_byte* bgra) {
    auto sample = [bgra](int i) { return std::uint64_t(bgra[2 * i] << 8 | bgra[2 * i + 1]); };
    const std::uint64_t a = sample(3), whole = 65535ull * 257;
    auto channel = [&](int i) { return std::uint32_t((sample(i) * a + whole / 2) / whole); };
    return channel(2) << 16 | channel(1) << 8 | channel(0);
}

// 16 bits a sample with an alpha channel: kept whole until drawn over black.
bool WideAlpha(png_structp png, png_infop info) {
    return png_get_bit_depth(png, info) == 16 && (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA);
}

// Every kind of PNG as BGRA, which at 8 bits are 0xAARRGGBB words.
void AskForBgra(png_structp png, png_infop info) {
    const png_byte colour = png_get_color_type(png, info);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS);
    if (transparent) png_set_tRNS_to_alpha(png);
    if (!WideAlpha(png, info)) png_set_scale_16(png);
    if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparent) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    // Untagged files are sRGB, as every viewer takes them; a gAMA chunk
    // with another gamma is brought to sRGB's.
    png_set_gamma(png, PNG_DEFAULT_sRGB, PNG_DEFAULT_sRGB);
}

// The steps that may jump back: no object with a destructor may live in
// this frame.
bool Decode(PngRead& read, PieceReader& reader, Size box) {
    if (!read.info || setjmp(png_jmpbuf(read.png))) return false;
    png_set_read_fn(read.png, &reader, ReadPiece);
    png_set_keep_unknown_chunks(read.png, PNG_HANDLE_CHUNK_NEVER, kUnwantedChunks, int(sizeof kUnwantedChunks / 5));
    png_set_sig_bytes(read.png, int(kPngSignatureSize));
    png_read_info(read.png, read.info);
    const png_uint_32 width = png_get_image_width(read.png, read.info);
    const png_uint_32 height = png_get_image_height(read.png, read.info);
    if (width == 0 || height == 0 || std::uint64_t(width) * height > kLargestPixelCount) return false;
    const bool wide = WideAlpha(read.png, read.info);
    AskForBgra(read.png, read.info);
    const int passes = png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);
    const std::size_t rowBytes = std::size_t(width) * (wide ? 8 : 4);
    if (png_get_rowbytes(read.png, read.info) != rowBytes) return false;

    const Size own{int(width), int(height)};
    read.scaler.emplace(own, FitInside(own, box));
    if (passes > 1) {
        // Each pass fills in more of every row: the picture is whole only at the end.
        if (std::uint64_t(height) * rowBytes > kPictureBudget) return false;
        read.whole.resize(height * rowBytes);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y) png_read_row(read.png, read.whole.data() + y * rowBytes, nullptr);
    } else {
        read.whole.resize(rowBytes);
    }
    read.row.resize(width);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_bytep samples = read.whole.data() + (passes > 1 ? y * rowBytes : 0);
        if (passes == 1) png_read_row(read.png, samples, nullptr);
        if (reader.dropped()) return false;
        for (png_uint_32 x = 0; x < width; ++x) {
            std::uint32_t bgra;
            if (!wide) std::memcpy(&bgra, samples + 4 * x, 4);
            read.row[x] = wide ? WideOverBlack(samples + 8 * x) : OverBlack(bgra);
        }
        read.scaler->addRow(read.row.data());
    }
    png_read_end(read.png, nullptr);
    return true;
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

std::optional<PixelImage> DecodePng(PieceReader& reader, Size box) {
    PngRead read;
    if (!Decode(read, reader, box)) return std::nullopt;
    return read.scaler->take();
}

}  // namespace plat::picture
