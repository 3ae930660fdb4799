// Renders a recipe into samples and writes them as a RIFF wave image.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/wavesynth/recipe.h"

namespace wavesynth {

// The mixed sound, one value from -1 to 1 per sample; the same recipe always
// gives the same samples. Throws RecipeError when the mix would clip.
std::vector<double> Render(const Recipe& recipe);

// A whole wave file image: RIFF, "fmt " (PCM, mono) and "data" chunks, with
// the samples at the recipe's rate and bits.
std::vector<std::uint8_t> EncodeWave(const std::vector<double>& samples, int rate, int bits);

}  // namespace wavesynth
