/*
 * Checks the global, local and resource memory blocks behind their handles. A block is allocated,
 * locked to get its address, unlocked and freed, and a lock on a movable block prevents both
 * resizing and freeing. The free calls return a null handle on success and the handle itself on
 * failure, which is why success is tested with EXPECT_FALSE.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/objects.h"

namespace {

using plat::LiveObjects;
using plat::ObjectKind;

// The counts are taken when the fixture is constructed, before the test body runs, so each test
// has to free what it allocates.
class Memory : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(LiveObjects(), before_) << LiveObjects().describe(); }
    const plat::ObjectCounts before_ = LiveObjects();
};

bool AllBytesAre(const void* p, std::size_t size, unsigned char value) {
    const auto* b = static_cast<const unsigned char*>(p);
    return std::all_of(b, b + size, [value](unsigned char c) { return c == value; });
}

}  // namespace

TEST_F(Memory, MovableBlockBeyond64KbGrowsKeepingItsContents) {
    // GHND asks for a movable block filled with zeros, and 200000 bytes need more than a 16-bit
    // size.
    const HGLOBAL block = GlobalAlloc(GHND, 200000);
    ASSERT_TRUE(block);
    EXPECT_EQ(LiveObjects()[ObjectKind::Global], before_[ObjectKind::Global] + 1);
    EXPECT_EQ(GlobalSize(block), 200000u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(AllBytesAre(bytes, 200000, 0));
    for (std::size_t i = 0; i < 200000; ++i) bytes[i] = (unsigned char)(i * 7);
    // Unlocking returns false once no lock is left. It has to happen before the resize, which a
    // locked block refuses.
    EXPECT_FALSE(GlobalUnlock(block));

    ASSERT_EQ(GlobalReAlloc(block, 307200, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 307200u);
    // The handle stays the same but the block may have moved, so the address has to be fetched
    // again.
    bytes = static_cast<unsigned char*>(GlobalLock(block));
    bool same = true;
    for (std::size_t i = 0; i < 200000; ++i) same = same && bytes[i] == (unsigned char)(i * 7);
    EXPECT_TRUE(same);
    // The 307200 - 200000 = 107200 added bytes are zero, although this resize did not ask for
    // that.
    EXPECT_TRUE(AllBytesAre(bytes + 200000, 107200, 0));
    GlobalUnlock(block);

    ASSERT_EQ(GlobalReAlloc(block, 1000, GMEM_MOVEABLE), block);  // shrinking keeps the start
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[999], (unsigned char)(999 * 7));
    GlobalUnlock(block);
    EXPECT_FALSE(GlobalFree(block));
}

TEST_F(Memory, LocksCountAndHoldAMovableBlock) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_TRUE(block);
    void* first = GlobalLock(block);
    // The second lock gives the same address and raises the count to two, so it takes two unlocks
    // to release the block.
    EXPECT_EQ(GlobalLock(block), first);
    EXPECT_FALSE(GlobalReAlloc(block, 32, 0));  // locked: it may not move
    EXPECT_EQ(GlobalSize(block), 16u);
    EXPECT_EQ(GlobalFree(block), block);  // locked: refused
    EXPECT_TRUE(GlobalUnlock(block));     // one lock left
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block));  // not locked at all
    // The resize refused above now succeeds, since no lock is left.
    EXPECT_EQ(GlobalReAlloc(block, 32, 0), block);
    EXPECT_FALSE(GlobalFree(block));
    EXPECT_EQ(GlobalLock(block), nullptr);  // freed
    EXPECT_EQ(GlobalFree(block), block);
}

TEST_F(Memory, FixedBlockLockDoesNotCount) {
    const HGLOBAL block = GlobalAlloc(GMEM_FIXED, 64);
    ASSERT_TRUE(block);
    EXPECT_NE(GlobalLock(block), nullptr);
    // False here does not mean that a last lock was released, as a fixed block keeps no count.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_NE(GlobalLock(block), nullptr);
    EXPECT_FALSE(GlobalFree(block));  // a lock on a fixed block does not hold it
}

TEST_F(Memory, RefusedSizesGiveNoBlock) {
    // The ceiling is 256 MiB, or 268435456 bytes, and one byte more is refused.
    for (DWORD size : {DWORD(0), DWORD(256u << 20) + 1, DWORD(0xFFFFFFFF)})
        EXPECT_FALSE(GlobalAlloc(GHND, size)) << size;
    EXPECT_FALSE(LocalAlloc(LPTR, 0));
    const HGLOBAL block = GlobalAlloc(GHND, 10);
    for (DWORD size : {DWORD(0), DWORD(0xFFFFFFFF)}) EXPECT_FALSE(GlobalReAlloc(block, size, GHND)) << size;
    // A refused resize leaves the old block as it was.
    EXPECT_EQ(GlobalSize(block), 10u);
    GlobalFree(block);
}

TEST_F(Memory, BadHandlesAreRefused) {
    // No block has this handle. Calls that return a pointer or a size give null or 0, and the free
    // calls hand the handle back.
    const HGLOBAL bogus(WORD(60000));
    EXPECT_EQ(GlobalLock(bogus), nullptr);
    EXPECT_FALSE(GlobalUnlock(bogus));
    EXPECT_EQ(GlobalSize(bogus), 0u);
    EXPECT_FALSE(GlobalReAlloc(bogus, 10, 0));
    EXPECT_EQ(GlobalFree(bogus), bogus);
    EXPECT_FALSE(GlobalFree(HGLOBAL()));
    EXPECT_EQ(LocalLock(HLOCAL(WORD(60000))), nullptr);
    EXPECT_EQ(LocalFree(HLOCAL(WORD(60000))), HLOCAL(WORD(60000)));
}

TEST_F(Memory, ResourceBlockIsReadThroughGlobalLockAndOnlyFreedAsAResource) {
    static const unsigned char data[] = {1, 2, 3, 4, 5};
    const HGLOBAL block = plat::kernel::NewResourceBlock(data, sizeof data);
    ASSERT_TRUE(block);
    EXPECT_EQ(LiveObjects()[ObjectKind::Resource], before_[ObjectKind::Resource] + 1);
    EXPECT_EQ(LiveObjects()[ObjectKind::Global], before_[ObjectKind::Global]);
    // The lock gives the address of the data itself, so the block refers to the bytes without
    // copying them, and they have to outlive it.
    EXPECT_EQ(GlobalLock(block), data);
    EXPECT_EQ(GlobalSize(block), sizeof data);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalReAlloc(block, 100, 0));
    // Resource blocks and heap blocks have separate free calls, and each refuses the other's
    // handle.
    EXPECT_EQ(GlobalFree(block), block);

    const HGLOBAL heap = GlobalAlloc(GHND, 8);
    EXPECT_FALSE(plat::kernel::FreeResourceBlock(heap));
    EXPECT_NE(GlobalLock(heap), nullptr);  // still there
    GlobalUnlock(heap);
    GlobalFree(heap);

    // Locks do not hold a resource block, unlike a movable one.
    GlobalLock(block);  // freed even while locked
    EXPECT_TRUE(plat::kernel::FreeResourceBlock(block));
    EXPECT_FALSE(plat::kernel::FreeResourceBlock(block));
    EXPECT_EQ(GlobalLock(block), nullptr);
}

TEST_F(Memory, LocalBlocks) {
    const HLOCAL block = LocalAlloc(LPTR, 100);
    ASSERT_TRUE(block);
    EXPECT_EQ(LiveObjects()[ObjectKind::Local], before_[ObjectKind::Local] + 1);
    void* p = LocalLock(block);
    EXPECT_TRUE(AllBytesAre(p, 100, 0));
    std::memset(p, 0xAB, 100);
    EXPECT_FALSE(LocalUnlock(block));
    EXPECT_FALSE(LocalFree(block));

    // 65535 is the largest size that fits in 16 bits.
    const HLOCAL movable = LocalAlloc(LMEM_MOVEABLE, 65535);
    ASSERT_TRUE(movable);
    LocalLock(movable);
    EXPECT_EQ(LocalFree(movable), movable);  // locked: refused
    LocalUnlock(movable);
    EXPECT_FALSE(LocalFree(movable));
}
