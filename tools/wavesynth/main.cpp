// wavesynth [--stat] RECIPE OUTPUT: synthesises a wave file from a recipe;
// --stat also prints its length and levels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/wavesynth/recipe.h"
#include "tools/wavesynth/synth.h"

namespace {

// Takes the samples before they are rounded to 8 or 16 bits, so the figures describe the mix and
// not the file. Samples of 0.5 and -0.5 give a peak and an rms of 0.500.
void PrintStat(const std::vector<double>& samples, int rate) {
    double peak = 0;
    double energy = 0;
    for (double s : samples) {
        peak = std::max(peak, std::abs(s));
        energy += s * s;
    }
    // Without samples the mean would be zero divided by zero.
    const double rms = samples.empty() ? 0 : std::sqrt(energy / static_cast<double>(samples.size()));
    std::printf("length %.3f s, peak %.3f, rms %.3f, first %.4f, last %.4f\n",
                static_cast<double>(samples.size()) / rate, peak, rms, samples.empty() ? 0 : samples.front(),
                samples.empty() ? 0 : samples.back());
}

}  // namespace

int main(int argc, char** argv) {
    // With only two arguments, a leading --stat is taken as the recipe's path.
    const bool stat = argc == 4 && std::string_view(argv[1]) == "--stat";
    if (argc != 3 && !stat) {
        std::cerr << "usage: wavesynth [--stat] RECIPE OUTPUT\n";
        return 2;
    }
    const char* recipeFile = argv[argc - 2];
    const char* outputFile = argv[argc - 1];
    try {
        const wavesynth::Recipe recipe = wavesynth::ReadRecipe(recipeFile);
        std::vector<double> samples;
        // ReadRecipe puts the path into its own messages, but Render never sees it, so only
        // Render's errors get it prefixed here.
        try {
            samples = wavesynth::Render(recipe);
        } catch (const wavesynth::RecipeError& e) {
            throw wavesynth::RecipeError(std::string(recipeFile) + ": " + e.what());
        }
        // Encoding comes before the output is opened, so a faulty recipe leaves an existing file
        // as it was.
        const auto bytes = wavesynth::EncodeWave(samples, recipe.rate, recipe.bits);
        std::ofstream out(outputFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one test covers them
        // as well as the flush.
        if (!out.flush()) {
            std::cerr << outputFile << ": cannot be written\n";
            std::remove(outputFile);
            return 1;
        }
        if (stat) PrintStat(samples, recipe.rate);
    } catch (const wavesynth::RecipeError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
