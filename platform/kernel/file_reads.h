// For tests of the layer's file readers: a record of the reads the layer
// serves (for readers that must read in pieces of a limited size), off unless
// a test switches it on, and a change made to the files just before an open
// (for readers that must survive a file changing under them).
#pragma once

#include <functional>
#include <vector>

#include "platform/types.h"

namespace plat {

// Starts a fresh record (on) or stops recording and forgets it (off).
void RecordFileReads(bool on);

// The byte counts asked of _lread since recording began, oldest first.
const std::vector<UINT>& RecordedFileReads();

// Runs `change` once, just before the next OpenFile opens its file.
void BeforeNextOpen(std::function<void()> change);

}  // namespace plat
