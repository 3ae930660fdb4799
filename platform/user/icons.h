// Icons by handle.
#pragma once

namespace plat::user {

// Icons loaded from modules go; the system's stay.
void DestroyModuleIcons();

}  // namespace plat::user
