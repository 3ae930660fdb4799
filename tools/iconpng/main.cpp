// iconpng ART SIZE OUTPUT: the module's icon from its pixel art as a SIZE x
// SIZE PNG with a see-through ground, for the desktop's icon themes. Pixels
// are taken nearest, so the art stays crisp at every size.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "tools/pixelart/palette.h"
#include "tools/pixelart/pixel_art.h"

namespace {

// Scales a parsed pixel-art picture into a square RGBA buffer and encodes that buffer with libpng.
// main fills the buffer and hands it to WriteRgba, which reports failure by its result, whereas
// mistakes in the art arrive as ArtError. Bad arguments exit with 2, both kinds of failure with 1.
bool WriteRgba(const char* path, int size, const std::vector<png_byte>& rgba) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back here with a non-zero value, which makes ok false and
    // leads on to the clean-up.
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y) png_write_row(png, &rgba[std::size_t(y) * size * 4]);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that the file is closed even when ok is false; a failing close counts
    // as a failed write.
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size < 1 || size > 1024) {
        std::cerr << "usage: iconpng ART SIZE OUTPUT\n";
        return 2;
    }
    try {
        const pixelart::Picture art = pixelart::ReadPixelArt(argv[1]);
        std::vector<png_byte> rgba(std::size_t(size) * size * 4, 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // With art 32 pixels wide and size 48, x = 47 gives 47 * 32 / 48 = 31, the last
                // column.
                const pixelart::Pixel& p = art.At(x * art.width / size, y * art.height / size);
                // The buffer starts as zeros, so a skipped pixel keeps alpha 0.
                if (p.seeThrough) continue;
                const pixelart::PaletteColour& c = pixelart::kPalette[p.colour];
                png_byte* out = &rgba[(std::size_t(y) * size + x) * 4];
                out[0] = c.red, out[1] = c.green, out[2] = c.blue, out[3] = 0xFF;
            }
        if (!WriteRgba(argv[3], size, rgba)) {
            std::cerr << argv[3] << ": cannot be written\n";
            std::remove(argv[3]);
            return 1;
        }
    } catch (const pixelart::ArtError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
