// The names a script may use in its expressions: styles, and the command
// numbers of OK and Cancel.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rc {

std::optional<std::uint32_t> StyleConstant(std::string_view name);

}  // namespace rc
