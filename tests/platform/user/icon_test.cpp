// Icons: decoding icon images, choosing from a group, LoadIcon from a module
// and from the system, DrawIcon.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/icon_image.h"
#include "tests/support/layer_test.h"

namespace {

using plat::user::ChooseIconFromGroup;
using plat::user::DecodeIconImage;
using plat::user::IconImage;
using sorane::testing::LayerTest;
using Bytes = std::vector<std::uint8_t>;

// Builds icon images and groups byte by byte and checks how they are decoded and chosen, then
// loads icons from a module and from the system and compares the drawn pixels. PutLe and Join
// assemble the test data, from which IconHeader and Group make the fixed parts. For whole icons
// ImageMagick writes an .ico file, LoadModuleWith rearranges it into module resources, and Drawn
// returns what DrawIcon leaves on a bitmap. Tests that need the convert program are skipped where
// it is not available.
void PutLe(Bytes& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// The 40-byte header of an icon image: the height counts colours and mask.
Bytes IconHeader(int width, int height, int bits, int colours = 0) {
    Bytes h;
    PutLe(h, 40, 4);
    PutLe(h, std::uint32_t(width), 4);
    // A 2 by 2 icon is written with height 4: two rows of colours and two of mask.
    PutLe(h, std::uint32_t(2 * height), 4);
    PutLe(h, 1, 2);
    PutLe(h, std::uint32_t(bits), 2);
    PutLe(h, 0, 4);  // uncompressed
    // The image size and the two resolutions, which may be zero in an uncompressed image.
    for (int i = 0; i < 3; ++i) PutLe(h, 0, 4);
    // The number of colour table entries; the images with 24 and 32 bits have no table and leave
    // it 0.
    PutLe(h, std::uint32_t(colours), 4);
    PutLe(h, 0, 4);
    return h;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct DecodeCase {
    const char* name;
    // Header, colour table if there is one, colour rows and mask rows, in this order.
    Bytes image;
    // In the mono case the top colour row is 0x80, bits 1 and 0, so it gives table entry 1, white,
    // and then entry 0, black. An index past the table comes out black, as the sixteen-colour case
    // shows.
    std::vector<std::uint32_t> pixels;  // top row first
    // One entry for each pixel, 1 where it is drawn. With an alpha channel the limit lies at the
    // half: 0x80 is drawn and 0x7F is not, although the mask there is all zero.
    std::vector<std::uint8_t> opaque;
};

class IconDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(IconDecoding, PixelsAndMaskComeOutTopRowFirst) {
    auto icon = DecodeIconImage(GetParam().image);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 2);
    EXPECT_EQ(icon->height, 2);
    EXPECT_EQ(icon->pixels, GetParam().pixels);
    EXPECT_EQ(icon->opaque, GetParam().opaque);
}

// 2 x 2 images written out byte by byte: rows bottom-up, each padded to four
// bytes, colours blue-green-red, the AND mask's set bits transparent.
INSTANTIATE_TEST_SUITE_P(
    Formats, IconDecoding,
    ::testing::Values(DecodeCase{"Mono",
                                 Join({IconHeader(2, 2, 1, 2),
                                       {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0},
                                       {0x40, 0, 0, 0, 0x80, 0, 0, 0},    // colours: bottom row, top row
                                       {0x00, 0, 0, 0, 0x40, 0, 0, 0}}),  // mask: top right transparent
                                 {0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF},
                                 {1, 0, 1, 1}},
                      DecodeCase{
                          "SixteenColours",
                          Join({IconHeader(2, 2, 4, 3),
                                {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0},
                                {0x21, 0, 0, 0, 0x0F, 0, 0, 0},  // bottom: 2 1; top: 0 and an index past the table
                                {0, 0, 0, 0, 0, 0, 0, 0}}),
                          {0xFF0000, 0x000000, 0x0000FF, 0x00FF00},
                          {1, 1, 1, 1}},
                      DecodeCase{"TrueColour",
                                 Join({IconHeader(2, 2, 24),
                                       {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0},
                                       {0x40, 0, 0, 0, 0x00, 0, 0, 0}}),
                                 {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                                 {1, 1, 1, 0}},
                      DecodeCase{"AlphaChannel",
                                 Join({IconHeader(2, 2, 32),
                                       {1, 2, 3, 0xFF, 4, 5, 6, 0x10, 7, 8, 9, 0x80, 10, 11, 12, 0x7F},
                                       {0, 0, 0, 0, 0, 0, 0, 0}}),
                                 {0x090807, 0x0C0B0A, 0x030201, 0x060504},
                                 {1, 0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconDecodingFailures, WhatCannotBeDecodedGivesNothing) {
    // A row of two 24-bit pixels has 6 bytes, padded to 8, and a mask row has 4, so the image is
    // 40 + 16 + 8 = 64 bytes long.
    Bytes good = Join({IconHeader(2, 2, 24), Bytes(16, 0), Bytes(8, 0)});
    ASSERT_TRUE(DecodeIconImage(good));
    // Nothing at all, part of the header, the header alone, and one byte less than the 56 that
    // header and colours need.
    for (std::size_t cut : {0, 10, 40, 55})
        EXPECT_FALSE(DecodeIconImage(Bytes(good.begin(), good.begin() + long(cut))));
    Bytes compressed = good;
    // Byte 16 starts the header's compression field.
    compressed[16] = 1;
    EXPECT_FALSE(DecodeIconImage(compressed));
    // Enough bytes follow for a table, colours and mask, so it is the depth of 2 bits that is
    // refused, not the length.
    Bytes twoBits = Join({IconHeader(2, 2, 2), Bytes(64, 0)});
    EXPECT_FALSE(DecodeIconImage(twoBits));
    // A single row would need 300000 bytes, and only 64 follow.
    Bytes huge = Join({IconHeader(100000, 2, 24), Bytes(64, 0)});
    EXPECT_FALSE(DecodeIconImage(huge));
    Bytes noMask = Join({IconHeader(2, 2, 24), Bytes(16, 0)});
    EXPECT_FALSE(DecodeIconImage(noMask)) << "only an alpha channel stands in for the mask";
}

// A group resource: three words, the last of them the count, then 14 bytes for each image, ending
// in the image's two-byte id.
Bytes Group(std::vector<std::array<int, 3>> entries) {  // width, bits, id
    Bytes g;
    PutLe(g, 0, 2);
    PutLe(g, 1, 2);
    PutLe(g, std::uint32_t(entries.size()), 2);
    for (auto [width, bits, id] : entries) {
        // Width, equal height, colour count and a reserved byte; the width is cut to one byte.
        g.insert(g.end(), {std::uint8_t(width), std::uint8_t(width), 0, 0});
        PutLe(g, 1, 2);
        PutLe(g, std::uint32_t(bits), 2);
        // The image's size in bytes is the same in each entry, so it cannot decide the choice.
        PutLe(g, 100, 4);
        PutLe(g, std::uint32_t(id), 2);
    }
    return g;
}

TEST(IconGroups, TheThirtyTwoPixelImageWithTheMostColoursIsChosen) {
    // Size comes before colours: the 48-pixel image has 32 bits but loses to the two of 32 pixels,
    // and of those the one with 8 bits wins.
    EXPECT_EQ(ChooseIconFromGroup(Group({{16, 8, 1}, {32, 4, 2}, {32, 8, 3}, {48, 32, 4}})), 3);
    // 16 and 48 both differ from 32 by 16.
    EXPECT_EQ(ChooseIconFromGroup(Group({{16, 4, 1}, {48, 32, 4}})), 4) << "equally far: more colours";
    EXPECT_EQ(ChooseIconFromGroup(Group({{0, 32, 9}})), 9) << "0 means 256 wide";
    EXPECT_FALSE(ChooseIconFromGroup(Group({})));
    Bytes truncated = Group({{32, 4, 2}});
    // The count still promises one entry, but its id has lost a byte.
    truncated.pop_back();
    EXPECT_FALSE(ChooseIconFromGroup(truncated));
}

// An .ico file that ImageMagick writes, and its own view of the pixels.
struct MagickIcon {
    Bytes file;
    // Four bytes for each pixel, red, green, blue and alpha, top row first.
    Bytes rgba;
};

std::optional<MagickIcon> MakeIcon(const std::string& drawing) {
    // Tests run side by side in processes of their own: a name for each.
    std::string base = ::testing::TempDir() + "sorane_icon_" + std::to_string(getpid());
    std::string ico = base + ".ico", raw = base + ".rgba";
    // The pixels are read back from the finished .ico rather than from the drawing, so a reduction
    // to 16 colours shows in both. The drawing goes in without quotes of its own because it holds
    // several arguments that carry theirs.
    std::string make = "convert " + drawing + " '" + ico + "' 2>/dev/null && convert '" + ico + "' -depth 8 rgba:'" +
                       raw + "' 2>/dev/null";
    // The second command runs only if the first succeeds, and a failure of either one returns
    // nothing, which the tests take as a reason to skip.
    if (std::system(make.c_str()) != 0) return std::nullopt;
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    };
    MagickIcon icon{read(ico), read(raw)};
    std::remove(ico.c_str());
    std::remove(raw.c_str());
    return icon;
}

// Holds the bytes and tables behind a loaded module, since the resource entries point into them.
// One module at a time: loading another overwrites them, so the earlier one is freed first.
class LoadIcons : public LayerTest {
protected:
    // A module holding the .ico file as the resource compiler stores it: the
    // image as icon 1, the directory as the group "Crab".
    HINSTANCE LoadModuleWith(const Bytes& ico) {
        // A file needs its 6-byte header and one 16-byte directory entry before the fields below
        // can be read.
        if (ico.size() < 22) return HINSTANCE();
        // Both numbers are stored low byte first: the image's size at byte 14 and its place in the
        // file at byte 18.
        std::uint32_t size = ico[14] | ico[15] << 8 | ico[16] << 16 | std::uint32_t(ico[17]) << 24;
        std::uint32_t offset = ico[18] | ico[19] << 8 | ico[20] << 16 | std::uint32_t(ico[21]) << 24;
        // The offset is checked first, so that the subtraction cannot wrap below zero.
        if (offset > ico.size() || size > ico.size() - offset) return HINSTANCE();
        image_.assign(ico.begin() + offset, ico.begin() + offset + size);
        // A group entry matches the file's directory entry in its first 12 bytes, then has a
        // two-byte id in place of the four-byte file offset. The image count is copied unchanged,
        // so the file should hold a single image.
        group_.assign(ico.begin(), ico.begin() + 6 + 12);
        PutLe(group_, 1, 2);
        // Types 3 and 14 are the resource types for an icon image and an icon group. The image's
        // id 1 is the one just written at the end of the group. Both vectors must be complete by
        // now, as the entries keep pointers to their data.
        entries_ = {plat::ResourceEntry{nullptr, 3, nullptr, 1, image_.data(), image_.size()},
                    plat::ResourceEntry{nullptr, 14, "Crab", 0, group_.data(), group_.size()}};
        module_ = {"TEST", "test", entries_};
        return plat::LoadModuleImage(module_);
    }

    // The colours a DrawIcon leaves on a memory bitmap filled with `under`.
    std::vector<COLORREF> Drawn(HICON icon, COLORREF under) {
        // All objects made here are released again before the return; the icon stays with the
        // caller.
        HDC dc = CreateCompatibleDC(HDC());
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 32, 32);
        HBITMAP old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(under);
        RECT all{0, 0, 32, 32};
        FillRect(dc, &all, brush);
        EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
        std::vector<COLORREF> out;
        // Row by row, so the pixel at x, y has index y * 32 + x.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) out.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteObject(brush);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return out;
    }

private:
    Bytes image_, group_;
    std::vector<plat::ResourceEntry> entries_;
    plat::ModuleImage module_;
};

TEST_F(LoadIcons, AModulesIconDrawsAsImageMagickSeesIt) {
    const char* drawings[] = {
        // 32-bit with alpha, and a 16-colour one with its mask.
        "-size 32x32 xc:none -fill red -draw 'circle 16,16 16,4' -fill '#00ff00' -draw 'rectangle 0,0 8,8'",
        "-size 32x32 xc:none -fill blue -draw 'rectangle 4,4 27,20' -fill yellow -draw 'circle 16,16 16,12' "
        "-colors 16 -type PaletteAlpha",
    };
    for (const char* drawing : drawings) {
        SCOPED_TRACE(drawing);
        auto magick = MakeIcon(drawing);
        if (!magick) GTEST_SKIP() << "ImageMagick's convert is not available";
        ASSERT_EQ(magick->rgba.size(), 32u * 32u * 4u);
        HINSTANCE module = LoadModuleWith(magick->file);
        ASSERT_TRUE(module);
        // Written unlike the stored "Crab", to show that names are found whatever their case.
        HICON icon = LoadIcon(module, "CRAB");
        ASSERT_TRUE(icon);
        EXPECT_EQ(LoadIcon(module, "crab"), icon) << "loaded once, shared";
        std::vector<COLORREF> pixels = Drawn(icon, RGB(1, 2, 3));
        for (int i = 0; i < 32 * 32; ++i) {
            const std::uint8_t* m = &magick->rgba[std::size_t(i) * 4];
            // Alpha of at least 128 shows the icon's colour and anything less the fill, the same
            // limit the decoder uses.
            COLORREF expected = m[3] >= 128 ? RGB(m[0], m[1], m[2]) : RGB(1, 2, 3);
            ASSERT_EQ(pixels[std::size_t(i)], expected) << "pixel " << i % 32 << ", " << i / 32;
        }
        // Two loads gave one shared icon, so a single call destroys it and the second finds
        // nothing.
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_FALSE(DestroyIcon(icon));
        // Freed in each round, because the next drawing reuses the fixture's tables.
        plat::FreeModuleImage(module);
    }
}

TEST_F(LoadIcons, MissingIconsAreNull) {
    auto magick = MakeIcon("-size 32x32 xc:red");
    if (!magick) GTEST_SKIP() << "ImageMagick's convert is not available";
    HINSTANCE module = LoadModuleWith(magick->file);
    ASSERT_TRUE(module);
    EXPECT_FALSE(LoadIcon(module, MAKEINTRESOURCE(100)));
    EXPECT_FALSE(LoadIcon(module, "Urchin"));
    // A null module means the system's icons, so the loaded module's group is not found, although
    // the same name would work with its handle.
    EXPECT_FALSE(LoadIcon(HINSTANCE(), "Crab"));
    EXPECT_FALSE(LoadIcon(HINSTANCE(), MAKEINTRESOURCE(1)));
    plat::FreeModuleImage(module);
}

TEST_F(LoadIcons, SystemIconsAreSharedStockIcons) {
    // Counted before the first load, so that an icon added to the program's objects would show.
    plat::ObjectCounts before = plat::LiveObjects();
    for (LPCSTR name : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON icon = LoadIcon(HINSTANCE(), name);
        ASSERT_TRUE(icon);
        EXPECT_EQ(LoadIcon(HINSTANCE(), name), icon);
        EXPECT_FALSE(DestroyIcon(icon)) << "the system's own";
    }
    EXPECT_EQ(plat::LiveObjects(), before) << "not counted as the program's";
    EXPECT_NE(LoadIcon(HINSTANCE(), IDI_HAND), LoadIcon(HINSTANCE(), IDI_EXCLAMATION));

    // The stop sign: red with a white cross, the corners left alone.
    std::vector<COLORREF> stop = Drawn(LoadIcon(HINSTANCE(), IDI_HAND), RGB(0, 0, 255));
    // The corner keeps the blue fill; the next two look at x 16 in rows 6 and 16, above the cross
    // and at its centre.
    EXPECT_EQ(stop[0], RGB(0, 0, 255));
    EXPECT_EQ(stop[6 * 32 + 16], RGB(255, 0, 0));
    EXPECT_EQ(stop[16 * 32 + 16], RGB(255, 255, 255));
    std::vector<COLORREF> warning = Drawn(LoadIcon(HINSTANCE(), IDI_EXCLAMATION), RGB(0, 0, 255));
    EXPECT_EQ(warning[6 * 32 + 8], RGB(255, 255, 0));
}

TEST_F(LoadIcons, DrawIconIsClippedToTheTarget) {
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 10, 10);
    HBITMAP old = SelectObject(dc, bitmap);
    HICON icon = LoadIcon(HINSTANCE(), IDI_HAND);
    // Only the icon's pixels from 16 to 25 each way reach this 10 by 10 bitmap.
    EXPECT_TRUE(DrawIcon(dc, -16, -16, icon));
    // This one runs over the right and bottom edges and starts at 5, 5, so it leaves the pixel at
    // 0, 0 to the call before.
    EXPECT_TRUE(DrawIcon(dc, 5, 5, icon));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "the cross's centre at the icon's 16, 16";
    // A null icon is reported as a failure.
    EXPECT_FALSE(DrawIcon(dc, 0, 0, HICON()));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
