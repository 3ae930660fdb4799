// Sound through SDL audio: the default device, opened at the first sound.
// Each sound is converted once, whole, to the device's format and queued; a
// new sound clears the queue first, so it cuts off the one before. The last
// few conversions are kept: a scene plays the same sounds again and again,
// and resampling one costs more than a frame. Between
// sounds there is no device: SDL's thread goes on feeding a paused one
// silence, so it is closed once its queue runs dry and opened again by the
// next sound. Closing waits while SDL lets two buffers drain; that wait is
// a thread's of its own, so a sound that ends never holds the program up,
// and a sound that comes while the last device still closes waits for it
// only briefly: past kCloseWait it is not played.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <vector>

#include "platform/backend/pcm_sound.h"

namespace plat::sdl {

// The samples in the device's format, every frame kept (resampling through
// an audio stream would lose the last ones). Nothing when the samples are not
// 8 or 16 bits or SDL cannot convert between the two.
std::optional<std::vector<std::uint8_t>> ConvertForDevice(const PcmSound& sound, const SDL_AudioSpec& device);

class SdlAudio {
public:
    enum class State { Closed, Playing };

    SdlAudio() = default;
    // Cuts off what still plays and waits for the device to close.
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when the samples cannot be converted, there is no audio device
    // or the last one is still closing; a device that failed to open is not
    // asked again, quietly.
    bool play(const PcmSound& sound);
    void stop();

    // Called as the program waits: closes a device whose queue ran dry.
    void settle();

    State state() const;
    // Bytes still waiting for the device; for tests.
    std::uint32_t queuedBytes() const;
    // Whether the last device is still closing; for tests.
    bool closing() const;
    // Sounds converted so far; for tests.
    std::size_t conversions() const { return conversions_; }

private:
    // A sound as it came and as the device plays it.
    struct Converted {
        int channels, bitsPerSample, sampleRate;
        std::vector<std::uint8_t> source, samples;
    };
    static constexpr std::size_t kKeptSounds = 4;
    // A sound waits this long at most for the last device to close (two
    // 512-frame buffers drain in 23 ms): less than a tick.
    static constexpr std::chrono::milliseconds kCloseWait{40};

    bool open();
    void close();
    void finishClosing();
    bool closedWithin(std::chrono::milliseconds wait);
    const std::vector<std::uint8_t>* convertedFor(const PcmSound& sound);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool initialised_ = false;
    bool failed_ = false;
    std::vector<Converted> converted_;  // the latest first, for the device's format as opened
    std::size_t conversions_ = 0;
    // Closes the last device; waited for before SDL opens another and at the end.
    std::future<void> closing_;
};

}  // namespace plat::sdl
