// A sound recipe: the reviewable source of one of the module's wave sounds.
//
// A file is read line by line; blank lines and lines starting with '#' are
// skipped. Statements:
//   rate HZ        samples per second, 8000 to 48000 (default 22050)
//   bits N         8 or 16 (default 16)
//   volume V       scale of the whole mix, 0 to 1 (default 0.5)
//   fade MS        fade-in and fade-out of the whole sound (default 4)
//   voice WAVE key=value ...
//                  one sound within the mix; WAVE is sine, triangle, square,
//                  saw or noise; keys (times in ms, frequencies in Hz):
//                    start   when it begins (0)      length  how long (needed)
//                    from    frequency at the start  to      at the end (= from)
//                    level   loudness 0 to 1 (1)     cutoff  low-pass, 0 = none
//                    attack  rise time (2)           release fall time (10)
//                    decay   exponential fall, time constant, 0 = none
//                    wobble  vibrato rate (0)        depth   vibrato depth (0.0 to 0.9)
//                    seed    noise generator seed (1)
//                  The pitch glides exponentially from `from` to `to`. For
//                  noise the frequency is how often a fresh random value is
//                  drawn; 0 means every sample.
// The sound lasts until the last voice ends. Mistakes are reported as
// "file:line: what is wrong".
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace wavesynth {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

struct Voice {
    Waveform waveform = Waveform::Sine;
    double start = 0, length = 0;
    double from = 0, to = 0;
    double level = 1;
    double attack = 2, decay = 0, release = 10;
    double cutoff = 0;
    double wobble = 0, depth = 0;
    std::uint32_t seed = 1;
};

struct Recipe {
    int rate = 22050;
    int bits = 16;
    double volume = 0.5;
    double fade = 4;
    std::vector<Voice> voices;
};

class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a recipe file; throws RecipeError.
Recipe ReadRecipe(const std::filesystem::path& file);

}  // namespace wavesynth
