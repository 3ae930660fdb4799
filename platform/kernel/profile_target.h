// Which file a profile name stands for, so that no one can make the program
// read or write a file of theirs choosing by planting a symbolic link.
#pragma once

#include <optional>
#include <string>

namespace plat::kernel {

// The host path to open, and to replace with the new contents on a write:
// - the path itself when nothing is there yet or a regular file is;
// - for a symbolic link of the user's own (a dotfiles set-up), its target,
//   when that is a regular file of the user's own: the target is replaced in
//   its own directory and the link stays;
// nullopt with errno otherwise: ELOOP for any other link, EISDIR for a
// directory, EINVAL for any other kind of file, the cause when the path or
// a link's target cannot be looked at.
std::optional<std::string> ProfileTarget(const std::string& path);

}  // namespace plat::kernel
