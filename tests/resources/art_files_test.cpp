// The pictures, icon and sounds that the build makes for the module, checked
// as the scenes and the resource loader will meet them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "tests/resources/file_readers.h"
#include "tests/support/case_name.h"

namespace art_test {
namespace {

// Decodes the built bitmaps, icon and waves with the readers of file_readers.h and checks size,
// palette, shape, colour and loudness against fixed limits. Bitmaps come through LoadBitmap, which
// records a failure and hands on an empty Dib, while the icon and wave tests assert on the
// decoder's optional themselves. Sheets of sixteen creatures are cut up by Cell, whose pixel lists
// feed the border, movement and colour checks. The tests share no state and may run in any order,
// but the art must have been built first.
const std::filesystem::path kArtDir = std::filesystem::path(SORANE_BINARY_DIR) / "resources" / "art";

// Indices into kVgaColours, not colour values: 5 is 0x800080, 9 is 0xFF0000 and 13 is 0xFF00FF.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kDarkMagenta = 5;
constexpr std::uint8_t kRed = 9;
constexpr std::uint8_t kMagenta = 13;
constexpr int kCell = 16;

// The classic VGA colours, in palette order.
constexpr std::array<std::uint32_t, 16> kVgaColours{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The failure is non-fatal, since gtest's fatal assertions need a void function. The caller goes
// on with a Dib of width 0 and no pixels, and At checks no bounds, so test the size before reading
// pixels by position.
Dib LoadBitmap(const std::string& name) {
    const auto dib = DecodeBitmapFile(ReadBytes(kArtDir / name));
    if (!dib) ADD_FAILURE() << name << " is not a well-formed 4-bit bitmap file";
    return dib.value_or(Dib{});
}

struct PictureCase {
    const char* file;
    int width;
    int height;
};

// gtest finds this by the argument's namespace and prints the file name for a failing case instead
// of the struct's raw bytes.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.file; }

class PictureFile : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureFile, IsA16ColourPictureOfItsSize) {
    const Dib dib = LoadBitmap(GetParam().file);
    EXPECT_EQ(dib.width, GetParam().width);
    EXPECT_EQ(dib.height, GetParam().height);
    EXPECT_EQ(dib.bitCount, 4);
    EXPECT_EQ(dib.coloursUsed, 16u);
    // With both end iterators given, std::equal also compares lengths, so a table that is too
    // short or too long fails.
    EXPECT_TRUE(std::equal(kVgaColours.begin(), kVgaColours.end(), dib.colourTable.begin(), dib.colourTable.end()));
}

INSTANTIATE_TEST_SUITE_P(Art, PictureFile,
                         testing::Values(PictureCase{"invader_g.bmp", 64, 64}, PictureCase{"invader_h.bmp", 64, 64},
                                         PictureCase{"urchin.bmp", 16, 16}),
                         [](const auto& info) { return test_support::CaseName(info.param.file); });

// Colours of one cell of the formation, row by row.
std::vector<std::uint8_t> Cell(const Dib& formation, int cell) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kCell; ++y) {
        // Cells are numbered along the rows, four to a row: cell 6 is column 2 of row 1 and starts
        // at pixel (32, 16). Pixel (x, y) of the cell lands at index y * kCell + x of the result.
        for (int x = 0; x < kCell; ++x) pixels.push_back(formation.At(cell % 4 * kCell + x, cell / 4 * kCell + y));
    }
    return pixels;
}

// Black is left out as background. The map is ordered and max_element keeps the first maximum, so
// a tie goes to the lower index: 30 pixels each of 9 and 13 give 9. At least one pixel must not be
// black, as the result is dereferenced.
std::uint8_t CommonestColour(const std::vector<std::uint8_t>& pixels) {
    std::map<std::uint8_t, int> counts;
    for (std::uint8_t p : pixels) {
        if (p != kBlack) ++counts[p];
    }
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

class FormationFile : public testing::TestWithParam<const char*> {};

// The scene knocks out whole cells by reading pixels back from the screen,
// so every creature stays inside its cell with a black border around it.
TEST_P(FormationFile, HoldsOneCreatureInsideEachCell) {
    const Dib formation = LoadBitmap(GetParam());
    // Fatal, because Cell reads up to pixel (63, 63) without a bounds check.
    ASSERT_EQ(formation.width, 4 * kCell);
    ASSERT_EQ(formation.height, 4 * kCell);
    for (int cell = 0; cell < 16; ++cell) {
        const auto pixels = Cell(formation, cell);
        const auto filled = std::count_if(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p != kBlack; });
        EXPECT_GE(filled, 40) << "cell " << cell << " holds too little to see";
        for (int i = 0; i < kCell; ++i) {
            // Step i checks one pixel on each of the four sides, so the corners are looked at
            // twice.
            const auto border = {std::pair{i, 0}, std::pair{i, kCell - 1}, std::pair{0, i}, std::pair{kCell - 1, i}};
            for (const auto& [x, y] : border) {
                EXPECT_EQ(pixels[static_cast<std::size_t>(y * kCell + x)], kBlack)
                    << "cell " << cell << " border at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Art, FormationFile, testing::Values("invader_g.bmp", "invader_h.bmp"),
                         [](const auto& info) { return test_support::CaseName(info.param); });

TEST(FormationPoses, ShowTheSameCreaturesVisiblyMoved) {
    const Dib first = LoadBitmap("invader_g.bmp");
    const Dib second = LoadBitmap("invader_h.bmp");
    ASSERT_EQ(first.indices.size(), second.indices.size());
    for (int cell = 0; cell < 16; ++cell) {
        const auto a = Cell(first, cell);
        const auto b = Cell(second, cell);
        int changed = 0;
        // Each differing pixel adds 1; at least 8 of a cell's 256 must change for the movement to
        // count as visible.
        for (std::size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
        EXPECT_GE(changed, 8) << "cell " << cell << " barely moves between the poses";
        EXPECT_EQ(CommonestColour(a), CommonestColour(b)) << "cell " << cell << " changes colour between the poses";
    }
}

TEST(UrchinFile, IsMostlyMagenta) {
    const Dib urchin = LoadBitmap("urchin.bmp");
    int magenta = 0;
    int filled = 0;
    for (std::uint8_t p : urchin.indices) {
        filled += p != kBlack;
        magenta += p == kMagenta || p == kDarkMagenta;
    }
    EXPECT_GE(filled, 16 * 16 / 4);
    // The share in whole numbers: more than nine tenths of the coloured pixels. With 100 filled,
    // 91 magenta ones pass (910 > 900) and 90 do not. Both shades count here, while the next check
    // wants the bright one alone to make up over half.
    EXPECT_GT(magenta * 10, filled * 9) << "of " << filled << " coloured pixels only " << magenta << " are magenta";
    EXPECT_GT(std::count(urchin.indices.begin(), urchin.indices.end(), kMagenta), filled / 2);
}

TEST(IconFile, IsA32By32CrabOnASeeThroughGround) {
    const auto icon = DecodeIconFile(ReadBytes(kArtDir / "crab.ico"));
    ASSERT_TRUE(icon) << "crab.ico is not a well-formed one-image 4-bit icon";
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    EXPECT_TRUE(std::equal(kVgaColours.begin(), kVgaColours.end(), icon->colourTable.begin(), icon->colourTable.end()));
    int opaque = 0;
    int red = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Windows ANDs the screen with the mask and then XORs the colour in, so any colour but
            // black here would tint or invert the background.
            if (icon->MaskAt(x, y)) {
                // The screen shows through only where the colour adds nothing.
                EXPECT_EQ(icon->At(x, y), kBlack) << "see-through pixel " << x << "," << y;
            } else {
                ++opaque;
                red += icon->At(x, y) == kRed;
            }
        }
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}}) {
        EXPECT_TRUE(icon->MaskAt(x, y)) << "corner " << x << "," << y;
    }
    // Of 1024 pixels, 342 to 920 may be opaque: enough to see, yet with some ground left around
    // the figure.
    EXPECT_GT(opaque, 32 * 32 / 3);
    EXPECT_LT(opaque, 32 * 32 * 9 / 10);
    EXPECT_GT(red, opaque / 3);
}

struct SoundCase {
    const char* file;
    double shortest;  // seconds
    double longest;
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.file; }

class SoundFile : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, IsAShortSoftWave) {
    const auto wave = DecodeWaveFile(ReadBytes(kArtDir / GetParam().file));
    ASSERT_TRUE(wave) << GetParam().file << " is not a well-formed mono PCM wave file";
    EXPECT_EQ(wave->rate, 22050);
    // The cast matters: in whole numbers 4410 / 22050 would be 0 instead of 0.2 seconds.
    const double seconds = static_cast<double>(wave->samples.size()) / wave->rate;
    EXPECT_GE(seconds, GetParam().shortest);
    EXPECT_LE(seconds, GetParam().longest);
    // Keeps the unsigned index from the end below from wrapping, and the first four samples apart
    // from the last four.
    ASSERT_GT(wave->samples.size(), 20u);
    double peak = 0;
    for (double s : wave->samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.2) << "too quiet to hear";
    EXPECT_LT(peak, 0.8) << "too loud, or near clipping";
    // Starting and stopping at silence, the sound cannot click.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_LT(std::abs(wave->samples[i]), 0.02) << "sample " << i;
        EXPECT_LT(std::abs(wave->samples[wave->samples.size() - 1 - i]), 0.02) << "sample " << i << " from the end";
    }
}

INSTANTIATE_TEST_SUITE_P(Art, SoundFile,
                         testing::Values(SoundCase{"sound1.wav", 0.15, 0.25}, SoundCase{"sound2.wav", 0.2, 0.3}),
                         [](const auto& info) { return test_support::CaseName(info.param.file); });

}  // namespace
}  // namespace art_test
