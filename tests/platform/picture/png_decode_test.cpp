// DecodePng on files written here with libpng, to the byte: transparency
// over black rounded to the nearest value, and the largest picture taken.
#include "platform/picture/png_decode.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace {

using plat::picture::kPngSignatureSize;
using plat::picture::PieceReader;
using plat::picture::PixelImage;

// DecodePng reads a file from just after its signature, as the worker hands it over.
std::optional<PixelImage> DecodePng(const std::vector<std::uint8_t>& file) {
    const int fd = memfd_create("png", 0);
    if (fd < 0) return std::nullopt;
    std::optional<PixelImage> picture;
    if (write(fd, file.data(), file.size()) == ssize_t(file.size()) &&
        lseek(fd, off_t(kPngSignatureSize), SEEK_SET) == off_t(kPngSignatureSize)) {
        const std::atomic<bool> dropped{false};
        PieceReader reader(fd, dropped);
        picture = plat::picture::DecodePng(reader, {16384, 16384});
    }
    close(fd);
    return picture;
}

// A PNG of the colour type and depth, each row's bytes from `fill`, with a
// text chunk of `textBytes` when not 0.
std::vector<std::uint8_t> Png(std::uint32_t width, std::uint32_t height, int colourType, int depth,
                              const std::function<void(std::uint32_t y, std::vector<png_byte>& row)>& fill,
                              std::size_t textBytes = 0) {
    std::vector<std::uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<char> words(textBytes + 1, 'a');
    words.back() = '\0';
    char key[] = "Comment";
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key;
    text.text = words.data();
    text.text_length = textBytes;
    if (textBytes) png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    for (std::uint32_t y = 0; y < height; ++y) {
        fill(y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// Each channel c under alpha a becomes c * a / 255 to the nearest whole
// number, worked out by hand here.
TEST(DecodePng, TransparencyOverBlackRoundsToTheNearest) {
    const struct {
        std::uint8_t r, g, b, a;
        std::uint32_t seen;
    } pixels[] = {
        {1, 255, 0, 128, 0x018000},     // 0.502 up, 128, 0
        {1, 2, 255, 127, 0x00017F},     // 0.498 down, 0.996 up, 127
        {250, 128, 3, 254, 0xF97F03},   // 249.02, 127.498, 2.988
        {255, 128, 127, 1, 0x010100},   // 1, 0.502 up, 0.498 down
        {255, 255, 255, 0, 0x000000},   // wholly transparent
        {200, 100, 50, 255, 0xC86432},  // opaque as it is
    };
    const std::uint32_t count = std::size(pixels);
    const auto file = Png(count, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, [&](std::uint32_t, std::vector<png_byte>& row) {
        for (std::uint32_t x = 0; x < count; ++x) {
            const auto& p = pixels[x];
            row[4 * x] = p.r;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.b;
            row[4 * x + 3] = p.a;
        }
    });
    ASSERT_FALSE(file.empty());
    const auto picture = DecodePng(file);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, int(count));
    for (std::uint32_t x = 0; x < count; ++x) EXPECT_EQ(picture->pixels[x], pixels[x].seen) << "pixel " << x;
}

// 8193 x 8192 is one line more than the largest picture taken: a whole,
// sound file that libpng itself reads, refused for its size alone.
TEST(DecodePng, APictureBeyond8192By8192IsRefused) {
    const auto blackLines = [](std::uint32_t, std::vector<png_byte>& row) { std::fill(row.begin(), row.end(), 0); };
    const auto small = Png(8192, 2, PNG_COLOR_TYPE_GRAY, 1, blackLines);
    ASSERT_TRUE(DecodePng(small)) << "the same kind of file, smaller";
    const auto large = Png(8192, 8193, PNG_COLOR_TYPE_GRAY, 1, blackLines);
    ASSERT_FALSE(large.empty());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, large.data(), large.size())) << "libpng takes it";
    EXPECT_EQ(image.height, 8193u);
    png_image_free(&image);
    EXPECT_FALSE(DecodePng(large));
}

// libpng takes the memory a text's length asks for before reading it, so a
// file of a few bytes could ask for gigabytes (one such is in the fuzz
// corpus, which runs with a limit on allocations): a text is passed over,
// and the picture after one of 9 MB is shown as after one of 1 MB.
TEST(DecodePng, ATextOver8MBIsPassedOver) {
    const auto grey = [](std::uint32_t, std::vector<png_byte>& row) { std::fill(row.begin(), row.end(), 0x80); };
    for (const std::size_t textBytes : {std::size_t(1) << 20, std::size_t(9) << 20}) {
        SCOPED_TRACE(textBytes);
        const auto file = Png(4, 4, PNG_COLOR_TYPE_GRAY, 8, grey, textBytes);
        ASSERT_GT(file.size(), textBytes);
        const auto picture = DecodePng(file);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixels[0], 0x808080u);
    }
}
}  // namespace
