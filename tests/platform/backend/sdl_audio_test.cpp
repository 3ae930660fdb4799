/*
 * Converts and plays constant tones through the SDL audio code and judges them by what comes out:
 * the converted bytes, the size of the queue, the device's state and the number of conversions.
 * Constant makes the samples and Pcm puts a format to them. The conversion test needs no device,
 * while the SdlAudioTest cases play on SDL's dummy driver, chosen by an environment variable that
 * must be set before the first play. The last test names a driver that does not exist and expects
 * each play to be refused.
 */
#include "platform/backend/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "scoped_env.h"

namespace plat::test {
namespace {

// The samples of a loud constant tone, so a lost or silenced end shows.
std::vector<std::uint8_t> Constant(int channels, int bits, int frames) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < frames * channels; ++i) {
        if (bits == 8) {
            // Unsigned 8-bit sound is silent at 128, so 0xE0 (224) lies 96 above silence, about
            // 24576 on the 16-bit scale.
            data.push_back(0xE0);
        } else {
            // Low byte first: 0x10 and then 0x27 make 0x2710.
            data.push_back(0x10);
            data.push_back(0x27);  // 10000
        }
    }
    return data;
}

// Nothing is checked here, so a test can also describe a sound of 24 bits or of no channels.
PcmSound Pcm(const std::vector<std::uint8_t>& samples, int channels, int bits, int rate) {
    return {channels, bits, rate, samples};
}

TEST(SdlAudioConvert, KeepsEveryFrameUpToTheLast) {
    struct Case {
        int channels, bits, rate, frames;
    };
    SDL_AudioSpec device{};
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    device.freq = 48000;
    for (const Case& c :
         {Case{1, 8, 11025, 3000}, Case{2, 16, 22050, 1000}, Case{1, 16, 48000, 700}, Case{2, 8, 44100, 5000}}) {
        const auto tone = Constant(c.channels, c.bits, c.frames);
        const auto out = sdl::ConvertForDevice(Pcm(tone, c.channels, c.bits, c.rate), device);
        ASSERT_TRUE(out);
        // Resampling changes the number of frames by the ratio of the rates: 3000 frames at 11025
        // Hz become about 13061 at 48000 Hz.
        const double expected = double(c.frames) * device.freq / c.rate;
        // A frame for this device is four bytes, two channels of two bytes each.
        const auto frames = double(out->size() / 4);
        EXPECT_NEAR(frames, expected, 4.0) << c.channels << "ch " << c.bits << "bit " << c.rate;
        const auto* samples = reinterpret_cast<const std::int16_t*>(out->data());
        // There are size / 2 samples of 16 bits, so this is the right channel of the last frame.
        const std::int16_t last = samples[out->size() / 2 - 1];
        // The quieter tone is 10000, so half of that leaves room for the resampler but not for an
        // end padded with silence.
        EXPECT_GT(last, 5000) << "the end of the sound is silent";
    }
}

class SdlAudioTest : public ::testing::Test {
protected:
    // As a member it is set before the test's body runs and outlives the SdlAudio made there.
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SdlAudioTest, ANewSoundCutsOffTheOneBefore) {
    sdl::SdlAudio audio;
    const auto longTone = Constant(1, 16, 22050);
    const auto shortTone = Constant(1, 8, 100);
    ASSERT_TRUE(audio.play(Pcm(longTone, 1, 16, 22050)));
    // One second of sound: at 48000 Hz in 16-bit stereo, for example, that is 192000 bytes, which
    // leaves room for what the device has already taken.
    EXPECT_GT(audio.queuedBytes(), 100000u);
    ASSERT_TRUE(audio.play(Pcm(shortTone, 1, 8, 11025)));
    const std::uint32_t queuedShort = audio.queuedBytes();
    // 100 frames at 11025 Hz last about 9 ms, some 1740 bytes at 48000 Hz in 16-bit stereo. Any
    // large rest of the long tone would go over the bound.
    EXPECT_LT(queuedShort, 4000u);
    // What cannot be converted is refused and leaves the sound before playing.
    for (const PcmSound& unplayable : {Pcm(shortTone, 1, 24, 11025), Pcm(shortTone, 0, 8, 11025)}) {
        EXPECT_FALSE(audio.play(unplayable)) << unplayable.channels << "ch " << unplayable.bitsPerSample << "bit";
        // The device may go on taking bytes between the calls, so the queue may shrink but must
        // not grow.
        EXPECT_LE(audio.queuedBytes(), queuedShort);
        EXPECT_GT(audio.queuedBytes(), 0u);
    }
    audio.stop();
    EXPECT_EQ(audio.queuedBytes(), 0u);
}

// Between sounds nothing runs: the device closes once its queue is dry (or
// cleared), and the next sound opens it again.
TEST_F(SdlAudioTest, TheDeviceIsClosedBetweenSounds) {
    using State = sdl::SdlAudio::State;
    sdl::SdlAudio audio;
    EXPECT_EQ(audio.state(), State::Closed) << "nothing is opened before the first sound";
    // Settling before any sound has to leave the unopened device as it is.
    audio.settle();
    EXPECT_EQ(audio.state(), State::Closed);
    const auto tone = Constant(1, 16, 2205);  // 0.1 s
    // The second round shows that a device closed by settle() opens again for the next sound.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(audio.play(Pcm(tone, 1, 16, 22050)));
        EXPECT_EQ(audio.state(), State::Playing) << round;
        audio.settle();
        EXPECT_EQ(audio.state(), State::Playing) << "still queued";
        EXPECT_GT(audio.queuedBytes(), 0u) << "a device opened for a sound plays it";
        // The wait is bounded at about two seconds for a sound of 0.1 s, so a queue that never
        // drains fails the next check instead of hanging the test.
        for (int waited = 0; audio.queuedBytes() > 0 && waited < 2000; waited += 5) SDL_Delay(5);
        ASSERT_EQ(audio.queuedBytes(), 0u);
        EXPECT_EQ(audio.state(), State::Playing) << "closed only as the program waits";
        audio.settle();
        EXPECT_EQ(audio.state(), State::Closed) << round;
        // The close goes on apart from the program, and ends.
        for (int waited = 0; audio.closing() && waited < 2000; waited += 5) SDL_Delay(5);
        // state() already says Closed while closing() may still be true, so the next round starts
        // only when the close is over.
        ASSERT_FALSE(audio.closing()) << round;
    }
    ASSERT_TRUE(audio.play(Pcm(tone, 1, 16, 22050)));
    // stop() empties the queue, so settle() can close the device without waiting for the tone to
    // end.
    audio.stop();
    audio.settle();
    EXPECT_EQ(audio.state(), State::Closed) << "a stopped sound leaves nothing to play";
}

// A sound played again is not converted again; one whose samples or format
// differ is, and only the last few conversions are kept.
TEST_F(SdlAudioTest, ASoundPlayedAgainIsConvertedOnce) {
    sdl::SdlAudio audio;
    const auto tone = Constant(1, 8, 1000);
    ASSERT_TRUE(audio.play(Pcm(tone, 1, 8, 11025)));
    const std::uint32_t queued = audio.queuedBytes();
    ASSERT_TRUE(audio.play(Pcm(tone, 1, 8, 11025)));
    EXPECT_EQ(audio.queuedBytes(), queued) << "the whole sound again";
    EXPECT_EQ(audio.conversions(), 1u);
    auto changed = tone;
    // Only the last byte differs, so length, format and beginning are not enough to tell the two
    // sounds apart.
    changed.back() = 0x20;
    ASSERT_TRUE(audio.play(Pcm(changed, 1, 8, 11025)));
    ASSERT_TRUE(audio.play(Pcm(tone, 1, 8, 22050)));
    EXPECT_EQ(audio.conversions(), 3u) << "other samples, another rate";
    std::vector<std::vector<std::uint8_t>> others;
    // Lengths of 200 to 203 frames make four different sounds.
    for (int i = 0; i < 4; ++i) others.push_back(Constant(1, 8, 200 + i));
    for (const auto& other : others) ASSERT_TRUE(audio.play(Pcm(other, 1, 8, 11025)));
    ASSERT_TRUE(audio.play(Pcm(tone, 1, 8, 11025)));
    // Three conversions before, four for the others and one for the first tone, converted anew,
    // make eight. Had it still been kept, the count would be seven.
    EXPECT_EQ(audio.conversions(), 8u) << "four sounds since: the first was let go";
}

TEST(SdlAudioMissing, NoDeviceMeansNoSound) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    sdl::SdlAudio audio;
    const auto tone = Constant(1, 8, 100);
    EXPECT_FALSE(audio.play(Pcm(tone, 1, 8, 11025)));
    // Asked a second time, because a failed open must not leave the object believing that it has a
    // device.
    EXPECT_FALSE(audio.play(Pcm(tone, 1, 8, 11025)));
    EXPECT_EQ(audio.queuedBytes(), 0u);
}

}  // namespace
}  // namespace plat::test
