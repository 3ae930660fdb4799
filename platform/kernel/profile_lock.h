// Keeps the other writers of a profile out for a whole update (read, change,
// replace), so that no one's change is lost. Readers need no lock: a file is
// only ever replaced whole.
#pragma once

#include <string>

#include "platform/kernel/unique_fd.h"

namespace plat::kernel {

// An exclusive flock on ".NAME.lock" beside the file at `path`, held until
// the descriptor closes. The lock is on a file of its own because the
// profile is replaced by a rename, so a lock on it would not hold the next
// writer. The lock file is made owner-only, not followed if it is a link
// (ELOOP) and refused unless it is a regular file of the user's own (EACCES).
// An empty descriptor with errno set when it cannot be had, EWOULDBLOCK when
// another writer held it for three seconds.
UniqueFd LockProfile(const std::string& path);

}  // namespace plat::kernel
