// The message-filter hook chain.
#pragma once

namespace plat::user {

void UnhookAll();

}  // namespace plat::user
