/*
 * Turns a recipe's text into a Recipe and stops at the first mistake with a RecipeError.
 * ReadRecipe splits each line into words and hands them to a Parser made for that line, which
 * carries the file and line number for its messages. Statements write into one shared Recipe:
 * settings overwrite the defaults or an earlier value, and voices are appended in file order.
 */
#include "tools/wavesynth/recipe.h"

#include <array>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace wavesynth {
namespace {

// A new waveform needs a row here, with the array size raised, and a case in Oscillator; until it
// has a row, recipes cannot name it.
constexpr std::array<std::pair<std::string_view, Waveform>, 5> kWaveforms{{
    {"sine", Waveform::Sine},
    {"triangle", Waveform::Triangle},
    {"square", Waveform::Square},
    {"saw", Waveform::Saw},
    {"noise", Waveform::Noise},
}};

class Parser {
public:
    Parser(std::string file, int line) : file_(std::move(file)), line_(line) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw RecipeError(file_ + ":" + std::to_string(line_) + ": " + what);
    }

    double Number(std::string_view word, double low, double high) const {
        double value = 0;
        // from_chars ignores the locale and stops at the first character it cannot use, so the end
        // test is what rejects 10ms. An empty value, as in start=, fails too.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size()) {
            Fail("\"" + std::string(word) + "\" is not a number");
        }
        if (value < low || value > high) {
            Fail(std::string(word) + " is outside " + Text(low) + " to " + Text(high));
        }
        return value;
    }

    void Statement(const std::vector<std::string>& words, Recipe& recipe) const {
        const std::string& verb = words[0];
        if (verb == "voice") {
            recipe.voices.push_back(ParseVoice(words));
            return;
        }
        // Voices have returned by now, as they take a varying number of words. A trailing remark
        // counts as words, so "rate 22050 # low" fails here.
        if (words.size() != 2) Fail("\"" + verb + "\" takes one value");
        if (verb == "rate") {
            recipe.rate = static_cast<int>(Number(words[1], 8000, 48000));
        } else if (verb == "bits") {
            recipe.bits = static_cast<int>(Number(words[1], 8, 16));
            // The range alone would let 12 through, and EncodeWave knows only these two sample
            // formats.
            if (recipe.bits != 8 && recipe.bits != 16) Fail("bits must be 8 or 16");
        } else if (verb == "volume") {
            recipe.volume = Number(words[1], 0, 1);
        } else if (verb == "fade") {
            recipe.fade = Number(words[1], 0, 1000);
        } else {
            Fail("unknown statement \"" + verb + "\"");
        }
    }

private:
    static std::string Text(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }

    Voice ParseVoice(const std::vector<std::string>& words) const {
        if (words.size() < 2) Fail("\"voice\" needs a waveform");
        Voice voice;
        bool known = false;
        for (const auto& [name, waveform] : kWaveforms) {
            if (words[1] == name) {
                voice.waveform = waveform;
                known = true;
            }
        }
        if (!known) Fail("unknown waveform \"" + words[1] + "\"");
        // Zero is a valid target for noise, so it cannot stand for a missing key.
        bool toGiven = false;
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::string& pair = words[i];
            const auto equals = pair.find('=');
            if (equals == std::string::npos) Fail("\"" + pair + "\" is not key=value");
            const std::string key = pair.substr(0, equals);
            const std::string_view value = std::string_view(pair).substr(equals + 1);
            if (key == "start")
                voice.start = Number(value, 0, 10000);
            else if (key == "length")
                voice.length = Number(value, 1, 10000);
            else if (key == "from")
                voice.from = Number(value, 0, 20000);
            else if (key == "to") {
                voice.to = Number(value, 0, 20000);
                toGiven = true;
            } else if (key == "level")
                voice.level = Number(value, 0, 1);
            else if (key == "attack")
                voice.attack = Number(value, 0, 10000);
            else if (key == "decay")
                voice.decay = Number(value, 0, 10000);
            else if (key == "release")
                voice.release = Number(value, 0, 10000);
            else if (key == "cutoff")
                voice.cutoff = Number(value, 0, 20000);
            else if (key == "wobble")
                voice.wobble = Number(value, 0, 1000);
            else if (key == "depth")
                voice.depth = Number(value, 0, 0.9);
            else if (key == "seed")
                voice.seed = static_cast<std::uint32_t>(Number(value, 0, 4294967295.0));
            else
                Fail("unknown key \"" + key + "\"");
        }
        // Number refuses a length below 1, so 0 can only mean that the key was not given.
        if (voice.length == 0) Fail("voice needs a length");
        // Copied after the loop, so that "from" counts wherever it stands in the line.
        if (!toGiven) voice.to = voice.from;
        // An oscillator at 0 Hz would stand still, whereas noise at 0 Hz draws a new value for
        // every sample.
        if (voice.waveform != Waveform::Noise && (voice.from == 0 || voice.to == 0)) {
            Fail("a tone needs from (and to) above 0 Hz");
        }
        return voice;
    }

    std::string file_;
    int line_;
};

// Splitting on whitespace also drops the carriage return that a CRLF file, read in binary, leaves
// at the end of each line.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

Recipe ReadRecipe(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecipeError(file.string() + ": cannot be read");
    Recipe recipe;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto words = Words(line);
        // The test for no words must come first, since words[0] needs one. Skipped lines still
        // count, so the numbers in messages match the file.
        if (words.empty() || words[0][0] == '#') continue;
        Parser(file.string(), number).Statement(words, recipe);
    }
    if (recipe.voices.empty()) throw RecipeError(file.string() + ": no voice given");
    return recipe;
}

}  // namespace wavesynth
