// SetDIBits on small hand-made images. Every info record and every block of
// bits lives in a buffer of exactly the size the transfer may read, so a read
// beyond it shows under the sanitizer.
#include <cstring>
#include <vector>

#include "gdi_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;
using DibTest = GdiTest;

// Differs from the colours A to D and from the palette of the run-length tests, so a pixel that
// still holds it was not written.
constexpr std::uint32_t kUntouched = 0x00F000;

// Builds just the 40-byte header; masks and colours are appended with operator+. A negative height
// means top-down lines, and a colour count of 0 stands for the full table of the depth. Run-length
// streams also need sizeImage, which tells the transfer where they end.
Bytes Header(int width, int height, int bitCount, DWORD compression = BI_RGB, DWORD sizeImage = 0, DWORD colours = 0) {
    BITMAPINFOHEADER h{40, width, height, 1, WORD(bitCount), compression, sizeImage, 0, 0, colours, 0};
    Bytes out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    return out;
}

// Masks, or colour-table entries: a DWORD 0x00RRGGBB is laid out as an RGBQUAD.
Bytes operator+(Bytes a, DWORD d) {
    // The low byte goes first, so 0x112233 is stored as 33 22 11 00: blue, green, red and the
    // reserved byte. Entries land in the order in which they are added.
    for (int i = 0; i < 4; ++i) a.push_back((unsigned char)(d >> (8 * i)));
    return a;
}

// The pointer lasts as long as the vector does. The record may be shorter than a BITMAPINFO, so
// only the bytes that were put there may be read through it.
const BITMAPINFO* InfoOf(const Bytes& b) { return reinterpret_cast<const BITMAPINFO*>(b.data()); }

int Transfer(const Canvas& canvas, const Bytes& info, const Bytes& bits, UINT start, UINT lines) {
    return SetDIBits(canvas.dc(), canvas.bitmap(), start, lines, bits.data(), InfoOf(info), DIB_RGB_COLORS);
}

// Copies the surface as one block, top row first, which relies on its rows lying next to each
// other without padding.
std::vector<std::uint32_t> Pixels(const Canvas& canvas) {
    const plat::Surface& s = canvas.surface();
    return {s.data(), s.data() + std::size_t(s.width()) * s.height()};
}

// All twelve bytes differ, so swapped channels or a table read at the wrong offset cannot pass by
// chance.
constexpr DWORD A = 0x112233, B = 0x445566, C = 0x778899, D = 0xAABBCC;

struct DepthCase {
    const char* name;
    Bytes info;
    Bytes bits;  // 3 x 2, bottom line first, each padded to 4 bytes
    std::vector<std::uint32_t> top, bottom;
};

// The bits begin with the bottom line. In the 1-bit case 0xA0 starts with the bits 1, 0, 1 and
// gives B, A, B at the bottom, while 0x40 starts with 0, 1, 0 and gives A, B, A at the top.
TEST_F(DibTest, EveryDepthAndHeaderDecodes) {
    Bytes core(12);  // 3 x 2 at 8 bits, then three 3-byte colours of 256
    const unsigned char coreHeader[12] = {12, 0, 0, 0, 3, 0, 2, 0, 1, 0, 8, 0};
    std::memcpy(core.data(), coreHeader, 12);
    // Colours after a core header take three bytes, blue first, with no reserved byte, so
    // operator+ cannot be used for them.
    for (DWORD c : {A, B, C})
        core.insert(core.end(), {(unsigned char)c, (unsigned char)(c >> 8), (unsigned char)(c >> 16)});
    // A core header has no colour count, so at 8 bits the table has its full 256 entries. The
    // unused ones are filled with zeros to bring the buffer to the 780 bytes that may be read.
    core.resize(12 + 256 * 3);
    Bytes v5 = Header(3, 2, 8, BI_RGB, 0, 3);
    // The first byte is the low byte of the header size. The added bytes are zero, and the colour
    // table must then be found at offset 124 instead of 40.
    v5[0] = 124;
    v5.resize(124);
    Bytes h52 = Header(3, 2, 32, BI_BITFIELDS);
    h52[0] = 52;
    // The masks fill bytes 40 to 51 and so belong to the 52-byte header; nothing follows it. Red
    // is in the low byte, so the bytes 1, 2, 3 decode to 0x010203.
    h52 = h52 + 0x000000FF + 0x0000FF00 + 0x00FF0000;

    // Five-bit channels widen by repeating their top bits: 0x4210 holds 16 three times, and 16 * 8
    // + 16 / 4 = 132, or 0x84. In the 5-6-5 case 0x0841 holds 1, 2 and 1, and each widens to 8.
    const DepthCase cases[] = {
        {"1 bit", Header(3, 2, 1) + A + B, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}, {A, B, A}, {B, A, B}},
        {"4 bits",
         Header(3, 2, 4, BI_RGB, 0, 3) + A + B + C,
         {0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0},
         {C, B, A},
         {A, B, C}},
        {"8 bits", Header(3, 2, 8, BI_RGB, 0, 4) + A + B + C + D, {3, 2, 1, 0, 0, 1, 3, 0}, {A, B, D}, {D, C, B}},
        {"16 bits, 5-5-5",
         Header(3, 2, 16),
         {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0xFF, 0x7F, 0x10, 0x42, 0, 0, 0, 0},
         {0xFFFFFF, 0x848484, 0x000000},
         {0xFF0000, 0x00FF00, 0x0000FF}},
        {"16 bits, 5-6-5 fields",
         Header(3, 2, 16, BI_BITFIELDS) + 0xF800 + 0x07E0 + 0x001F,
         {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0, 0x41, 0x08, 0xFF, 0xFF, 0, 0, 0, 0},
         {0x080808, 0xFFFFFF, 0x000000},
         {0xFF0000, 0x00FF00, 0x0000FF}},
        {"24 bits",
         Header(3, 2, 24),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0},
         {0x070809, 0x040506, 0x010203},
         {0x030201, 0x060504, 0x090807}},
        {"32 bits",
         Header(3, 2, 32),
         {1, 2, 3, 0xFF, 4, 5, 6, 0xFF, 7, 8, 9, 0xFF, 9, 8, 7, 0, 6, 5, 4, 0, 3, 2, 1, 0},
         {0x070809, 0x040506, 0x010203},
         {0x030201, 0x060504, 0x090807}},
        {"32 bits, red in the low byte",
         Header(3, 2, 32, BI_BITFIELDS) + 0xFF + 0xFF00 + 0xFF0000,
         {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0x000000, 0x000000, 0x000000},
         {0x010203, 0x040506, 0x070809}},
        {"core header", core, {0, 1, 2, 0, 2, 2, 1, 0}, {C, C, B}, {A, B, C}},
        {"124-byte header", v5 + A + B + C, {0, 1, 2, 0, 2, 2, 1, 0}, {C, C, B}, {A, B, C}},
        {"52-byte header holding the masks",
         h52,
         {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0x000000, 0x000000, 0x000000},
         {0x010203, 0x040506, 0x070809}},
    };
    for (const DepthCase& c : cases) {
        Canvas canvas(3, 2);
        EXPECT_EQ(Transfer(canvas, c.info, c.bits, 0, 2), 2) << c.name;
        // Pixels lists the top row first, so the top line goes before the bottom one, the reverse
        // of the order in the bits.
        std::vector<std::uint32_t> want = c.top;
        want.insert(want.end(), c.bottom.begin(), c.bottom.end());
        EXPECT_EQ(Pixels(canvas), want) << c.name;
    }
}

// One pixel per line, each line naming its own colour; the bits hold only
// the lines transferred.
TEST_F(DibTest, StartLineAndLineCountPickTheScanLines) {
    // A one-letter name lets the expected rows below read as small pictures.
    const DWORD U = kUntouched;
    const struct {
        int height;
        UINT start, lines;
        int transferred;
        std::vector<std::uint32_t> rows;  // top first
    } cases[] = {
        {4, 0, 4, 4, {D, C, B, A}},   // bottom-up: scan 0 is the bottom line
        {-4, 0, 4, 4, {A, B, C, D}},  // top-down: scan 0 is the top line
        {4, 1, 2, 2, {U, B, A, U}},  {-4, 1, 2, 2, {U, A, B, U}},
        {4, 2, 10, 2, {B, A, U, U}},  // more lines asked than there are
        {4, 4, 1, 0, {U, U, U, U}},   // past the last line
        {4, 0, 0, 0, {U, U, U, U}},
    };
    for (const auto& c : cases) {
        Canvas canvas(1, 4);
        canvas.fill(kUntouched);
        Bytes info = Header(1, c.height, 8, BI_RGB, 0, 4) + A + B + C + D;
        Bytes bits;
        // Line i of the buffer is index i and three bytes of padding. With height 4, start 1 and 2
        // lines, scan 1 is row 2 and takes A, and scan 2 is row 1 and takes B, which gives U, B,
        // A, U.
        for (int i = 0; i < c.transferred; ++i) bits.insert(bits.end(), {(unsigned char)i, 0, 0, 0});
        bits.reserve(1);  // a real pointer even when no line is given
        EXPECT_EQ(Transfer(canvas, info, bits, c.start, c.lines), c.transferred)
            << c.height << " from " << c.start << " for " << c.lines;
        EXPECT_EQ(Pixels(canvas), c.rows) << c.height << " from " << c.start << " for " << c.lines;
    }
}

// Pixels as the palette indexes that made them ('.' untouched), top line first.
std::string Indexes(const Canvas& canvas, const std::vector<std::uint32_t>& palette) {
    std::string out;
    const plat::Surface& s = canvas.surface();
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            std::uint32_t p = s.row(y)[x];
            // A colour that is neither untouched nor in the palette shows as '?', so a wrong pixel
            // cannot pass for an index.
            char c = '?';
            if (p == kUntouched) c = '.';
            for (std::size_t i = 0; i < palette.size(); ++i)
                if (palette[i] == p) c = "0123456789ABCDEF"[i];
            out += c;
        }
        out += '\n';
    }
    return out;
}

TEST_F(DibTest, RunLengthStreamsDecodeAndStopWhereTheyBreak) {
    std::vector<std::uint32_t> palette;
    // The added 1 keeps entry 0 at 0x000001, apart from plain black. A pixel wrongly written as
    // black therefore shows as '?' and not as '0'.
    for (std::uint32_t i = 0; i < 16; ++i) palette.push_back(0x101010 * i + 0x000001);
    const struct {
        const char* name;
        DWORD compression;
        Bytes stream;
        int transferred;
        std::string picture;
    } cases[] = {
        {"runs and line ends", BI_RLE8, {3, 1, 0, 0, 2, 2, 0, 0, 4, 3, 0, 1}, 3, Rows({"3333", "22..", "111."})},
        {"pixels as they are, padded", BI_RLE8, {0, 3, 1, 2, 3, 0, 1, 4, 0, 1}, 3, Rows({"....", "....", "1234"})},
        {"a jump right and up", BI_RLE8, {0, 2, 1, 1, 1, 5, 0, 1}, 3, Rows({"....", ".5..", "...."})},
        {"a run past the line end is cut", BI_RLE8, {6, 7, 0, 0, 1, 8, 0, 1}, 3, Rows({"....", "8...", "7777"})},
        {"no end of bitmap", BI_RLE8, {2, 1}, 1, Rows({"....", "....", "11.."})},
        {"a line end then nothing", BI_RLE8, {2, 1, 0, 0}, 1, Rows({"....", "....", "11.."})},
        {"pixels reaching past the stream", BI_RLE8, {1, 6, 0, 10, 1, 2}, 1, Rows({"....", "....", "6..."})},
        {"a jump cut short", BI_RLE8, {0, 0, 0, 2, 1}, 1, Rows({"....", "....", "...."})},
        {"a jump past the top", BI_RLE8, {1, 9, 0, 2, 0, 9, 1, 9}, 3, Rows({"....", "....", "9..."})},
        {"nibble runs alternate", BI_RLE4, {4, 0x12, 0, 0, 3, 0xAB, 0, 1}, 3, Rows({"....", "ABA.", "1212"})},
        {"nibbles as they are", BI_RLE4, {0, 3, 0x34, 0x50, 0, 1}, 3, Rows({"....", "....", "345."})},
    };
    // A pair is a count and a value; after a zero, 0 ends the line, 1 ends the bitmap, 2 jumps,
    // and 3 or more counts literal pixels, padded to an even number of bytes. The first stream
    // writes 111 at the bottom, then 22, then 3333. With an end marker all three lines are
    // reported, even those without pixels.
    for (const auto& c : cases) {
        Canvas canvas(4, 3);
        canvas.fill(kUntouched);
        // The image size is the exact length of the stream, so a decoder that trusts a count
        // inside a broken stream would read past the buffer.
        Bytes info = Header(4, 3, c.compression == BI_RLE8 ? 8 : 4, c.compression, DWORD(c.stream.size()), 16);
        for (std::uint32_t p : palette) info = info + p;
        EXPECT_EQ(Transfer(canvas, info, c.stream, 0, 3), c.transferred) << c.name;
        EXPECT_EQ(Indexes(canvas, palette), c.picture) << c.name;
    }
}

TEST_F(DibTest, RunLengthStreamsHonourTheLineRange) {
    std::vector<std::uint32_t> palette = {A, B, C, D};
    Bytes info = Header(2, 3, 8, BI_RLE8, 12, 4) + A + B + C + D;
    Bytes stream = {2, 1, 0, 0, 2, 2, 0, 0, 2, 3, 0, 1};
    Canvas canvas(2, 3);
    canvas.fill(kUntouched);
    EXPECT_EQ(Transfer(canvas, info, stream, 1, 1), 1);
    EXPECT_EQ(Indexes(canvas, palette), Rows({"..", "22", ".."}));
}

// Whatever is wrong, the answer is 0 and the bitmap keeps its pixels.
TEST_F(DibTest, UnsupportedFormatsAreRefusedAndChangeNothing) {
    // Starts from a valid 2 x 2 record at 8 bits and overwrites a few header bytes, so one field
    // is wrong at a time. The offsets are 0 for the header size, 4 for width, 8 for height, 14 for
    // depth and 16 for compression. Values are little-endian: 0x01, 0x40 is 16385.
    auto patched = [](std::size_t at, std::initializer_list<unsigned char> bytes) {
        Bytes info = Header(2, 2, 8, BI_RGB, 0, 2) + A + B;
        std::copy(bytes.begin(), bytes.end(), info.begin() + std::ptrdiff_t(at));
        return info;
    };
    const struct {
        const char* name;
        Bytes info;
    } cases[] = {
        {"0 bits per pixel", patched(14, {0, 0})},
        {"2 bits per pixel", patched(14, {2, 0})},
        {"64 bits per pixel", patched(14, {64, 0})},
        {"JPEG", patched(16, {4})},
        {"PNG", patched(16, {5})},
        {"alpha bit fields", patched(16, {6})},
        {"bit fields at 8 bits", patched(16, {BI_BITFIELDS})},
        {"RLE4 at 8 bits", patched(16, {BI_RLE4})},
        {"RLE8 without its size", patched(16, {BI_RLE8})},
        {"RLE8 top-down", Header(2, -2, 8, BI_RLE8, 2, 2) + A + B},
        {"width 0", patched(4, {0, 0, 0, 0})},
        {"negative width", patched(4, {0xFE, 0xFF, 0xFF, 0xFF})},
        {"width 16385", patched(4, {0x01, 0x40, 0, 0})},
        {"height 0", patched(8, {0, 0, 0, 0})},
        {"height -16385", patched(8, {0xFF, 0xBF, 0xFF, 0xFF})},
        {"lowest height", patched(8, {0, 0, 0, 0x80})},
        {"header of 8 bytes", patched(0, {8})},
        {"header of 13 bytes", patched(0, {13})},
        {"header of 2 gigabytes", patched(0, {0, 0, 0, 0x80})},
    };
    // Two lines of four bytes, all of them index 1. A record accepted by mistake would paint B
    // over the untouched pixels.
    Bytes bits(8, 1);
    for (const auto& c : cases) {
        Canvas canvas(2, 2);
        canvas.fill(kUntouched);
        EXPECT_EQ(Transfer(canvas, c.info, bits, 0, 2), 0) << c.name;
        EXPECT_EQ(Pixels(canvas), std::vector<std::uint32_t>(4, kUntouched)) << c.name;
    }

    Canvas canvas(2, 2);
    // From here the record is good and one argument at a time is wrong: the colour usage, the
    // bits, the record, the bitmap handle.
    Bytes good = Header(2, 2, 8, BI_RGB, 0, 2) + A + B;
    EXPECT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, bits.data(), InfoOf(good), 1), 0) << "palette indexes";
    EXPECT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, nullptr, InfoOf(good), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, bits.data(), nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(canvas.dc(), HBITMAP(0xFFF0), 0, 2, bits.data(), InfoOf(good), DIB_RGB_COLORS), 0);
    HDC bare = CreateCompatibleDC({});
    HBITMAP spare = CreateCompatibleBitmap(bare, 1, 1);
    // Selecting a bitmap returns the one selected before, which is how the test gets a handle to
    // the stock bitmap. Selecting it back releases the spare, so that it can be deleted below.
    HBITMAP stock = SelectObject(bare, spare);
    SelectObject(bare, stock);
    EXPECT_EQ(SetDIBits(bare, stock, 0, 2, bits.data(), InfoOf(good), DIB_RGB_COLORS), 0) << "the stock bitmap";
    DeleteObject(spare);
    DeleteDC(bare);
}

TEST_F(DibTest, TheColourTableIsReadOnlyAsFarAsItGoes) {
    // Two colours at 8 bits: indexes beyond them are black.
    Canvas canvas(4, 1);
    // The table ends right after B, so looking up index 2 or 255 in the record itself would read
    // past the buffer.
    Bytes two = Header(4, 1, 8, BI_RGB, 0, 2) + A + B;
    EXPECT_EQ(Transfer(canvas, two, {0, 1, 2, 255}, 0, 1), 1);
    EXPECT_EQ(Pixels(canvas), (std::vector<std::uint32_t>{A, B, 0, 0}));

    // More colours claimed than 8 bits can index: only 256 are read.
    Bytes many = Header(4, 1, 8, BI_RGB, 0, 300);
    // Entry i is the grey i, i, i. The header claims 300 colours but the buffer ends after 256, so
    // reading a 257th shows under the sanitizer.
    for (DWORD i = 0; i < 256; ++i) many = many + i * 0x010101;
    EXPECT_EQ(Transfer(canvas, many, {0, 1, 2, 255}, 0, 1), 1);
    EXPECT_EQ(Pixels(canvas), (std::vector<std::uint32_t>{0, 0x010101, 0x020202, 0xFFFFFF}));

    // No count at 1 bit: two entries; at 24 bits: none at all.
    Bytes mono = Header(4, 1, 1) + A + B;
    // 0x50 is 0101 0000 in binary, and its first four bits select A, B, A, B.
    EXPECT_EQ(Transfer(canvas, mono, {0x50, 0, 0, 0}, 0, 1), 1);
    EXPECT_EQ(Pixels(canvas), (std::vector<std::uint32_t>{A, B, A, B}));
    // The header claims five colours but none follow it. At 24 bits the pixels hold their own
    // colours, so the transfer has no need to read a table.
    EXPECT_EQ(Transfer(canvas, Header(4, 1, 24, BI_RGB, 0, 5), Bytes(12, 0xFF), 0, 1), 1);
    EXPECT_EQ(Pixels(canvas), std::vector<std::uint32_t>(4, 0xFFFFFF));
}

TEST_F(DibTest, ATransferMarksTheLinesItWrote) {
    Canvas canvas(3, 4);
    // Clears the marks left so far, so that the rectangle below comes from the transfer alone.
    canvas.surface().takeDirty();
    // Of four bottom-up lines, scans 1 and 2 are rows 2 and 1. The marked rectangle therefore runs
    // from row 1 up to, but not including, row 3.
    EXPECT_EQ(Transfer(canvas, Header(3, 4, 8, BI_RGB, 0, 1) + A, Bytes(8, 0), 1, 2), 2);
    const plat::PixelRect dirty = canvas.surface().dirty();
    EXPECT_TRUE(dirty.left == 0 && dirty.top == 1 && dirty.right == 3 && dirty.bottom == 3)
        << dirty.left << "," << dirty.top << "," << dirty.right << "," << dirty.bottom;
}

TEST_F(DibTest, AnImageLargerThanTheBitmapFillsItFromTheTopLeft) {
    Canvas canvas(2, 1);
    Bytes info = Header(3, 2, 8, BI_RGB, 0, 4) + A + B + C + D;
    // The second line in the buffer, 1, 2, 3, is the top of the picture. Its first two pixels, B
    // and C, fit; its third and the whole lower line fall outside. Both lines still count in the
    // result.
    EXPECT_EQ(Transfer(canvas, info, {0, 0, 0, 0, 1, 2, 3, 0}, 0, 2), 2);
    EXPECT_EQ(Pixels(canvas), (std::vector<std::uint32_t>{B, C}));
}

// The reference: one pixel of an uncompressed image, read the plain way.
std::uint32_t PlainPixel(const unsigned char* line, int bitCount, const std::vector<std::uint32_t>& table, int x) {
    switch (bitCount) {
        case 1:
        case 4:
        case 8: {
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits x = 0 is shifted
            // down by 4 and x = 1 by 0, so the high nibble comes first.
            const int bit = x * bitCount;
            const int index = (line[bit / 8] >> (8 - bitCount - bit % 8)) & ((1 << bitCount) - 1);
            return table[std::size_t(index)];
        }
        case 16: {
            const unsigned v = line[2 * x] | (line[2 * x + 1] << 8);
            // Repeats the top three bits below the five, so that 0 stays 0 and 31 becomes 248 + 7
            // = 255.
            auto wide = [](unsigned five) { return (five << 3) | (five >> 2); };
            return (wide((v >> 10) & 31) << 16) | (wide((v >> 5) & 31) << 8) | wide(v & 31);
        }
        default: {
            // Bytes are stored blue, green, red. At 32 bits the fourth byte is skipped and does
            // not reach the result.
            const unsigned char* p = line + x * (bitCount / 8);
            return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
    }
}

// Each depth at widths around the vector sizes, bottom-up and top-down, into
// fresh bitmaps narrower, as wide and wider than the image, whole and in
// part: every pixel the plain decode gives, black where nothing was written.
TEST_F(DibTest, EveryWidthDecodesAsThePlainReadingDoes) {
    std::vector<std::uint32_t> table(256);
    // Scatters the entries over the colour range, so a wrong index is likely to show. Setting the
    // lowest bit of each channel keeps an entry from being black, which here means not written.
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = (std::uint32_t(i * 0x9E3779B1u) & 0xFFFFFF) | 0x010101;
    const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 65};
    struct Range {
        int start, lines;
    };
    const Range ranges[] = {{0, 3}, {1, 2}, {0, 2}};
    for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        for (int width : widths) {
            for (bool topDown : {false, true}) {
                constexpr int height = 3;
                // Lines are padded to whole groups of 32 bits: 33 pixels at 1 bit take 8 bytes,
                // and 3 pixels at 24 bits take 12.
                const std::size_t stride = std::size_t(width * bitCount + 31) / 32 * 4;
                Bytes bits(stride * height);
                // Since 37 is odd, any 256 bytes in a row are all different, and the width shifts
                // the pattern from one image to the next.
                for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = (unsigned char)(i * 37 + width * 11 + 5);
                const int colours = bitCount <= 8 ? 1 << bitCount : 0;
                Bytes info = Header(width, topDown ? -height : height, bitCount, BI_RGB, 0, DWORD(colours));
                for (int i = 0; i < colours; ++i) info = info + table[std::size_t(i)];
                // One narrower, equal and two wider; the maximum keeps a bitmap for a one-pixel
                // image from having width 0.
                for (int bitmapWidth : {std::max(width - 1, 1), width, width + 2}) {
                    for (int bitmapHeight : {height - 1, height, height + 1}) {
                        for (Range r : ranges) {
                            Canvas canvas(bitmapWidth, bitmapHeight);
                            const Bytes part(bits.begin() + std::ptrdiff_t(stride) * r.start,
                                             bits.begin() + std::ptrdiff_t(stride) * (r.start + r.lines));
                            // The result counts the lines asked for, even when a shorter bitmap
                            // has no row for some of them.
                            ASSERT_EQ(Transfer(canvas, info, part, UINT(r.start), UINT(r.lines)), r.lines);
                            std::vector<std::uint32_t> want(std::size_t(bitmapWidth) * bitmapHeight, 0);
                            for (int scan = r.start; scan < r.start + r.lines; ++scan) {
                                // The row follows from the image's height, not the bitmap's.
                                // Bottom-up scan 0 is row 2, which a bitmap of two rows does not
                                // have, so the loop below skips it.
                                const int y = topDown ? scan : height - 1 - scan;
                                for (int x = 0; x < std::min(width, bitmapWidth) && y < bitmapHeight; ++x)
                                    want[std::size_t(y) * bitmapWidth + x] =
                                        PlainPixel(bits.data() + stride * scan, bitCount, table, x);
                            }
                            ASSERT_EQ(Pixels(canvas), want)
                                << bitCount << " bits, " << width << " wide" << (topDown ? ", top-down" : "")
                                << ", into " << bitmapWidth << " x " << bitmapHeight << ", lines " << r.start << " + "
                                << r.lines;
                        }
                    }
                }
            }
        }
    }
}

// A bitmap written whole by the transfer still knows what it was filled
// with before: clearing it clears every pixel.
TEST_F(DibTest, AWholeTransferIsClearedByTheNextFill) {
    Canvas canvas(5, 2);
    // Five pixels at 24 bits take 15 bytes, padded to 16, so two lines need the 32 bytes given
    // here.
    EXPECT_EQ(Transfer(canvas, Header(5, 2, 24), Bytes(32, 0x7F), 0, 2), 2);
    EXPECT_EQ(canvas.at(4, 1), 0x7F7F7Fu);
    const RECT all{0, 0, 5, 2};
    // A new canvas is black already, and black is the colour filled here. A fill that still took
    // the surface for black and skipped its work would leave 0x7F7F7F behind.
    FillRect(canvas.dc(), &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(Pixels(canvas), std::vector<std::uint32_t>(10, 0));
}

}  // namespace
