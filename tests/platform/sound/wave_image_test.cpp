/*
 * Checks the wave image reader in its two steps: WaveImageExtent finds from the header how long an
 * image is, and ParseWaveImage then finds format and samples within that extent. Parse joins the
 * two, and the tests feed it images from the wave builder, some sound and some with one thing
 * broken. The parsed sound refers to the image's bytes, so the image has to outlive any look at
 * the samples.
 */
#include "platform/sound/wave_image.h"

#include <gtest/gtest.h>

#include "wave_builder.h"

namespace plat::test {
namespace {

using sound::ParseWaveImage;
using sound::WaveImageExtent;

std::optional<PcmSound> Parse(const std::vector<std::uint8_t>& image) {
    const auto extent = WaveImageExtent(image.data());
    if (!extent) return std::nullopt;
    // The extent comes from the header alone, so this guards the test itself: an image whose
    // header claims more than the vector holds must have been refused before.
    EXPECT_LE(extent->size(), image.size());
    return ParseWaveImage(*extent);
}

struct Playable {
    const char* name;
    WaveFormat format;
};

class PlayableWave : public ::testing::TestWithParam<Playable> {};

TEST_P(PlayableWave, GivesItsFormatAndEveryFrame) {
    const WaveFormat& format = GetParam().format;
    const auto wave = Parse(MakeWave(format));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->channels, format.channels);
    EXPECT_EQ(wave->bitsPerSample, format.bits);
    EXPECT_EQ(wave->sampleRate, format.rate);
    // Compares frames, not bytes: 7 frames of 16-bit stereo take 28 bytes but count as 7.
    EXPECT_EQ(wave->frames(), std::size_t(format.frames));
}

INSTANTIATE_TEST_SUITE_P(Formats, PlayableWave,
                         ::testing::Values(Playable{"mono8", {1, 1, 8, 11025, 101}},
                                           Playable{"stereo8", {1, 2, 8, 22050, 50}},
                                           Playable{"mono16", {1, 1, 16, 44100, 33}},
                                           Playable{"stereo16", {1, 2, 16, 8000, 7}},
                                           Playable{"longFmt", {1, 1, 8, 11025, 10, 0, 18}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Broken {
    const char* name;
    std::vector<std::uint8_t> image;
};

std::vector<Broken> BrokenImages() {
    const WaveFormat ok;
    // Each change works on a fresh copy of the valid format, so an image has just that one fault
    // and a refusal can be put down to it.
    auto withSpec = [&](auto change) {
        WaveFormat s = ok;
        change(s);
        return MakeWave(s);
    };
    auto wrongTag = MakeWave(ok);
    wrongTag[0] = 'X';
    auto notWave = MakeWave(ok);
    notWave[8] = 'A';
    auto truncated = MakeWave(ok);
    // The image is 144 bytes, 12 + 24 + 8 + 100, so the header now says 134 while the data chunk
    // still claims to run to 144.
    PutLe32(truncated, 4, std::uint32_t(truncated.size() - 8 - 10));  // the header cuts the data chunk short
    auto huge = MakeWave(ok);
    PutLe32(huge, 4, 0xFFFFFFF0u);
    auto overlong = MakeWave(ok);
    // The field leaves out the first 8 bytes, so this makes a total of kMaxWaveImage + 1, the
    // smallest length over the limit.
    PutLe32(overlong, 4, std::uint32_t(sound::kMaxWaveImage - 7));
    auto dataTooLong = MakeWave(ok);
    // Offset 40 is the data chunk's size field: 12 bytes of RIFF header, 24 of format chunk and 4
    // of tag.
    PutLe32(dataTooLong, 12 + 24 + 4, 0x7FFFFFFFu);
    WaveFormat empty = ok;
    empty.frames = 0;
    return {
        {"wrongMagic", wrongTag},
        {"notWave", notWave},
        {"headerCutsData", truncated},
        {"hugeHeader", huge},
        {"justOverLimit", overlong},
        {"dataChunkPastEnd", dataTooLong},
        {"notPcm", withSpec([](WaveFormat& s) { s.formatTag = 3; })},
        {"bits24", withSpec([](WaveFormat& s) { s.bits = 24; })},
        {"bits4", withSpec([](WaveFormat& s) { s.bits = 4; })},
        {"threeChannels", withSpec([](WaveFormat& s) { s.channels = 3; })},
        {"noChannels", withSpec([](WaveFormat& s) { s.channels = 0; })},
        {"rateZero", withSpec([](WaveFormat& s) { s.rate = 0; })},
        {"rateAbsurd", withSpec([](WaveFormat& s) { s.rate = 4000000; })},
        {"blockAlignWrong", withSpec([](WaveFormat& s) { s.blockAlignDelta = 1; })},
        {"fmtTooShort", withSpec([](WaveFormat& s) { s.fmtSize = 14; })},
        {"noFmt", Riff({DataChunk(ok)})},
        {"noData", Riff({FmtChunk(ok)})},
        {"emptyData", Riff({FmtChunk(ok), DataChunk(empty)})},
        {"headerOnly", Riff({})},
    };
}

TEST(WaveImage, RejectsWhatCannotBePlayed) {
    for (const Broken& b : BrokenImages()) EXPECT_FALSE(Parse(b.image)) << b.name;
}

TEST(WaveImage, NullAndForeignHeadersHaveNoExtent) {
    EXPECT_FALSE(WaveImageExtent(nullptr));
    // Fifteen characters and the closing null: enough bytes for a RIFF header, but with the wrong
    // tags.
    const std::uint8_t text[16] = "hello, world!!!";
    EXPECT_FALSE(WaveImageExtent(text));
}

TEST(WaveImage, ReadsNoFurtherThanTheHeaderSays) {
    // Bytes after the image's end must not matter: a data chunk found only
    // beyond it is not used.
    const WaveFormat format;
    auto image = Riff({FmtChunk(format)});
    const std::size_t end = image.size();
    const auto data = DataChunk(format);
    image.insert(image.end(), data.begin(), data.end());
    // Riff already wrote 28 here, for 12 + 24 bytes less 8; writing it again after the insert
    // makes plain that the added data chunk lies outside.
    PutLe32(image, 4, std::uint32_t(end - 8));
    const auto extent = WaveImageExtent(image.data());
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->size(), end);
    EXPECT_FALSE(ParseWaveImage(*extent));
}

TEST(WaveImage, SkipsOtherChunksWithTheirPadding) {
    const WaveFormat format{1, 2, 16, 22050, 9};
    // Both foreign chunks have odd bodies, 3 bytes and 1, so each is followed by a pad byte. A
    // reader that stepped by the size alone would look for the next tag one byte too early.
    const auto image = Riff({Chunk("LIST", {1, 2, 3}), FmtChunk(format), Chunk("junk", {9}), DataChunk(format)});
    const auto wave = Parse(image);  // points into image
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->frames(), 9u);
    EXPECT_EQ(wave->samples[1], 7);  // the data chunk's own bytes
}

TEST(WaveImage, DropsATrailingPartFrame) {
    const WaveFormat format{1, 2, 16, 22050, 5};
    // 5 frames of 4 bytes and 3 more make 23 bytes; the incomplete sixth frame is left out and 20
    // remain.
    const auto wave = Parse(Riff({FmtChunk(format), DataChunk(format, 3)}));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->frames(), 5u);
    EXPECT_EQ(wave->samples.size(), 20u);
}

}  // namespace
}  // namespace plat::test
