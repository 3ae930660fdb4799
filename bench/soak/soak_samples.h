// What the soak samples as a scene runs, and the judgement on it: after the
// warm-up, no object count may change at all and the memory may not grow by
// more than its bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/objects.h"

namespace soak {

struct Sample {
    std::uint64_t ticks = 0;
    plat::ObjectCounts objects;
    std::size_t residentBytes = 0;
    std::size_t heapBytes = 0;
};

struct Bounds {
    std::size_t residentBytes = 0;
    std::size_t heapBytes = 0;
};

// How far a figure rose above the first sample's at its highest; 0 if never.
std::size_t MostResidentGrowth(std::span<const Sample> samples);
std::size_t MostHeapGrowth(std::span<const Sample> samples);

// Each later sample against the first, the one taken after the warm-up: one
// line for each figure that grew (objects: the first sample that differs).
// Empty when everything stayed flat.
std::vector<std::string> FindGrowth(std::span<const Sample> samples, const Bounds& bounds);

// Bytes in KiB, rounded up: a growth of a few bytes never shows as 0.
std::size_t Kib(std::size_t bytes);

// One line of the soak's table.
std::string DescribeSample(const Sample& sample);

}  // namespace soak
