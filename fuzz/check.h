// What a fuzz target checks beyond the sanitizers: a promise of the code
// under test that an input breaks stops the run as a crash does, named.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Check(bool kept, const char* promise) {
    if (kept) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

}  // namespace fuzz
