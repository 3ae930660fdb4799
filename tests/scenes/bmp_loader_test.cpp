// The bitmap file loader: the files it must read, the lies it must survive,
// and that nothing it takes outlives it but the bitmap it returns.
#include "scenes/bmp_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/gdi/bmp_file.h"
#include "picture_files.h"
#include "platform/kernel/file_reads.h"
#include "platform/kernel/objects.h"
#include "scene_test.h"

namespace {

class BmpLoaderTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        dc = CreateCompatibleDC(HDC());
        before = plat::LiveObjects();
    }
    void TearDown() override
    {
        plat::RecordFileReads(false);
        DeleteDC(dc);
        SceneTest::TearDown();
    }

    // Loads the file and checks that the bitmap is the only thing left.
    HBITMAP Load(const std::filesystem::path& file)
    {
        HBITMAP bitmap = LoadBmpFile(dc, file.c_str());
        plat::ObjectCounts after = plat::LiveObjects();
        if (bitmap)
            after.live[std::size_t(plat::ObjectKind::Bitmap)] -= 1;
        EXPECT_EQ(after, before) << file << ": " << after.describe() << " instead of " << before.describe();
        return bitmap;
    }

    HBITMAP Load(const BmpFileLayout& layout) { return Load(folder.write("a.bmp", BmpFileBytes(layout))); }

    // The bitmap's pixels, top row first, as 0x00RRGGBB; deletes it.
    std::vector<std::uint32_t> PixelsOf(HBITMAP bitmap, int* width = nullptr, int* height = nullptr)
    {
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        HDC reader = CreateCompatibleDC(HDC());
        HBITMAP previous = SelectObject(reader, bitmap);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < info.bmHeight; ++y)
            for (int x = 0; x < info.bmWidth; ++x) {
                COLORREF c = GetPixel(reader, x, y);
                pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
            }
        SelectObject(reader, previous);
        DeleteDC(reader);
        DeleteObject(bitmap);
        if (width)
            *width = info.bmWidth;
        if (height)
            *height = info.bmHeight;
        return pixels;
    }

    HDC dc;
    plat::ObjectCounts before;
    PictureFolder folder;
};

using Pixels = std::vector<std::uint32_t>;

// A 2 x 1 indexed picture whose second pixel takes the table's last entry:
// a missing colour count means a table as large as the depth allows.
TEST_F(BmpLoaderTest, MissingColourCountsTakeTheWholeTable)
{
    struct Case {
        std::uint16_t bits;
        unsigned char pixels;  // pixel 0 index 0, pixel 1 the last index
    };
    for (Case c : {Case{1, 0x40}, Case{4, 0x0F}, Case{8, 0}}) {
        SCOPED_TRACE(c.bits);
        BmpFileLayout layout;
        layout.width = 2;
        layout.height = 1;
        layout.bitCount = c.bits;
        const std::size_t entries = std::size_t(1) << c.bits;
        for (std::size_t i = 0; i < entries; ++i)
            layout.table.push_back(i + 1 == entries ? 0xFF8040 : 0x010203 * std::uint32_t(i % 80));
        layout.bits =
            c.bits == 8 ? std::vector<unsigned char>{0, 255, 0, 0} : std::vector<unsigned char>{c.pixels, 0, 0, 0};
        EXPECT_EQ(PixelsOf(Load(layout)), (Pixels{0, layout.table.back()}));
    }
    // 24 bits: no table, the pixels straight after the header.
    BmpFileLayout layout;
    layout.width = 1;
    layout.height = 1;
    layout.bits = {0x30, 0x20, 0x10, 0};
    EXPECT_EQ(PixelsOf(Load(layout)), (Pixels{0x102030}));
}

TEST_F(BmpLoaderTest, AMissingImageSizeIsThePaddedLines)
{
    BmpFileLayout layout;
    layout.width = 3;
    layout.height = 2;
    for (int i = 0; i < 24; ++i)
        layout.bits.push_back((unsigned char)(i + 1));
    int width, height;
    Pixels pixels = PixelsOf(Load(layout), &width, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // The top line is the file's second: bytes 12 to 20, blue first.
    EXPECT_EQ(pixels, (Pixels{0x0F0E0D, 0x121110, 0x151413, 0x030201, 0x060504, 0x090807}));
    layout.bits.pop_back();  // the last padding byte missing
    EXPECT_FALSE(Load(layout));
}

TEST_F(BmpLoaderTest, TheBitsOffsetIsFollowedOverAGap)
{
    BmpFileLayout layout;
    layout.width = 1;
    layout.height = 1;
    layout.bitCount = 8;
    layout.coloursUsed = 2;
    layout.table = {0x000000, 0x33CC99};
    layout.gap = {0, 0, 0, 0, 0, 0, 0, 0};
    layout.bitsOffset = 14 + 40 + 8 + 8;
    layout.bits = {1, 0, 0, 0};
    EXPECT_EQ(PixelsOf(Load(layout)), (Pixels{0x33CC99}));
}

// Two lines of 4 pixels at 8 bits in 8 bytes, as many as uncompressed: a run
// of colour 1, end of line, a run of colour 2, end of picture.
BmpFileLayout Rle8()
{
    BmpFileLayout layout;
    layout.bitCount = 8;
    layout.compression = BI_RLE8;
    layout.coloursUsed = 3;
    layout.table = {0, 0xFF0000, 0x0000FF};
    layout.bits = {4, 1, 0, 0, 4, 2, 0, 1};
    return layout;
}

TEST_F(BmpLoaderTest, RunLengthFilesNeedTheirSizeOrTheUncompressedOne)
{
    BmpFileLayout layout = Rle8();
    layout.sizeImage = std::uint32_t(layout.bits.size());
    const Pixels expected{0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
    EXPECT_EQ(PixelsOf(Load(layout)), expected);
    // Without the size the uncompressed 8 bytes are read: all there, then only 6.
    layout.sizeImage = 0;
    EXPECT_EQ(PixelsOf(Load(layout)), expected);
    layout.bits.resize(6);
    EXPECT_FALSE(Load(layout));
}

TEST_F(BmpLoaderTest, RefusesWhatIsNotABitmapFileAfterItsFileHeader)
{
    BmpFileLayout layout;
    layout.bits.resize(24);
    std::vector<unsigned char> bytes = BmpFileBytes(layout);
    bytes[0] = 'M';
    bytes[1] = 'B';
    plat::RecordFileReads(true);
    EXPECT_FALSE(Load(folder.write("a.bmp", bytes)));
    EXPECT_EQ(plat::RecordedFileReads(), std::vector<UINT>{14});
    EXPECT_FALSE(Load(folder.path() / "missing.bmp"));
    EXPECT_FALSE(Load(folder.path()));  // a folder
}

// A bitmap may take 64 MB: a run-length file of 1 KB whose header claims
// 16384 x 16384 (a gigabyte) is refused after its headers, before any
// memory is taken for it; one at the budget loads.
TEST_F(BmpLoaderTest, BitmapsBeyondTheBudgetAreRefusedAtTheirHeaders)
{
    BmpFileLayout bomb = Rle8();
    bomb.width = 16384;
    bomb.height = 16384;
    bomb.bits.resize(1024);  // runs of nothing: escape 0, 0 is an end of line
    bomb.sizeImage = std::uint32_t(bomb.bits.size());
    plat::RecordFileReads(true);
    EXPECT_FALSE(Load(bomb));
    EXPECT_EQ(plat::RecordedFileReads(), (std::vector<UINT>{14, 40})) << "no more than the headers read";

    BmpFileLayout edge = Rle8();
    edge.bits = {0, 1};  // the end of the picture at once
    edge.sizeImage = 2;
    edge.width = 8192;
    edge.height = 2049;
    EXPECT_FALSE(Load(edge));
    edge.height = 2048;
    HBITMAP atTheBudget = Load(edge);
    EXPECT_TRUE(atTheBudget);
    DeleteObject(atTheBudget);
}

// The pixel block of a 640 x 480 8-bit picture is 300 KB, read in pieces of
// 32 KB: nine whole ones and 12288 bytes.
TEST_F(BmpLoaderTest, ReadsLargePixelBlocksInPieces)
{
    BmpFileLayout layout;
    layout.width = 640;
    layout.height = 480;
    layout.bitCount = 8;
    for (int i = 0; i < 256; ++i)
        layout.table.push_back(std::uint32_t(i) * 0x010101);
    for (int line = 0; line < 480; ++line)
        for (int x = 0; x < 640; ++x)
            layout.bits.push_back((unsigned char)(x ^ line));
    plat::RecordFileReads(true);
    Pixels pixels = PixelsOf(Load(layout));
    std::vector<UINT> reads = plat::RecordedFileReads();
    ASSERT_GE(reads.size(), 10u);
    std::vector<UINT> pieces(9, 32768);
    pieces.push_back(12288);
    EXPECT_EQ(std::vector<UINT>(reads.end() - 10, reads.end()), pieces);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(pixels[0], 0x010101u * ((0 ^ 479) & 0xFF));
    EXPECT_EQ(pixels[640 * 479 + 639], 0x010101u * ((639 ^ 0) & 0xFF));

    // ReadLongBlock alone: the count back when all arrived, 0 when one piece fell short.
    OFSTRUCT opened;
    HFILE file = OpenFile((folder.path() / "a.bmp").c_str(), &opened, OF_READ);
    std::vector<unsigned char> block(400000);
    EXPECT_EQ(ReadLongBlock(file, block.data(), 0), 0u);
    EXPECT_EQ(ReadLongBlock(file, block.data(), 32768), 32768u);
    EXPECT_EQ(ReadLongBlock(file, block.data(), 400000), 0u);
    _lclose(file);
}

// Every lie a header can tell is loaded safely or refused, whichever shows
// the user the picture there is; none may reach past the memory it gets.
TEST_F(BmpLoaderTest, LyingHeadersAreLoadedSafelyOrRefused)
{
    auto base = [] {
        BmpFileLayout layout;
        layout.width = 2;
        layout.height = 2;
        layout.bitCount = 8;
        layout.coloursUsed = 2;
        layout.table = {0x112233, 0x445566};
        layout.bitsOffset = 14 + 40 + 8;  // as the writers of today's files give it
        layout.bits = {1, 0, 0, 0, 0, 1, 0, 0};
        return layout;
    };
    const struct {
        const char* lie;
        void (*tell)(BmpFileLayout&);
        bool loads;
    } cases[] = {
        {"the truth", [](BmpFileLayout&) {}, true},
        {"more colours than the depth", [](BmpFileLayout& s) { s.coloursUsed = 300; }, true},
        {"colours used in the high bits", [](BmpFileLayout& s) { s.coloursUsed = 0x10002; }, true},
        {"more colours than the file holds", [](BmpFileLayout& s) { s.coloursUsed = 0xFFFF; }, true},
        {"an image size smaller than the lines", [](BmpFileLayout& s) { s.sizeImage = 3; }, true},
        {"an image size larger than the file", [](BmpFileLayout& s) { s.sizeImage = 0x7FFFFFFF; }, true},
        {"width 0", [](BmpFileLayout& s) { s.width = 0; }, false},
        {"height 0", [](BmpFileLayout& s) { s.height = 0; }, false},
        {"width 16385", [](BmpFileLayout& s) { s.width = 16385; }, false},
        {"height -16385", [](BmpFileLayout& s) { s.height = -16385; }, false},
        {"the lowest height", [](BmpFileLayout& s) { s.height = std::int32_t(0x80000000u); }, false},
        {"more lines than the file holds", [](BmpFileLayout& s) { s.height = 16384; }, false},
        {"bits beyond the file's end", [](BmpFileLayout& s) { s.bitsOffset = 0xFFFFFFF0; }, false},
        {"3 bits per pixel", [](BmpFileLayout& s) { s.bitCount = 3; }, false},
        {"compression the transfer does not know", [](BmpFileLayout& s) { s.compression = 4; }, false},
        {"run-length with a broken stream", [](BmpFileLayout& s) { s.compression = BI_RLE8; }, true},
        {"the core header's size", [](BmpFileLayout& s) { s.headerSize = 12; }, false},
        {"a header of 39 bytes", [](BmpFileLayout& s) { s.headerSize = 39; }, false},
        {"a header of 2000 bytes", [](BmpFileLayout& s) { s.headerSize = 2000; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lie);
        BmpFileLayout layout = base();
        c.tell(layout);
        HBITMAP bitmap = Load(layout);
        EXPECT_EQ(bool(bitmap), c.loads);
        if (bitmap)
            DeleteObject(bitmap);
    }
}

TEST_F(BmpLoaderTest, TopDownBitFieldsAndLongHeaders)
{
    // 32 bits with a 124-byte header holding its masks, top-down.
    BmpFileLayout layout;
    layout.width = 2;
    layout.height = -2;
    layout.bitCount = 32;
    layout.compression = BI_BITFIELDS;
    layout.headerSize = 124;
    layout.bits = {0x11, 0x22, 0x33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    std::vector<unsigned char> bytes = BmpFileBytes(layout);
    // Masks at header offset 40: red in the low byte, blue in the third.
    const std::uint32_t masks[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[14 + 40 + 4 * i + b] = (unsigned char)(masks[i] >> (8 * b));
    EXPECT_EQ(PixelsOf(Load(folder.write("a.bmp", bytes))), (Pixels{0x112233, 0, 0, 0xFFFFFF}));

    // 16 bits, 5-6-5, the masks after a 40-byte header.
    BmpFileLayout rgb565;
    rgb565.width = 1;
    rgb565.height = 1;
    rgb565.bitCount = 16;
    rgb565.compression = BI_BITFIELDS;
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    rgb565.bits = {0x1F, 0xF8, 0, 0};  // red and blue full, no green
    EXPECT_EQ(PixelsOf(Load(rgb565)), (Pixels{0xFF00FF}));
}

const std::string kSuite = std::string(SORANE_SHARED_DIR) + "/bmpsuite/";

std::vector<std::string> SuiteFiles(const char* folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kSuite + folder, error))
        if (entry.path().extension() == ".bmp")
            names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(BmpLoaderTest, LoadsTheGoodSuiteAsImageMagickShowsIt)
{
    std::vector<std::string> files = SuiteFiles("g");
    if (files.empty())
        GTEST_SKIP() << "no BMP suite at " << kSuite;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        HBITMAP bitmap = Load(path);
        ASSERT_TRUE(bitmap);
        int width, height;
        Pixels pixels = PixelsOf(bitmap, &width, &height);
        std::vector<unsigned char> expected = DecodeWithImageMagick(path);
        ASSERT_EQ(expected.size(), pixels.size() * 3);
        int wrong = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            std::uint32_t want = (expected[3 * i] << 16) | (expected[3 * i + 1] << 8) | expected[3 * i + 2];
            wrong += pixels[i] != want;
        }
        EXPECT_EQ(wrong, 0) << width << " x " << height;
    }
}

TEST_F(BmpLoaderTest, LoadsOrRefusesTheDoubtfulAndBadSuites)
{
    std::vector<std::string> files = SuiteFiles("q"), bad = SuiteFiles("b");
    files.insert(files.end(), bad.begin(), bad.end());
    if (files.empty())
        GTEST_SKIP() << "no BMP suite at " << kSuite;
    int loaded = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        if (HBITMAP bitmap = Load(path)) {
            ++loaded;
            DeleteObject(bitmap);
        }
    }
    // Most doubtful files are pictures a user would want to see.
    EXPECT_GT(loaded, int(files.size()) / 2);
}

}  // namespace
