/*
 * Widens the backend's 32-bit clock to 64 bits by counting its wraps, which works only if it is
 * read at least once per wrap.
 */
#include "platform/user/clock.h"

#include "platform/backend/backend.h"
#include "platform/user/user.h"

namespace plat::user {

namespace {

struct Extended {
    std::uint32_t last = 0;
    std::uint64_t wraps = 0;
};

Extended& State() {
    static Extended state;
    return state;
}

}  // namespace

std::uint64_t Now() {
    Extended& s = State();
    std::uint32_t t = CurrentBackend().now();
    // A reading of 5 after 0xFFFFFFF0 is taken as a wrap and gives 0x100000005.
    if (t < s.last) s.wraps += std::uint64_t(1) << 32;
    s.last = t;
    return s.wraps + t;
}

void ResetClock() { State() = {}; }

}  // namespace plat::user

DWORD GetTickCount() { return DWORD(plat::user::Now()); }
