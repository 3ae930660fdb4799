// Handing the visible top-level windows' pictures to the backend.
#pragma once

namespace plat::user {

void PresentWindows();

}  // namespace plat::user
