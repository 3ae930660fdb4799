// Procedure instances as the layer counts them.
#pragma once

namespace plat::user {

void FreeAllProcInstances();

}  // namespace plat::user
