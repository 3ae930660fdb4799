#include "bench/soak/process_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace soak {
namespace {

// Where the blocks go, so the compiler cannot leave the allocation out.
char* volatile lastBlock = nullptr;

// A block far past malloc's mapping threshold, as a leaked frame is, and a
// block of the arena: each shows while it is held and goes when freed.
TEST(ProcessMemoryTest, HeapCountsMappedAndArenaBlocks) {
    for (const std::size_t size : {std::size_t(64) << 20, std::size_t(4000)}) {
        SCOPED_TRACE(size);
        const std::size_t before = HeapBytesInUse();
        lastBlock = static_cast<char*>(std::malloc(size));
        ASSERT_NE(lastBlock, nullptr);
        std::memset(lastBlock, 1, size);
        const std::size_t held = HeapBytesInUse();
        EXPECT_GE(held, before + size);
        std::free(lastBlock);
        EXPECT_LE(HeapBytesInUse(), held - size);
    }
}

}  // namespace
}  // namespace soak
