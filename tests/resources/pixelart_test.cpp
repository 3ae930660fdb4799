// The pixel-art compiler: reading the text format, writing bitmaps and icons,
// and telling the artist where a source is wrong.
#include <gtest/gtest.h>

#include <string>

#include "tests/resources/file_readers.h"
#include "tests/resources/temp_folder.h"
#include "tests/support/case_name.h"
#include "tools/pixelart/dib.h"
#include "tools/pixelart/pixel_art.h"

namespace art_test {
namespace {

// Three pixels wide, so that each 4-bit row needs padding; a recoloured
// sprite from an included palette over a see-through ground.
constexpr const char* kPalette =
    "# keys\n"
    "key . black\n"
    "key R red\n"
    "key b dark-blue\n"
    "key W white\n";
// Recolouring turns "Rb" into white and dark blue at the top left, and the corner sprite puts
// white at (2, 1). The other three pixels are covered by no sprite and stay see-through. The two
// rows differ, so a picture written upside down cannot pass.
constexpr const char* kSmall =
    "include keys.txt\n"
    "transparent _\n"
    "size 3 2\n"
    "\n"
    "sprite dot\n"
    "Rb\n"
    "end\n"
    "sprite corner\n"
    "W\n"
    "end\n"
    "place dot 0 0 R=W\n"
    "place corner 2 1\n";

TEST(PixelArt, PlacesRecolouredSpritesOverTheGround) {
    TempFolder folder;
    folder.Write("keys.txt", kPalette);
    const pixelart::Picture picture = pixelart::ReadPixelArt(folder.Write("small.txt", kSmall));
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    // See-through pixels carry index 0, black, which is also what an icon needs beneath its mask.
    const pixelart::Pixel clear{0, true};
    // Row by row from the top, so (2, 1) is entry 1 * 3 + 2 = 5.
    const std::vector<pixelart::Pixel> expected{{15, false}, {4, false}, clear, clear, clear, {15, false}};
    EXPECT_EQ(picture.pixels, expected);
}

TEST(PixelArt, WritesBottomUpPaddedBitmapsAndMaskedIcons) {
    TempFolder folder;
    folder.Write("keys.txt", kPalette);
    const pixelart::Picture picture = pixelart::ReadPixelArt(folder.Write("small.txt", kSmall));

    // Three 4-bit pixels take 2 bytes, padded to 4 in the file. The reader gives rows from the
    // top, so a file written in the wrong row order would decode as 0, 0, 15, 15, 4, 0.
    const auto bitmap = DecodeBitmapFile(pixelart::EncodeBitmap(picture));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->coloursUsed, 16u);
    EXPECT_EQ(bitmap->colourTable[4], 0x000080u);
    // A bitmap has no mask, so the see-through pixels come out as plain black.
    EXPECT_EQ(bitmap->indices, (std::vector<std::uint8_t>{15, 4, 0, 0, 0, 15}));

    const auto icon = DecodeIconFile(pixelart::EncodeIcon(picture));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->indices, (std::vector<std::uint8_t>{15, 4, 0, 0, 0, 15}));
    EXPECT_EQ(icon->mask, (std::vector<bool>{false, false, true, true, true, false}));
}

TEST(PixelArt, RefusesAnIconOverTheDirectorysSizeLimit) {
    // The icon directory keeps width and height in one byte each, and 256 does not fit as itself.
    // The height of 1 and the full 256 pixels leave the width as the only reason to refuse.
    pixelart::Picture wide{256, 1, std::vector<pixelart::Pixel>(256)};
    EXPECT_THROW(pixelart::EncodeIcon(wide), pixelart::ArtError);
}

// What reading the file says is wrong with it; empty when nothing is.
std::string ArtErrorOf(const std::filesystem::path& file) {
    // Just ArtError is turned into text; another exception type escapes and fails the test.
    try {
        pixelart::ReadPixelArt(file);
    } catch (const pixelart::ArtError& e) {
        return e.what();
    }
    return "";
}

// `where` is relative to the test's folder, whose full path is known only at run time.
struct BadArt {
    const char* what;
    const char* text;
    const char* where;    // the file:line the message starts with
    const char* message;  // a part of what it says
};

void PrintTo(const BadArt& c, std::ostream* out) { *out << c.what; }

class PixelArtError : public testing::TestWithParam<BadArt> {};

TEST_P(PixelArtError, NamesTheFileAndLine) {
    TempFolder folder;
    folder.Write("keys.txt", kPalette);
    folder.Write("broken.txt", "key . black\nsprite s\n..\n.\nend\n");
    const auto file = folder.Write("art.txt", GetParam().text);
    const std::string message = ArtErrorOf(file);
    const std::string where = (file.parent_path() / GetParam().where).string() + ":";
    // Searching back from position 0 can match only there, so this is a starts-with test. An empty
    // message, from art wrongly accepted, fails it too.
    EXPECT_EQ(message.rfind(where, 0), 0u) << GetParam().what << ": " << message;
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << GetParam().what << ": " << message;
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, PixelArtError,
    testing::Values(
        BadArt{"ragged row", "include keys.txt\nsize 4 4\nsprite s\nRRR\nRR\nend\n", "art.txt:5", "ragged row"},
        BadArt{"ragged row in an include", "include broken.txt\n", "broken.txt:4", "ragged row"},
        BadArt{"unknown character", "include keys.txt\nsprite s\nR.x\nend\n", "art.txt:3", "'x' in column 3"},
        BadArt{"unknown colour", "key q purple\n", "art.txt:1", "unknown colour"},
        BadArt{"key with two meanings", "key q red\nkey q blue\n", "art.txt:2", "two meanings"},
        BadArt{"sprite out of the picture", "include keys.txt\nsize 2 2\nsprite s\nRRR\nend\nplace s 0 0\n",
               "art.txt:6", "does not fit"},
        BadArt{"unknown sprite", "size 2 2\nplace ghost 0 0\n", "art.txt:2", "unknown sprite"},
        BadArt{"place before size", "include keys.txt\nsprite s\nR\nend\nplace s 0 0\n", "art.txt:5", "before size"},
        BadArt{"bad recolouring", "include keys.txt\nsize 1 1\nsprite s\nR\nend\nplace s 0 0 R=z\n", "art.txt:6",
               "recolouring"},
        BadArt{"not a number", "size 4 four\n", "art.txt:1", "not a number"},
        BadArt{"size given twice", "size 4 4\nsize 4 4\n", "art.txt:2", "twice"},
        BadArt{"sprite without end", "include keys.txt\nsprite s\nR\n", "art.txt:3", "no \"end\""},
        BadArt{"missing include", "\ninclude nowhere.txt\n", "art.txt:2", "cannot include"},
        BadArt{"include of itself", "include art.txt\n", "art.txt:1", "too deep"},
        BadArt{"unknown statement", "colour R red\n", "art.txt:1", "unknown statement"}),
    [](const auto& info) { return test_support::CaseName(info.param.what); });

TEST(PixelArt, ReportsAFileWithoutASize) {
    TempFolder folder;
    const auto file = folder.Write("art.txt", "key . black\n");
    // A missing statement belongs to no line, so the message has the path alone, and here it is
    // compared whole.
    EXPECT_EQ(ArtErrorOf(file), file.string() + ": no size given");
}

}  // namespace
}  // namespace art_test
