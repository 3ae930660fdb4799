// LoadPictureFile against ImageMagick: PNG and JPEG files read whole, turned
// as their EXIF orientation says, scaled to fit, and broken ones refused.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "library_files.h"
#include "photo_files.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/objects.h"
#include "platform/picture/picture.h"

namespace {

// Gives LoadPictureFile whole, altered and damaged picture files and checks the bitmap it returns,
// or that it refuses them. A test builds a file's bytes with ImageMagick, libpng or libjpeg,
// sometimes patches them with the helpers between the tests, and passes them to Load, which goes
// through a real file on disk. BitmapRgb and Compare then hold the pixels against ImageMagick's
// reading of a file or against fixed values. The tests share the fixture's folder, its DC and the
// object counts taken before each test, so a test must delete its bitmaps before TearDown compares
// those counts.
class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from writing over each other's
        // picture.
        folder_ = std::filesystem::temp_directory_path() / ("sorane-picture-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        // Counted before the DC exists, so TearDown has to delete the DC before it compares, or
        // the DC itself would show up as a leak.
        before_ = plat::LiveObjects();
        dc_ = CreateCompatibleDC(HDC());
    }
    void TearDown() override {
        DeleteDC(dc_);
        EXPECT_EQ(plat::LiveObjects(), before_) << plat::LiveObjects().describe();
        std::filesystem::remove_all(folder_);
    }

    // The bitmap of the bytes as a file, fitted inside the box; 0 if refused.
    HBITMAP Load(const std::vector<unsigned char>& bytes, int boxWidth = 4096, int boxHeight = 4096) {
        const std::string path = (folder_ / "picture").string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before LoadPictureFile opens it. Opening also empties the file, so a short picture
        // keeps no tail of a longer one loaded earlier. The name has no extension to tell PNG from
        // JPEG.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        HBITMAP bitmap = LoadPictureFile(dc_, path.c_str(), boxWidth, boxHeight);
        // Checked before returning, so it holds for refused files as well as for loaded ones.
        EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::File], 0) << "the file is closed";
        return bitmap;
    }

    static BITMAP Info(HBITMAP bitmap) {
        // Zeroed first, so that if GetObject fills in nothing the sides read as 0 and the size
        // checks fail.
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        return info;
    }

    std::filesystem::path folder_;
    plat::ObjectCounts before_;
    HDC dc_{};
};

// The largest difference of any channel, and the mean one.
struct Difference {
    // The defaults are the worst possible result, which is over the limits the tests set.
    int largest = 255;
    double mean = 255;
};

Difference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    // Two empty vectors count as wholly different, not as equal: ImageMagickRgb returns an empty
    // one when it fails, and that must not pass as a match. It also keeps the division below from
    // being by zero.
    if (a.size() != b.size() || a.empty()) return {};
    Difference d{0, 0};
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int delta = std::abs(int(a[i]) - int(b[i]));
        d.largest = std::max(d.largest, delta);
        d.mean += delta;
    }
    // The mean is over channels, not pixels: one pixel with a single channel off by 3 has a mean
    // of 1.
    d.mean /= double(a.size());
    return d;
}

// Every kind of PNG as ImageMagick itself sees it drawn over black.
TEST_F(PictureFileTest, PngsOfEveryKindAreReadAsImageMagickReadsThem) {
    // An odd width leaves rows that end inside a byte at low bit depths: 37 pixels of 1 bit take 5
    // bytes, with 3 bits unused.
    PhotoPixels photo = SmoothPhoto(37, 23);
    // Each third pixel gets an alpha that steps by 21 modulo 256: pixel 3 has 21, pixel 36 has
    // 252, pixel 39 has 17. The 284 pixels changed this way run through all 256 alphas, from
    // wholly transparent to opaque.
    for (std::size_t i = 0; i < photo.argb.size(); ++i)
        if (i % 3 == 0) photo.argb[i] = (photo.argb[i] & 0xFFFFFF) | std::uint32_t(i * 7 % 256) << 24;
    const struct {
        const char* format;
        const char* options;
    } kinds[] = {
        {"PNG24:", ""},
        {"PNG32:", ""},
        {"PNG64:", ""},
        {"PNG24:", "-interlace PNG"},
        {"PNG8:", "-colors 16"},
        {"PNG:", "-colorspace Gray"},
        {"PNG32:", "-colorspace Gray"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(std::string(kind.format) + " " + kind.options);
        const auto file = EncodeWithImageMagick(photo, kind.format, kind.options);
        ASSERT_FALSE(file.empty());
        HBITMAP bitmap = Load(file);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(Info(bitmap).bmWidth, 37);
        EXPECT_EQ(Info(bitmap).bmHeight, 23);
        // The reference is flattened onto black too, so both sides hold plain colours; a
        // difference of 1 leaves room for rounding the blend another way.
        EXPECT_LE(Compare(BitmapRgb(bitmap), ImageMagickRgb(file, "-background black -alpha remove")).largest, 1);
        DeleteObject(bitmap);
    }
}

// Every colour type and bit depth, interlaced or not, with and without
// tRNS, none with a gamma chunk: as ImageMagick reads them, drawn over black.
TEST_F(PictureFileTest, PngsOfEveryKindWithoutAGammaChunkAreReadAsImageMagickReadsThem) {
    PhotoPixels photo = SmoothPhoto(37, 23);
    for (std::size_t i = 0; i < photo.argb.size(); ++i)
        if (i % 3 == 0) photo.argb[i] = (photo.argb[i] & 0xFFFFFF) | std::uint32_t(i * 7 % 256) << 24;
    for (const PngKind& kind : EveryPngKind()) {
        SCOPED_TRACE(kind.describe());
        const auto file = LibpngFile(photo, kind);
        ASSERT_FALSE(file.empty());
        HBITMAP bitmap = Load(file);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(Info(bitmap).bmWidth, 37);
        EXPECT_EQ(Info(bitmap).bmHeight, 23);
        EXPECT_LE(Compare(BitmapRgb(bitmap), ImageMagickRgb(file, "-background black -alpha remove")).largest, 1);
        DeleteObject(bitmap);
    }
}

// A 16-bit PNG without a gamma chunk is sRGB like its 8-bit twin, not linear
// light (which showed a grey of 128 as 186).
TEST_F(PictureFileTest, AnUntagged16BitPngShowsAsIts8BitTwin) {
    const PhotoPixels photo = SmoothPhoto(40, 30);
    for (int colourType : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB}) {
        SCOPED_TRACE(colourType);
        HBITMAP wide = Load(LibpngFile(photo, {colourType, 16}));
        HBITMAP twin = Load(LibpngFile(photo, {colourType, 8}));
        ASSERT_TRUE(wide && twin);
        // Exact, with no tolerance: the low bytes that LibpngFile gives the 16-bit samples must
        // not shift the 8-bit result.
        EXPECT_EQ(BitmapRgb(wide), BitmapRgb(twin));
        DeleteObject(wide);
        DeleteObject(twin);
    }
    // The twins would also agree if both were brightened alike, so one known grey pins the value
    // itself.
    const PhotoPixels grey{1, 1, {0xFF808080}};
    HBITMAP bitmap = Load(LibpngFile(grey, {PNG_COLOR_TYPE_GRAY, 16}));
    EXPECT_EQ(BitmapRgb(bitmap), (std::vector<unsigned char>{128, 128, 128}));
    DeleteObject(bitmap);
}

// Photos of inks, as ImageMagick and Photoshop write them (CMYK or YCCK with
// Adobe's marker, the inks inverted), and Adobe's plain RGB: in their colours.
TEST_F(PictureFileTest, CmykAndAdobeJpegsShowTheirColours) {
    const PhotoPixels photo = SmoothPhoto(48, 32);
    const struct {
        const char* what;
        std::vector<unsigned char> file;
    } files[] = {
        {"ImageMagick's CMYK", EncodeWithImageMagick(photo, "jpg:", "-colorspace CMYK")},
        {"Adobe CMYK", AdobeJpeg(photo, AdobeStore::Cmyk)},
        {"Adobe YCCK", AdobeJpeg(photo, AdobeStore::Ycck)},
        {"Adobe RGB", AdobeJpeg(photo, AdobeStore::Rgb)},
    };
    std::vector<unsigned char> original;
    // Takes red, green and blue from the top down and drops alpha, the order BitmapRgb uses:
    // 0xFFC86432 gives 200, 100, 50.
    for (std::uint32_t p : photo.argb)
        for (int shift : {16, 8, 0}) original.push_back((unsigned char)(p >> shift));
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        ASSERT_FALSE(f.file.empty());
        HBITMAP bitmap = Load(f.file);
        ASSERT_TRUE(bitmap);
        const auto shown = BitmapRgb(bitmap);
        // Agreement with ImageMagick is checked per channel, but the distance from the source
        // photo only on average, since JPEG loss and the change to inks and back can move single
        // values further. The second check catches inverted inks even if both readers had them
        // wrong.
        EXPECT_LE(Compare(shown, ImageMagickRgb(f.file)).largest, 2);
        EXPECT_LE(Compare(shown, original).mean, 3.0) << "the photo's own colours";
        DeleteObject(bitmap);
    }
}

// Each channel becomes c * a / 255: under alpha 0x80, 200 gives 100.4, so 100, and 50 gives 25.1,
// so 25. The first pixel is white with alpha 0 and must still come out black.
TEST_F(PictureFileTest, TransparencyIsDrawnOverBlack) {
    const PhotoPixels photo{4, 1, {0x00FFFFFF, 0xFFC86432, 0x80C86432, 0x40FF0000}};
    HBITMAP bitmap = Load(EncodeWithImageMagick(photo, "PNG32:"));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(BitmapRgb(bitmap), (std::vector<unsigned char>{0, 0, 0, 200, 100, 50, 100, 50, 25, 64, 0, 0}));
    DeleteObject(bitmap);
}

TEST_F(PictureFileTest, JpegsAreReadAsImageMagickReadsThem) {
    // Neither side is a multiple of 8 or 16, so the blocks at the right and bottom edges are only
    // partly picture and their padding must not show.
    const PhotoPixels photo = SmoothPhoto(61, 37);
    for (const char* options :
         {"-quality 90", "-quality 75 -sampling-factor 1x1", "-colorspace Gray", "-interlace JPEG"}) {
        SCOPED_TRACE(options);
        const auto file = EncodeWithImageMagick(photo, "jpg:", options);
        HBITMAP bitmap = Load(file);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(Info(bitmap).bmWidth, 61);
        EXPECT_LE(Compare(BitmapRgb(bitmap), ImageMagickRgb(file)).largest, 2);
        DeleteObject(bitmap);
    }
}

// An APP1 block with IFD0 holding only the orientation, in either byte order.
std::vector<unsigned char> ExifBlock(int orientation, bool bigEndian) {
    // Appends a 16-bit value in the chosen order: 0x0112 becomes 01 12 for MM and 12 01 for II.
    // The 32-bit fields below are written as two such halves, so the halves swap places with the
    // byte order.
    auto u16 = [&](std::vector<unsigned char>& out, int v) {
        out.push_back((unsigned char)(bigEndian ? v >> 8 : v));
        out.push_back((unsigned char)(bigEndian ? v : v >> 8));
    };
    // Offsets inside the block count from the byte order mark that follows these six bytes, so
    // IFD0 at 8 is byte 14 of the body.
    std::vector<unsigned char> body = {'E', 'x', 'i', 'f', 0, 0};
    body.push_back(bigEndian ? 'M' : 'I');
    body.push_back(bigEndian ? 'M' : 'I');
    u16(body, 42);
    u16(body, bigEndian ? 0 : 8);  // IFD0 at 8, as a 32-bit offset in two halves
    u16(body, bigEndian ? 8 : 0);
    u16(body, 1);       // one entry
    u16(body, 0x0112);  // orientation
    u16(body, 3);       // SHORT
    u16(body, bigEndian ? 0 : 1);
    u16(body, bigEndian ? 1 : 0);
    // A SHORT fills the first two bytes of the four-byte value field in both byte orders, so these
    // halves do not swap as those of the count do.
    u16(body, orientation);
    u16(body, 0);
    u16(body, 0);  // no next IFD
    u16(body, 0);
    // The length counts its own two bytes but not the marker: the 32 bytes of body give 34.
    std::vector<unsigned char> block = {0xFF, 0xE1, (unsigned char)((body.size() + 2) >> 8),
                                        (unsigned char)(body.size() + 2)};
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

// The photo with that block after its start, cut to `keep` bytes of its body.
std::vector<unsigned char> WithExif(std::vector<unsigned char> jpeg, int orientation, bool bigEndian,
                                    std::size_t keep = 64) {
    auto block = ExifBlock(orientation, bigEndian);
    // The body has 32 bytes, so the default of 64 cuts nothing. Keeping 24 ends it just before the
    // orientation's value, and keeping 12 ends it halfway through the offset of IFD0.
    if (keep + 4 < block.size()) {
        block.resize(keep + 4);
        // The length is made to match the cut, so the JPEG's blocks still follow on from each
        // other and only the EXIF data inside ends early.
        block[2] = (unsigned char)((keep + 2) >> 8);
        block[3] = (unsigned char)(keep + 2);
    }
    // Two bytes in is just after the start marker, ahead of the JFIF block.
    jpeg.insert(jpeg.begin() + 2, block.begin(), block.end());
    return jpeg;
}

std::vector<unsigned char> Inserted(std::vector<unsigned char> bytes, std::size_t at,
                                    const std::vector<unsigned char>& more) {
    bytes.insert(bytes.begin() + long(at), more.begin(), more.end());
    return bytes;
}

// What the library only warns about, such as stray bytes between blocks that
// some cameras write, leaves the picture whole.
TEST_F(PictureFileTest, JpegsTheLibraryOnlyWarnsAboutAreShown) {
    const auto jpeg = EncodeWithImageMagick(SmoothPhoto(48, 32), "jpg:", "-quality 90");
    ASSERT_GT(jpeg.size(), 20u);
    // Five bytes are compared, the closing zero of the name included.
    ASSERT_TRUE(std::equal(jpeg.begin() + 6, jpeg.begin() + 11, "JFIF")) << "ImageMagick writes a JFIF block first";
    // Two bytes of start marker and two of block marker come before the length, which counts
    // itself; a length of 16 puts the next block at 20.
    const std::size_t afterJfif = 4 + std::size_t(jpeg[4]) * 256 + jpeg[5];
    auto laterRevision = jpeg;
    // Byte 11 follows the name's closing zero and is the major part of the JFIF version.
    laterRevision[11] = 2;
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"stray bytes before a block", Inserted(jpeg, afterJfif, {0x00, 0x12, 0x34})},
        {"stray bytes before the end, more than the decoder reads ahead",
         Inserted(jpeg, jpeg.size() - 2, std::vector<unsigned char>(16))},
        {"an unknown JFIF revision", laterRevision},
    };
    // Taken from the untouched file, so the altered ones have to show the very same picture.
    const auto expected = ImageMagickRgb(jpeg);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HBITMAP bitmap = Load(c.bytes);
        EXPECT_TRUE(bitmap);
        if (!bitmap) continue;
        EXPECT_EQ(Info(bitmap).bmWidth, 48);
        EXPECT_EQ(Info(bitmap).bmHeight, 32);
        EXPECT_LE(Compare(BitmapRgb(bitmap), expected).largest, 2);
        DeleteObject(bitmap);
    }
}

// Each orientation as ImageMagick turns it, the sides swapped for 5 to 8.
TEST_F(PictureFileTest, JpegsAreTurnedAsTheirExifOrientationSays) {
    const auto plain = EncodeWithImageMagick(SmoothPhoto(40, 24), "jpg:", "-quality 95");
    for (bool bigEndian : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::to_string(orientation) + (bigEndian ? " MM" : " II"));
            const auto file = WithExif(plain, orientation, bigEndian);
            HBITMAP bitmap = Load(file);
            ASSERT_TRUE(bitmap);
            EXPECT_EQ(Info(bitmap).bmWidth, orientation >= 5 ? 24 : 40);
            EXPECT_LE(Compare(BitmapRgb(bitmap), ImageMagickRgb(file, "-auto-orient")).largest, 2);
            DeleteObject(bitmap);
        }
    // Orientations out of range, and blocks cut short, leave it as stored.
    for (const auto& file : {WithExif(plain, 9, false), WithExif(plain, 0, true), WithExif(plain, 6, false, 24),
                             WithExif(plain, 6, true, 12)}) {
        HBITMAP bitmap = Load(file);
        ASSERT_TRUE(bitmap);
        // Orientation 6 would make the width 24, so 40 shows that the cut blocks turned nothing.
        EXPECT_EQ(Info(bitmap).bmWidth, 40);
        DeleteObject(bitmap);
    }
}

// A phone-sized photo on a full-HD screen: whole, 1440 x 1080, its colours
// those of ImageMagick's own scaling; one on its side fits the other way.
TEST_F(PictureFileTest, PhotosLargerThanTheBoxAreScaledToFitKeepingProportions) {
    const auto file = EncodeWithImageMagick(SmoothPhoto(4000, 3000), "jpg:", "-quality 92");
    HBITMAP bitmap = Load(file, 1920, 1080);
    ASSERT_TRUE(bitmap);
    // The tighter side sets the scale: 1920 / 4000 is 0.48 and 1080 / 3000 is 0.36, so 0.36 is
    // used and the width is 4000 * 0.36 = 1440.
    EXPECT_EQ(Info(bitmap).bmWidth, 1440);
    EXPECT_EQ(Info(bitmap).bmHeight, 1080);
    const Difference d = Compare(BitmapRgb(bitmap), ImageMagickRgb(file, "-resize 1440x1080!"));
    EXPECT_LE(d.largest, 6);
    EXPECT_LE(d.mean, 1.0);
    DeleteObject(bitmap);

    const auto turned = WithExif(EncodeWithImageMagick(SmoothPhoto(300, 200), "jpg:"), 6, false);
    bitmap = Load(turned, 640, 480);
    // Turned, the photo is 200 x 300, which already fits in the box and is not enlarged.
    EXPECT_EQ(Info(bitmap).bmWidth, 200);
    EXPECT_EQ(Info(bitmap).bmHeight, 300);
    DeleteObject(bitmap);
    const auto png = EncodeWithImageMagick(SmoothPhoto(900, 300), "PNG24:");
    bitmap = Load(png, 640, 480);
    EXPECT_EQ(Info(bitmap).bmWidth, 640);
    // The width decides here: 300 * 640 / 900 is 213.3, cut to 213.
    EXPECT_EQ(Info(bitmap).bmHeight, 213);
    EXPECT_LE(Compare(BitmapRgb(bitmap), ImageMagickRgb(png, "-filter Box -resize 640x213!")).largest, 8);
    DeleteObject(bitmap);
}

// The PNG's IHDR with other sides, its check sum made right again.
std::vector<unsigned char> WithPngSides(std::vector<unsigned char> png, std::uint32_t width, std::uint32_t height) {
    // Width and height are big-endian at bytes 16 and 20, after the 8-byte signature and the
    // chunk's length and type.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = (unsigned char)(width >> (24 - 8 * i));
        png[20 + i] = (unsigned char)(height >> (24 - 8 * i));
    }
    // The sum covers the chunk's type and its 13 bytes of data, not its length. Left stale, it
    // could get the file refused for the sum and not for its sides.
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = (unsigned char)(crc >> (24 - 8 * i));
    return png;
}

// The JPEG's frame header with another height.
std::vector<unsigned char> WithJpegHeight(std::vector<unsigned char> jpeg, int height) {
    // Looks for the first baseline (C0) or progressive (C2) frame header; the height follows the
    // marker, a two-byte length and the sample precision. Without such a header the bytes come
    // back unchanged.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = (unsigned char)(height >> 8);
            jpeg[i + 6] = (unsigned char)height;
            break;
        }
    return jpeg;
}

// Where the first IDAT chunk's data starts, and its length.
std::pair<std::size_t, std::size_t> PixelChunk(const std::vector<unsigned char>& png) {
    for (std::size_t at = 8; at + 8 <= png.size();) {
        // The top byte is widened before the shift, as shifting a byte of 128 or more by 24 would
        // not fit an int.
        const std::size_t length = std::size_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::equal(png.begin() + long(at) + 4, png.begin() + long(at) + 8, "IDAT")) return {at + 8, length};
        // A chunk is its data and 12 bytes more: length, type and check sum, four each. A length
        // past the end of the file ends the loop.
        at += 12 + length;
    }
    return {0, 0};
}

// Expects keep to be no more than the size, since resize would otherwise pad with zeros.
std::vector<unsigned char> Cut(std::vector<unsigned char> bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

TEST_F(PictureFileTest, CutShortLyingAndForeignFilesAreRefused) {
    const PhotoPixels photo = SmoothPhoto(64, 48);
    const auto png = EncodeWithImageMagick(photo, "PNG24:");
    const auto jpeg = EncodeWithImageMagick(photo, "jpg:");
    const auto progressive = EncodeWithImageMagick(photo, "jpg:", "-interlace JPEG");
    const auto [pixelsAt, pixelBytes] = PixelChunk(png);
    // PixelChunk returns zeros when it finds no IDAT, and the offsets below would then point into
    // the signature.
    ASSERT_GT(pixelBytes, 8u);
    auto badData = png;
    badData[pixelsAt + pixelBytes / 2] ^= 0x55;  // its check sum fails
    // Only the 14-byte file header of a BMP, with its pixel offset of 54.
    const std::vector<unsigned char> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty", {}},
        {"a PNG signature only", Cut(png, 8)},
        {"a PNG cut in its pixels", Cut(png, png.size() / 2)},
        {"a PNG cut in its pixels' check sum", Cut(png, pixelsAt + pixelBytes + 2)},
        {"a PNG with damaged pixels", badData},
        {"a PNG claiming more lines", WithPngSides(png, 64, 480)},
        {"a PNG claiming 9000 x 9000", WithPngSides(png, 9000, 9000)},
        {"a JPEG start only", Cut(jpeg, 3)},
        {"a JPEG cut in its pixels", Cut(jpeg, jpeg.size() / 2)},
        {"a JPEG cut in its pixels, its end marker after",
         Inserted(Cut(jpeg, jpeg.size() / 2), jpeg.size() / 2, {0xFF, 0xD9})},
        {"a progressive JPEG cut short", Cut(progressive, progressive.size() * 2 / 3)},
        {"a JPEG claiming more lines", WithJpegHeight(jpeg, 480)},
        {"a JPEG claiming 65000 lines", WithJpegHeight(jpeg, 65000)},
        {"a bitmap file", bmp},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const auto& c : cases) {
        HBITMAP bitmap = Load(c.bytes);
        EXPECT_FALSE(bitmap) << c.what;
        // A picture loaded by mistake is still deleted, so the failure is not reported a second
        // time as a leak in TearDown.
        if (bitmap) DeleteObject(bitmap);
    }
    // Calls LoadPictureFile directly because Load would first create the file.
    EXPECT_FALSE(LoadPictureFile(dc_, (folder_ / "missing.png").string().c_str(), 640, 480));
}

}  // namespace
