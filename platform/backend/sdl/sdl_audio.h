// Sound through SDL audio: the default device, opened at the first sound.
// Each sound is converted once, whole, to the device's format and queued; a
// new sound clears the queue first, so it cuts off the one before.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/sound/wave_image.h"

namespace plat::sdl {

// The wave's samples in the device's format, every frame kept (resampling
// through an audio stream would lose the last ones). Nothing when SDL cannot
// convert between the two.
std::optional<std::vector<std::uint8_t>> ConvertForDevice(const sound::WaveImage& wave, const SDL_AudioSpec& device);

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when the image is not playable or there is no audio device; a
    // device that failed to open is not asked again, quietly.
    bool play(std::span<const std::uint8_t> image);
    void stop();

    // Bytes still waiting for the device; for tests.
    std::uint32_t queuedBytes() const;

private:
    bool open();

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    bool initialised_ = false;
    bool failed_ = false;
};

}  // namespace plat::sdl
