#include "platform/backend/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "scoped_env.h"
#include "wave_builder.h"

namespace plat::test {
namespace {

// A loud constant tone, so a lost or silenced end shows.
std::vector<std::uint8_t> Constant(int channels, int bits, int rate, int frames) {
    WaveFormat format{1, channels, bits, rate, frames};
    auto image = Riff({FmtChunk(format), Chunk("data", {})});
    std::vector<std::uint8_t> data;
    for (int i = 0; i < frames * channels; ++i) {
        if (bits == 8) {
            data.push_back(0xE0);
        } else {
            data.push_back(0x10);
            data.push_back(0x27);  // 10000
        }
    }
    image.resize(image.size() - 8);
    const auto chunk = Chunk("data", data);
    image.insert(image.end(), chunk.begin(), chunk.end());
    PutLe32(image, 4, std::uint32_t(image.size() - 8));
    return image;
}

TEST(SdlAudioConvert, KeepsEveryFrameUpToTheLast) {
    struct Case {
        int channels, bits, rate, frames;
    };
    SDL_AudioSpec device{};
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    device.freq = 48000;
    for (const Case& c : {Case{1, 8, 11025, 3000}, Case{2, 16, 22050, 1000}, Case{1, 16, 48000, 700},
                          Case{2, 8, 44100, 5000}}) {
        const auto image = Constant(c.channels, c.bits, c.rate, c.frames);
        const auto wave = sound::ParseWaveImage(image);
        ASSERT_TRUE(wave);
        const auto out = sdl::ConvertForDevice(*wave, device);
        ASSERT_TRUE(out);
        const double expected = double(c.frames) * device.freq / c.rate;
        const auto frames = double(out->size() / 4);
        EXPECT_NEAR(frames, expected, 4.0) << c.channels << "ch " << c.bits << "bit " << c.rate;
        const auto* samples = reinterpret_cast<const std::int16_t*>(out->data());
        const std::int16_t last = samples[out->size() / 2 - 1];
        EXPECT_GT(last, 5000) << "the end of the sound is silent";
    }
}

class SdlAudioTest : public ::testing::Test {
protected:
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SdlAudioTest, ANewSoundCutsOffTheOneBefore) {
    sdl::SdlAudio audio;
    const auto longSound = Constant(1, 16, 22050, 22050);
    const auto shortSound = Constant(1, 8, 11025, 100);
    ASSERT_TRUE(audio.play(longSound));
    const std::uint32_t queuedLong = audio.queuedBytes();
    EXPECT_GT(queuedLong, 100000u);
    ASSERT_TRUE(audio.play(shortSound));
    EXPECT_LT(audio.queuedBytes(), 4000u);
    audio.stop();
    EXPECT_EQ(audio.queuedBytes(), 0u);
    auto broken = shortSound;
    broken[22] = 5;  // five channels
    EXPECT_FALSE(audio.play(broken));
}

TEST(SdlAudioMissing, NoDeviceMeansNoSound) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    sdl::SdlAudio audio;
    const auto sound = Constant(1, 8, 11025, 100);
    EXPECT_FALSE(audio.play(sound));
    EXPECT_FALSE(audio.play(sound));
    EXPECT_EQ(audio.queuedBytes(), 0u);
}

}  // namespace
}  // namespace plat::test
