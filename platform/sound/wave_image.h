// Reading a RIFF wave image: where it ends, and whether its samples are ones
// we can play (PCM, 8 or 16 bits, mono or stereo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/backend/pcm_sound.h"

namespace plat::sound {

// A wave image never claims more than this; a bigger header is taken as garbage.
inline constexpr std::size_t kMaxWaveImage = 8u << 20;

// The image's extent as its RIFF header gives it (12 header bytes are read),
// or nothing when the header is not "RIFF....WAVE" or claims more than
// kMaxWaveImage bytes.
std::optional<std::span<const std::uint8_t>> WaveImageExtent(const std::uint8_t* image);

// The playable samples of a whole image, pointing into it; nothing when the
// image is not a PCM wave we can play or when a chunk runs past its end.
std::optional<PcmSound> ParseWaveImage(std::span<const std::uint8_t> image);

}  // namespace plat::sound
