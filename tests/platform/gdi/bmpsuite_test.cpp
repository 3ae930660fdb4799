// SetDIBits over the public BMP suite: every good file decodes exactly as
// ImageMagick decodes it; every questionable and bad one is transferred
// safely or refused, never read beyond its buffers.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "gdi_fixture.h"

namespace {

// The trailing slash lets a folder name or a path such as "g/name.bmp" be appended as it stands.
const std::string kSuite = std::string(SORANE_SHARED_DIR) + "/bmpsuite/";

// The suite's three folders: good, questionable and bad files.
TEST(Bmpsuite, HasFilesOfEveryKind) {
    // A machine without the suite skips here instead of failing, and the parameterized tests below
    // then have no cases.
    if (!std::filesystem::is_directory(kSuite)) GTEST_SKIP() << "no BMP suite at " << kSuite;
    for (const char* folder : {"g", "q", "b"}) {
        std::error_code error;
        // With an error code a missing folder gives an empty range instead of an exception, so the
        // two expectations below report it by name.
        const auto entries = std::filesystem::directory_iterator(kSuite + folder, error);
        EXPECT_FALSE(error) << kSuite << folder << ": " << error.message();
        EXPECT_TRUE(std::any_of(begin(entries), end(entries),
                                [](const auto& entry) { return entry.path().extension() == ".bmp"; }))
            << "no .bmp files in " << kSuite << folder;
    }
}

// Gives paths relative to kSuite, such as "g/name.bmp". A folder that cannot be opened gives an
// empty list. Directory order is unspecified, so the names are sorted to keep the order of the
// tests stable.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kSuite + folder, error))
        if (entry.path().extension() == ".bmp") names.push_back(folder + "/" + entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name. The last four
// characters, ".bmp", are cut and the rest is replaced: "g/a-b.bmp" becomes "g_a_b". Two files
// that differ only in punctuation would clash.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.size() - 4);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class GoodBmp : public GdiTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(GoodBmp, MatchesImageMagick) {
    const std::string path = kSuite + GetParam();
    auto bmp = ReadBmpFile(path);
    ASSERT_TRUE(bmp);
    const std::vector<unsigned char> expected = DecodeWithImageMagick(path);
    // A decoder that fails returns an empty vector, so the test must stop here, before the loop
    // below indexes three bytes per pixel.
    ASSERT_EQ(expected.size(), std::size_t(bmp->width * bmp->height * 3))
        << SORANE_IMAGEMAGICK << " could not decode " << path;

    Canvas canvas(int(bmp->width), int(bmp->height));
    EXPECT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 0, UINT(bmp->height), bmp->bits.data(), bmp->bitmapInfo(),
                        DIB_RGB_COLORS),
              bmp->height);
    // Wrong pixels are counted but only the first is described, so a badly decoded picture gives
    // one message and not thousands.
    int wrong = 0;
    std::string first;
    for (int y = 0; y < bmp->height; ++y)
        for (int x = 0; x < bmp->width; ++x) {
            const unsigned char* rgb = &expected[(std::size_t(y) * bmp->width + x) * 3];
            // Red, green and blue bytes are packed as 0x00RRGGBB, the form in which the canvas
            // holds its pixels.
            std::uint32_t want = (std::uint32_t(rgb[0]) << 16) | (rgb[1] << 8) | rgb[2];
            if (canvas.at(x, y) == want) continue;
            if (wrong++ == 0) {
                char text[64];
                std::snprintf(text, sizeof text, "(%d, %d): %06X instead of %06X", x, y, canvas.at(x, y), want);
                first = text;
            }
        }
    EXPECT_EQ(wrong, 0) << "first wrong pixel " << first;
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, GoodBmp, ::testing::ValuesIn(FilesIn("g")), TestName);
// Without the suite there are no cases; HasFilesOfEveryKind says so.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoodBmp);

class DoubtfulBmp : public GdiTest, public ::testing::WithParamInterface<std::string> {};

// Whatever the file claims, the transfer reports no more lines than it has,
// and a refusal leaves the bitmap as it was.
TEST_P(DoubtfulBmp, IsTransferredSafelyOrRefused) {
    auto bmp = ReadBmpFile(kSuite + GetParam());
    ASSERT_TRUE(bmp);
    // A side from 1 to 16384 is taken as the file claims it. Anything else, such as 0 or 16385,
    // becomes 8, so that there is still a real bitmap to transfer into.
    auto side = [](long v) { return v >= 1 && v <= 16384 ? int(v) : 8; };
    Canvas canvas(side(bmp->width), side(bmp->height));
    constexpr std::uint32_t kUntouched = 0x123456;
    canvas.fill(kUntouched);
    int lines = SetDIBits(canvas.dc(), canvas.bitmap(), 0, UINT(std::min(bmp->height, 0xFFFFL)), bmp->bits.data(),
                          bmp->bitmapInfo(), DIB_RGB_COLORS);
    EXPECT_GE(lines, 0);
    EXPECT_LE(lines, bmp->height);
    // A return of 0 counts as a refusal. A single changed pixel then means that the transfer wrote
    // before it had finished checking the file.
    if (lines == 0) {
        const plat::Surface& s = canvas.surface();
        EXPECT_TRUE(std::all_of(s.data(), s.data() + std::size_t(s.width()) * s.height(),
                                [](std::uint32_t p) { return p == kUntouched; }));
    }
}

std::vector<std::string> DoubtfulFiles() {
    std::vector<std::string> files = FilesIn("q"), bad = FilesIn("b");
    files.insert(files.end(), bad.begin(), bad.end());
    return files;
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, DoubtfulBmp, ::testing::ValuesIn(DoubtfulFiles()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DoubtfulBmp);

}  // namespace
