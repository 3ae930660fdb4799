// An .ico file split into its images; the group that names them is laid out
// by platform/kernel/icon_group.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/kernel/icon_group.h"

namespace rc {

struct IconImage {
    plat::IconGroupEntry entry;  // id not yet given
    std::vector<unsigned char> data;
};

// Nothing when the file is not an icon file or an image lies outside it.
std::optional<std::vector<IconImage>> ParseIconFile(const std::vector<unsigned char>& file);

}  // namespace rc
