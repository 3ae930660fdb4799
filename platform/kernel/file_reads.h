// A record of the reads the layer serves, for tests of the readers that must
// read in pieces of a limited size. Off unless a test switches it on.
#pragma once

#include <vector>

#include "platform/types.h"

namespace plat {

// Starts a fresh record (on) or stops recording and forgets it (off).
void RecordFileReads(bool on);

// The byte counts asked of _lread since recording began, oldest first.
const std::vector<UINT>& RecordedFileReads();

}  // namespace plat
