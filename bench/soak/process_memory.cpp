#include "bench/soak/process_memory.h"

#include <unistd.h>

#include <fstream>

#ifdef __SANITIZE_ADDRESS__
// From the sanitizers' allocator interface, whose header GCC does not ship.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace soak {

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t totalPages = 0, residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) return 0;
    return residentPages * std::size_t(sysconf(_SC_PAGESIZE));
}

std::size_t HeapBytesInUse() {
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    // Blocks past malloc's mapping threshold (a frame, a picture) are mapped
    // on their own and counted apart. The threshold rises to the size of the
    // largest such block freed, so the same picture loaded again comes from
    // the arena: counting only the arena, that looked like growth, and a
    // leaked frame did not show.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace soak
