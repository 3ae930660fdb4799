// The backend's millisecond clock without its 49-day wrap.
#pragma once

#include <cstdint>

namespace plat::user {

std::uint64_t Now();
void ResetClock();  // a new backend starts its clock again

}  // namespace plat::user
