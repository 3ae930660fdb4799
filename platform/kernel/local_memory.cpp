/*
 * Serves the local heap from a handle table of its own, so the same number may name one block here
 * and another in the global heap. MemoryBlock does the allocation and lock counting; a movable
 * block must be unlocked as often as it was locked before LocalFree accepts it.
 */
#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_block.h"

using plat::kernel::MemoryBlock;

namespace {

plat::HandleTable<MemoryBlock>& Blocks() {
    static plat::HandleTable<MemoryBlock> table(plat::ObjectKind::Local);
    return table;
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, UINT size) {
    auto block = MemoryBlock::Allocate(flags, size);
    return block ? HLOCAL(Blocks().add(std::move(block))) : HLOCAL();
}

void* LocalLock(HLOCAL block) {
    MemoryBlock* b = Blocks().get(block.value);
    return b ? b->lock() : nullptr;
}

BOOL LocalUnlock(HLOCAL block) {
    MemoryBlock* b = Blocks().get(block.value);
    return b && b->unlock() ? TRUE : FALSE;
}

HLOCAL LocalFree(HLOCAL block) {
    const MemoryBlock* b = Blocks().get(block.value);
    if (!b || b->locked()) return block;
    Blocks().remove(block.value);
    return HLOCAL();
}
