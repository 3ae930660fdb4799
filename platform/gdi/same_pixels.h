// Which pixels of two short runs differ, without a call to memcmp: four
// pixels a compare where the processor can.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

// A bit for each of the first `count` (at most 64) pixels that differ.
inline std::uint64_t DifferingPixels(const std::uint32_t* a, const std::uint32_t* b, int count) {
    std::uint64_t bits = 0;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
        bits |= std::uint64_t(~_mm_movemask_ps(_mm_castsi128_ps(same)) & 0xF) << i;
    }
#endif
    for (; i < count; ++i) bits |= std::uint64_t(a[i] != b[i]) << i;
    return bits;
}

}  // namespace plat
