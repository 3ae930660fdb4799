// The platform's C run-time generator in place of the C library's: our
// static library comes before libc on the link line, so these win. Seeded
// runs then repeat on every host.
// <cstdlib> stays out: C libraries differ in whether they declare these
// noexcept, and a definition without a declaration fits all.
#include <cstdint>

namespace {
std::uint32_t state = 1;  // as if srand(1), like the C library
}

extern "C" int rand(void) noexcept {
    state = state * 214013u + 2531011u;
    return int((state >> 16) & 0x7FFF);
}

extern "C" void srand(unsigned seed) noexcept { state = seed; }
