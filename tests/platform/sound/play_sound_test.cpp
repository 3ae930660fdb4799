/*
 * Drives sndPlaySound against a headless backend and judges it by the return value and the
 * backend's sound log. The fixture installs a fresh backend for each test and keeps a plain
 * pointer to it, through which the tests read the log or take the audio device away. Both sounds
 * and stops become log entries, so the log's size shows whether a call reached the backend.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/headless/headless_backend.h"
#include "platform/sound/sound.h"
#include "wave_builder.h"

namespace plat::test {
namespace {

constexpr UINT kMemoryAsync = SND_ASYNC | SND_NODEFAULT | SND_MEMORY;

class PlaySound : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<HeadlessBackend>(64, 48);
        // Taken before the move, since the local pointer is empty afterwards.
        headless = backend.get();
        SetBackend(std::move(backend));
    }
    void TearDown() override { SetBackend(nullptr); }

    // No length travels with the pointer; the callee has to take it from the image's own header.
    static LPCSTR Bytes(const std::vector<std::uint8_t>& image) { return reinterpret_cast<LPCSTR>(image.data()); }
    const std::vector<HeadlessBackend::SoundEntry>& log() const { return headless->soundLog(); }

    HeadlessBackend* headless = nullptr;
};

TEST_F(PlaySound, HandsTheBackendTheImagesSamplesInTheirFormat) {
    auto image = MakeWave({1, 2, 16, 22050, 40});
    image.resize(image.size() + 64, 0xEE);  // what follows the image is not part of it
    EXPECT_EQ(sndPlaySound(Bytes(image), kMemoryAsync), TRUE);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0].channels, 2);
    EXPECT_EQ(log()[0].bitsPerSample, 16);
    EXPECT_EQ(log()[0].sampleRate, 22050);
    // 40 frames of 2 channels at 2 bytes each are 160 bytes, without the 64 appended ones.
    EXPECT_EQ(log()[0].size, 40u * 2 * 2);
    EXPECT_FALSE(log()[0].stopped);
}

TEST_F(PlaySound, NullSoundStops) {
    EXPECT_EQ(sndPlaySound(nullptr, 0), TRUE);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_TRUE(log()[0].stopped);
}

TEST_F(PlaySound, RefusalsLeaveTheSoundPlaying) {
    const auto good = MakeWave({});
    ASSERT_EQ(sndPlaySound(Bytes(good), kMemoryAsync), TRUE);
    auto bad = good;
    // The format tag's low byte: 12 bytes of RIFF header and 8 of chunk header come before it.
    bad[20] = 3;  // not PCM
    const char* fileName = "tada.wav";
    EXPECT_EQ(sndPlaySound(Bytes(bad), kMemoryAsync), FALSE);
    EXPECT_EQ(sndPlaySound(fileName, SND_ASYNC | SND_NODEFAULT), FALSE);
    EXPECT_EQ(log().size(), 1u);  // no stop, no new sound
}

TEST_F(PlaySound, NoAudioDeviceIsFalse) {
    headless->setAudioAvailable(false);
    EXPECT_EQ(sndPlaySound(Bytes(MakeWave({})), kMemoryAsync), FALSE);
}

TEST_F(PlaySound, SynchronousRequestPlaysToo) {
    EXPECT_EQ(sndPlaySound(Bytes(MakeWave({})), SND_SYNC | SND_MEMORY), TRUE);
    EXPECT_EQ(log().size(), 1u);
}

}  // namespace
}  // namespace plat::test
