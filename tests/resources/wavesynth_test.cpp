// The wave synthesiser: reading recipes, rendering them and writing wave files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/resources/file_readers.h"
#include "tests/resources/temp_folder.h"
#include "tests/support/case_name.h"
#include "tools/wavesynth/recipe.h"
#include "tools/wavesynth/synth.h"

namespace art_test {
namespace {

// Takes recipe texts through parsing and rendering and measures the samples by length, peak and
// sign changes, then encodes known samples and reads them back with the independent wave reader.
// RecipeOf writes its text to a temporary file because ReadRecipe wants a path, and the folder is
// gone once it returns. The error cases write their own file instead, since they compare the
// message with its path. No state passes between tests.
wavesynth::Recipe RecipeOf(const std::string& text) {
    TempFolder folder;
    return wavesynth::ReadRecipe(folder.Write("recipe.txt", text));
}

// Sign changes between `first` and `last`: twice the cycles of a tone there.
int Crossings(const std::vector<double>& s, std::size_t first, std::size_t last) {
    // Zero counts as positive, so silence adds nothing and 1, 0, -1 is one change. `last` is
    // exclusive, and starting at first + 1 keeps both neighbours inside the range.
    int count = 0;
    for (std::size_t i = first + 1; i < last; ++i) count += (s[i - 1] < 0) != (s[i] < 0);
    return count;
}

TEST(WaveSynth, RendersATonesPitchLengthAndLevel) {
    // 200 ms at 22050 samples a second is 4410 samples, and 1000 Hz for 0.2 s is 200 cycles, so
    // about 400 sign changes. The tolerance of 3 allows for the ends.
    const auto recipe = RecipeOf(
        "# one plain tone\n"
        "rate 22050\n"
        "volume 0.5\n"
        "voice sine length=200 from=1000 attack=10 release=10\n");
    const auto samples = wavesynth::Render(recipe);
    ASSERT_EQ(samples.size(), 4410u);
    EXPECT_NEAR(Crossings(samples, 0, samples.size()), 400, 3);
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5, 0.01);
    // The 10 ms ramps must reach exact zero at both ends.
    EXPECT_EQ(samples.front(), 0.0);
    EXPECT_EQ(samples.back(), 0.0);
    EXPECT_EQ(wavesynth::Render(recipe), samples) << "the same recipe must give the same sound";
}

TEST(WaveSynth, GlidesInPitchAndStartsVoicesOnTime) {
    const auto samples =
        wavesynth::Render(RecipeOf("voice square start=0 length=100 from=400 to=1600\n"
                                   "voice noise start=150 length=50 level=0.5\n"));
    // The recipe gives no rate, so this also pins the default: the last voice ends at 200 ms, and
    // 4410 samples in that time means 22050.
    ASSERT_EQ(samples.size(), 4410u);
    // The glide's 100 ms are 2205 samples, a quarter being 551 after rounding down. A straight
    // glide would average 550 Hz in the first quarter and 1450 Hz in the last, well over the
    // factor of two asked for.
    const std::size_t quarter = 2205 / 4;
    EXPECT_GT(Crossings(samples, 3 * quarter, 4 * quarter), 2 * Crossings(samples, 0, quarter));
    // Silence between the end of the glide and the start of the noise.
    for (std::size_t i = 2206; i < 3307; ++i) ASSERT_EQ(samples[i], 0.0) << "sample " << i;
    double noise = 0;
    // The noise starts near sample 3307; this range stays clear of both its ends, where it may be
    // fading.
    for (std::size_t i = 3400; i < 4300; ++i) noise = std::max(noise, std::abs(samples[i]));
    EXPECT_GT(noise, 0.1);
}

TEST(WaveSynth, RefusesAMixThatClips) {
    // Two equal tones in step add up to nearly 2 at full volume. The recipe itself is valid and is
    // read outside the EXPECT_THROW, so the refusal has to come from Render.
    const auto recipe = RecipeOf(
        "volume 1\n"
        "voice sine length=50 from=300\n"
        "voice sine length=50 from=300\n");
    EXPECT_THROW(wavesynth::Render(recipe), wavesynth::RecipeError);
}

class WaveFileBits : public testing::TestWithParam<int> {};

// An odd number of 8-bit samples also checks the pad byte after the data.
TEST_P(WaveFileBits, HoldsTheSamplesAsPcm) {
    const std::vector<double> samples{0.0, 0.5, -0.5, 0.99, -0.99};
    const auto wave = DecodeWaveFile(wavesynth::EncodeWave(samples, 11025, GetParam()));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->rate, 11025);
    EXPECT_EQ(wave->bits, GetParam());
    ASSERT_EQ(wave->samples.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // One 8-bit step is 1/128, about 0.008, and one 16-bit step about 0.00003, so each
        // tolerance leaves room for rounding by a step.
        EXPECT_NEAR(wave->samples[i], samples[i], GetParam() == 8 ? 0.01 : 0.0001) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Pcm, WaveFileBits, testing::Values(8, 16),
                         [](const auto& info) { return "Bits" + std::to_string(info.param); });

struct BadRecipe {
    const char* what;
    const char* text;
    const char* line;     // ":N:" after the file name
    const char* message;  // a part of what it says
};

void PrintTo(const BadRecipe& c, std::ostream* out) { *out << c.what; }

// Bears the same name as the exception, so the catch below has to say wavesynth::RecipeError.
class RecipeError : public testing::TestWithParam<BadRecipe> {};

TEST_P(RecipeError, NamesTheFileAndLine) {
    TempFolder folder;
    const auto file = folder.Write("recipe.txt", GetParam().text);
    // Stays empty when the recipe is accepted, and then fails the check of the message's start.
    std::string message;
    try {
        wavesynth::ReadRecipe(file);
    } catch (const wavesynth::RecipeError& e) {
        message = e.what();
    }
    EXPECT_EQ(message.rfind(file.string() + GetParam().line, 0), 0u) << GetParam().what << ": " << message;
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << GetParam().what << ": " << message;
}

// A recipe without any voice is no single line's mistake, so only the colon after the file name is
// expected. The missing pitch is reported as a frequency that is not above 0 Hz; noise needs none,
// as the glide test shows.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, RecipeError,
    testing::Values(BadRecipe{"unknown statement", "tempo 120\n", ":1:", "unknown statement"},
                    BadRecipe{"unknown waveform", "\nvoice organ length=10 from=100\n", ":2:", "unknown waveform"},
                    BadRecipe{"unknown key", "voice sine length=10 from=100 pan=1\n", ":1:", "unknown key"},
                    BadRecipe{"not a number", "voice sine length=ten from=100\n", ":1:", "not a number"},
                    BadRecipe{"out of range", "volume 2\n", ":1:", "outside"},
                    BadRecipe{"odd sample size", "bits 12\n", ":1:", "8 or 16"},
                    BadRecipe{"voice without a length", "voice sine from=100\n", ":1:", "needs a length"},
                    BadRecipe{"tone without a pitch", "voice triangle length=10\n", ":1:", "above 0 Hz"},
                    BadRecipe{"no voice", "rate 22050\n", ":", "no voice"}),
    [](const auto& info) { return test_support::CaseName(info.param.what); });

}  // namespace
}  // namespace art_test
