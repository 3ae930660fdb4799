// The system's own icons (LoadIcon with no instance), drawn by the layer.
#pragma once

#include <optional>

#include "platform/user/icon_image.h"

namespace plat::user {

// IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK by number.
std::optional<IconImage> DrawSystemIcon(WORD id);

}  // namespace plat::user
