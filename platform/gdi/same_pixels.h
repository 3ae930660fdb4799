// Whether two short runs of pixels are equal, without a call to memcmp:
// with a constant count the compiler makes it a few vector compares.
#pragma once

#include <cstdint>

namespace plat {

inline bool SamePixels(const std::uint32_t* a, const std::uint32_t* b, int count) {
    std::uint32_t differ = 0;
    for (int i = 0; i < count; ++i) differ |= a[i] ^ b[i];
    return differ == 0;
}

}  // namespace plat
