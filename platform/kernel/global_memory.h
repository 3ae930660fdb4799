// Global handles for the data of loaded resources. A resource block shares
// the handle space of the global heap, so GlobalLock gives its data (for
// reading only) and GlobalUnlock unlocks it; it counts as a Resource object,
// not as a Global one. GlobalFree refuses it: only FreeResourceBlock frees it.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace plat::kernel {

// The data stays owned by the caller and must outlive the block. 0 when no
// handle is left.
HGLOBAL NewResourceBlock(const void* data, std::size_t size);
// true when `block` was a resource block and is now freed, locked or not.
bool FreeResourceBlock(HGLOBAL block);

}  // namespace plat::kernel
