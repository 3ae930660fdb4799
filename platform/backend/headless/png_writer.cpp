/*
 * Writes a surface row by row through libpng, which reports errors by jumping back to the setjmp
 * point instead of returning a code. The file closes itself on every return, while the libpng
 * structures must be destroyed by hand.
 */
#include "platform/backend/headless/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace plat {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WritePng(const Surface& surface, const std::string& path) {
    if (surface.width() <= 0 || surface.height() <= 0) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Rows are prepared before libpng may jump back here, so nothing with a
    // destructor is created between setjmp and the end of writing.
    std::vector<png_byte> row(std::size_t(surface.width()) * 3);
    // setjmp gives 0 on the first pass and nonzero when a later libpng call fails, so this one
    // branch cleans up after both a missing info structure and any write error.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(surface.width()), png_uint_32(surface.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.height(); ++y) {
        const std::uint32_t* pixels = surface.row(y);
        for (int x = 0; x < surface.width(); ++x) {
            // Pixels are 0x00RRGGBB and PNG wants red first: 0x008080 becomes the bytes 00, 80,
            // 80.
            row[std::size_t(x) * 3 + 0] = png_byte(pixels[x] >> 16);
            row[std::size_t(x) * 3 + 1] = png_byte(pixels[x] >> 8);
            row[std::size_t(x) * 3 + 2] = png_byte(pixels[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail to reach the disk only now; the closer ignores the result of fclose,
    // so the flush has to report it.
    return std::fflush(file.get()) == 0;
}

}  // namespace plat
