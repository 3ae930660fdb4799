// A decoded picture: top-down rows of 0x00RRGGBB pixels, as a 32-bit
// device-independent bitmap holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat::picture {

// The largest picture decoded, 8192 x 8192 (a 48-megapixel photo fits); a
// header claiming more is refused before any memory is taken for it.
inline constexpr std::uint64_t kLargestPixelCount = 8192ull * 8192ull;

// The most memory one picture may take at its own size, whatever the screen:
// a bitmap file's bitmap, an interlaced PNG's whole picture. Beyond it the
// file is refused like a broken one.
inline constexpr std::uint64_t kPictureBudget = 64ull << 20;

struct PixelImage {
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint32_t[]> pixels;

    static PixelImage Blank(int width, int height) {
        // Left unset, as the decoder writes every pixel (make_unique_for_overwrite,
        // which emscripten's C++ library lacks).
        return {width, height, std::unique_ptr<std::uint32_t[]>(new std::uint32_t[std::size_t(width) * height])};
    }
    std::uint32_t* row(int y) { return pixels.get() + std::size_t(y) * width; }
    const std::uint32_t* row(int y) const { return pixels.get() + std::size_t(y) * width; }
};

}  // namespace plat::picture
