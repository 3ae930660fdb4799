// The process's memory as the soak samples it.
#pragma once

#include <cstddef>

namespace soak {

// Resident set size from /proc/self/statm; 0 when it cannot be read.
std::size_t ResidentBytes();

// Bytes the program holds on the heap: what the address sanitizer's
// allocator counts as in use (freed blocks waiting in its quarantine are not
// counted), or malloc's own figures without it: the arena's blocks in use and
// the blocks mapped on their own.
std::size_t HeapBytesInUse();

}  // namespace soak
