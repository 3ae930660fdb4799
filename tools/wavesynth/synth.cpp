/*
 * Mixes a recipe's voices into samples and packs samples into the bytes of a wave file. Render
 * sizes one buffer for the voice that ends last, lets AddVoice add each voice onto it, then
 * applies volume and fade to the sum. A voice passes from its oscillator or noise generator
 * through a low-pass filter and then an envelope. EncodeWave relies on values from -1 to 1, which
 * is why Render checks for clipping after the scaling.
 */
#include "tools/wavesynth/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace wavesynth {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// A small generator of its own, so that the noise never depends on the C library.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    // The top 24 bits of the state, divided by 2^23, run from 0 to just under 2, so the result
    // runs from -1 to just under 1.
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

// Phase counts cycles, from 0 to just under 1. A triangle starts at -1, reaches 1 at phase 0.5 and
// falls back.
double Oscillator(Waveform waveform, double phase) {
    switch (waveform) {
        case Waveform::Sine: return std::sin(kTau * phase);
        case Waveform::Triangle: return 1 - 4 * std::abs(phase - 0.5);
        case Waveform::Square: return phase < 0.5 ? 1 : -1;
        case Waveform::Saw: return 2 * phase - 1;
        case Waveform::Noise: break;
    }
    return 0;
}

// Rise over `attack`, exponential fall with time constant `decay`, linear fall over the last `release`.
double Envelope(const Voice& voice, double ms) {
    double level = voice.level;
    if (voice.attack > 0) level *= std::min(1.0, ms / voice.attack);
    if (voice.decay > 0) level *= std::exp(-ms / voice.decay);
    if (voice.release > 0) level *= std::clamp((voice.length - ms) / voice.release, 0.0, 1.0);
    return level;
}

void AddVoice(const Voice& voice, int rate, std::vector<double>& mix) {
    const auto first = static_cast<std::size_t>(std::lround(voice.start * rate / 1000));
    const auto count = static_cast<std::size_t>(std::lround(voice.length * rate / 1000));
    Noise noise(voice.seed);
    double phase = 0;
    double held = noise.Next();
    double filtered = 0;
    const double smoothing = voice.cutoff > 0 ? 1 - std::exp(-kTau * voice.cutoff / rate) : 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double ms = 1000.0 * static_cast<double>(i) / rate;
        const double progress = static_cast<double>(i) / static_cast<double>(count);
        // Equal steps in time change the pitch by equal ratios: halfway from 400 to 100 Hz it is
        // 200, not 250. A ratio cannot handle an end at 0, which noise may have, so that case
        // glides linearly.
        double frequency = voice.from > 0 && voice.to > 0 ? voice.from * std::pow(voice.to / voice.from, progress)
                                                          : voice.from + (voice.to - voice.from) * progress;
        frequency *= 1 + voice.depth * std::sin(kTau * voice.wobble * ms / 1000);
        double value;
        if (voice.waveform == Waveform::Noise) {
            // Draws when this step completes a cycle: a steady 11025 Hz at a rate of 22050 moves
            // the phase by 0.5, so every second sample draws.
            const bool fresh = frequency <= 0 || phase + frequency / rate >= 1;
            if (fresh) held = noise.Next();
            value = held;
        } else {
            value = Oscillator(voice.waveform, phase);
        }
        phase += frequency / rate;
        // A step can exceed one cycle, as 20000 Hz at a rate of 8000 moves by 2.5, so subtracting
        // 1 would not be enough.
        phase -= std::floor(phase);
        filtered += smoothing * (value - filtered);
        mix[first + i] += filtered * Envelope(voice, ms);
    }
}

}  // namespace

std::vector<double> Render(const Recipe& recipe) {
    std::size_t total = 0;
    for (const Voice& voice : recipe.voices) {
        total = std::max<std::size_t>(total, std::lround((voice.start + voice.length) * recipe.rate / 1000));
    }
    // At a rate of 22050, a start and a length of 10 ms are 220.5 samples each and round to 221,
    // which makes 442, while their sum rounds to 441.
    std::vector<double> mix(total + 1, 0.0);  // room for rounding at a voice's end
    for (const Voice& voice : recipe.voices) AddVoice(voice, recipe.rate, mix);
    mix.resize(total);
    const double fadeSamples = recipe.fade * recipe.rate / 1000;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double fromEnd = static_cast<double>(mix.size() - 1 - i);
        const double fromStart = static_cast<double>(i);
        // With a fade, the first and last samples get the factor 0, so the sound begins and ends
        // at silence.
        const double fade = fadeSamples > 0 ? std::min({1.0, fromStart / fadeSamples, fromEnd / fadeSamples}) : 1.0;
        mix[i] *= recipe.volume * fade;
        if (std::abs(mix[i]) > 1) {
            throw RecipeError("the mix clips at " + std::to_string(1000 * i / static_cast<std::size_t>(recipe.rate)) +
                              " ms; lower the levels or the volume");
        }
    }
    return mix;
}

std::vector<std::uint8_t> EncodeWave(const std::vector<double>& samples, int rate, int bits) {
    const auto bytesPerSample = static_cast<std::uint32_t>(bits / 8);
    const auto dataSize = static_cast<std::uint32_t>(samples.size()) * bytesPerSample;
    const std::uint32_t padding = dataSize % 2;  // chunks are word-aligned
    std::vector<std::uint8_t> out;
    auto text = [&](const char* four) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(four[i]));
    };
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    text("RIFF");
    // Counts what follows this field: three 8-bit samples and a padding byte give 40, in a file of
    // 48 bytes. The data chunk's own size stays 3.
    u32(4 + 8 + 16 + 8 + dataSize + padding);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * bytesPerSample);
    u16(bytesPerSample);
    u16(static_cast<std::uint32_t>(bits));
    text("data");
    u32(dataSize);
    for (double s : samples) {
        if (bits == 8) {
            // 8-bit samples are unsigned around 128, so -1, 0 and 1 become 1, 128 and 255.
            out.push_back(static_cast<std::uint8_t>(128 + std::lround(s * 127)));
        } else {
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
        }
    }
    // Only 8-bit data can have an odd size, and 0x80 is silence there.
    if (padding) out.push_back(0x80);
    return out;
}

}  // namespace wavesynth
