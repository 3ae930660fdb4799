/*
 * Serves the global heap and the data of loaded resources from one handle table, each handle
 * naming a MemoryBlock that does the locking and sizing. Locking, unlocking and asking the size
 * work on both sorts of block, while resizing and freeing go through HeapBlock, which hides
 * resource blocks. The table counts each entry as Global, so making or freeing a resource block is
 * followed by a correction of the counts.
 */
#include "platform/kernel/global_memory.h"

#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_block.h"

using plat::kernel::MemoryBlock;

namespace {

plat::HandleTable<MemoryBlock>& Blocks() {
    static plat::HandleTable<MemoryBlock> table(plat::ObjectKind::Global);
    return table;
}

MemoryBlock* HeapBlock(HGLOBAL block) {
    MemoryBlock* b = Blocks().get(block.value);
    return b && !b->isResource() ? b : nullptr;
}

// The table counts every entry as Global; a resource block's count moves
// over to its own kind while it lives.
void CountAsResource(int delta) {
    plat::CountObject(plat::ObjectKind::Global, -delta);
    plat::CountObject(plat::ObjectKind::Resource, delta);
}

}  // namespace

namespace plat::kernel {

HGLOBAL NewResourceBlock(const void* data, std::size_t size) {
    const HGLOBAL block(Blocks().add(MemoryBlock::ForResource(data, size)));
    if (block) CountAsResource(+1);
    return block;
}

bool FreeResourceBlock(HGLOBAL block) {
    const MemoryBlock* b = Blocks().get(block.value);
    if (!b || !b->isResource()) return false;
    Blocks().remove(block.value);
    // remove has just taken 1 from Global; this gives it back and takes 1 from Resource, so only
    // the Resource count ends lower.
    CountAsResource(-1);
    return true;
}

}  // namespace plat::kernel

HGLOBAL GlobalAlloc(UINT flags, DWORD size) {
    auto block = MemoryBlock::Allocate(flags, size);
    return block ? HGLOBAL(Blocks().add(std::move(block))) : HGLOBAL();
}

HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD size, UINT /*flags*/) {
    MemoryBlock* b = HeapBlock(block);
    // The handle stays the same after a resize, but pointers from an earlier GlobalLock may no
    // longer be valid. On 0 the old block is kept and still has to be freed.
    return b && b->resize(size) ? block : HGLOBAL();
}

void* GlobalLock(HGLOBAL block) {
    MemoryBlock* b = Blocks().get(block.value);
    return b ? b->lock() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL block) {
    MemoryBlock* b = Blocks().get(block.value);
    return b && b->unlock() ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    const MemoryBlock* b = HeapBlock(block);
    // Getting the handle back means nothing was freed: it is unknown, a resource, or still locked.
    if (!b || b->locked()) return block;
    Blocks().remove(block.value);
    return HGLOBAL();
}

DWORD GlobalSize(HGLOBAL block) {
    const MemoryBlock* b = Blocks().get(block.value);
    return b ? DWORD(b->size()) : 0;
}
