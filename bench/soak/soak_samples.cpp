/*
 * Judges a soak run by holding its samples against the first one, the baseline. FindGrowth gets
 * the peaks from MostGrowth through two thin wrappers and turns each broken limit into a line of
 * text, while DescribeSample formats one sample on its own. Nothing is kept between calls.
 */
#include "bench/soak/soak_samples.h"

#include <algorithm>
#include <cstdio>

namespace soak {

namespace {

template <class Figure>
std::size_t MostGrowth(std::span<const Sample> samples, Figure figure) {
    std::size_t most = 0;
    // The figures are unsigned, so the comparison must come before the subtraction: a fall from
    // 1000 to 900 would otherwise wrap to a huge growth.
    for (const Sample& s : samples)
        if (figure(s) > figure(samples.front())) most = std::max(most, figure(s) - figure(samples.front()));
    return most;
}

}  // namespace

std::size_t Kib(std::size_t bytes) { return (bytes + 1023) / 1024; }

std::size_t MostResidentGrowth(std::span<const Sample> samples) {
    return MostGrowth(samples, [](const Sample& s) { return s.residentBytes; });
}

std::size_t MostHeapGrowth(std::span<const Sample> samples) {
    return MostGrowth(samples, [](const Sample& s) { return s.heapBytes; });
}

std::vector<std::string> FindGrowth(std::span<const Sample> samples, const Bounds& bounds) {
    std::vector<std::string> growth;
    if (samples.empty()) return growth;
    const Sample& first = samples.front();
    for (const Sample& s : samples) {
        // Any difference counts, a fall too, and a later return to the baseline does not clear it.
        if (s.objects != first.objects) {
            growth.push_back("objects at tick " + std::to_string(s.ticks) + ": " + s.objects.describe() +
                             ", after the warm-up: " + first.objects.describe());
            break;
        }
    }
    // Growth equal to the bound still passes.
    if (std::size_t most = MostResidentGrowth(samples); most > bounds.residentBytes)
        growth.push_back("resident memory grew by " + std::to_string(Kib(most)) + " KiB, more than " +
                         std::to_string(Kib(bounds.residentBytes)) + " KiB");
    if (std::size_t most = MostHeapGrowth(samples); most > bounds.heapBytes)
        growth.push_back("heap in use grew by " + std::to_string(Kib(most)) + " KiB, more than " +
                         std::to_string(Kib(bounds.heapBytes)) + " KiB");
    return growth;
}

std::string DescribeSample(const Sample& sample) {
    char figures[64];
    // Normally 49 characters; snprintf would cut a longer line at 63.
    std::snprintf(figures, sizeof figures, "%10llu  rss %8.1f MiB  heap %8.1f MiB  ",
                  static_cast<unsigned long long>(sample.ticks), double(sample.residentBytes) / (1 << 20),
                  double(sample.heapBytes) / (1 << 20));
    return figures + sample.objects.describe();
}

}  // namespace soak
