// Fitting a picture inside the screen and averaging areas down to that size.
#include "platform/picture/area_scale.h"

#include <gtest/gtest.h>

namespace {

using plat::picture::FitInside;
using plat::picture::PixelImage;
using plat::picture::ScaleByArea;
using plat::picture::Size;

TEST(FitInside, KeepsProportionsAndTheSideThatMeetsTheBox) {
    const struct {
        Size picture, box, fitted;
    } cases[] = {
        {{4000, 3000}, {1920, 1080}, {1440, 1080}},                                             // height decides
        {{4032, 3024}, {1920, 1080}, {1440, 1080}}, {{3000, 1000}, {1920, 1080}, {1920, 640}},  // width decides
        {{1080, 1920}, {1920, 1080}, {608, 1080}},                                              // 607.5 rounds up
        {{3000, 1001}, {1920, 1080}, {1920, 641}},  // width decides: 640.64 rounds up
        {{1000, 601}, {500, 1000}, {500, 301}},     // 300.5 rounds up
        {{3000, 1002}, {1920, 1080}, {1920, 641}},  // 641.28 rounds down
        {{800, 600}, {1920, 1080}, {800, 600}},     // fits already: as it is
        {{1920, 1080}, {1920, 1080}, {1920, 1080}}, {{100000, 3}, {640, 480}, {640, 1}},  // never thinner than a pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitInside(c.picture, c.box), c.fitted) << c.picture.width << "x" << c.picture.height;
}

PixelImage Row(std::initializer_list<std::uint32_t> pixels) {
    PixelImage image = PixelImage::Blank(int(pixels.size()), 1);
    std::copy(pixels.begin(), pixels.end(), image.row(0));
    return image;
}

// Three pixels into two: each new one covers one whole old pixel and half of
// the middle one.
TEST(ScaleByArea, CountsPartlyCoveredPixelsInPart) {
    const PixelImage scaled = ScaleByArea(Row({0x000000, 0x5A5A5A, 0xB4B4B4}), {2, 1});
    ASSERT_EQ(scaled.width, 2);
    EXPECT_EQ(scaled.row(0)[0], 0x1E1E1Eu);  // (0 + 90 / 2) / 1.5 = 30
    EXPECT_EQ(scaled.row(0)[1], 0x969696u);  // (90 / 2 + 180) / 1.5 = 150
}

// Channels are averaged apart, down as across, and white stays white.
TEST(ScaleByArea, AveragesEachChannelOverTheBlock) {
    PixelImage image = PixelImage::Blank(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.row(y)[x] = (x + y) % 2 ? 0xFF0000 : 0x00FF10;
    const PixelImage half = ScaleByArea(image, {2, 2});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(half.row(y)[x], 0x808008u);
    PixelImage white = PixelImage::Blank(7, 5);
    std::fill(white.row(0), white.row(0) + 35, 0xFFFFFF);
    const PixelImage small = ScaleByArea(white, {3, 2});
    for (int i = 0; i < 6; ++i) EXPECT_EQ(small.pixels[std::size_t(i)], 0xFFFFFFu) << i;
}

}  // namespace
