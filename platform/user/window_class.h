// The registered window classes.
#pragma once

#include <memory>

#include "platform/user/window.h"

namespace plat::user {

// The class a window of `instance` gets for `name`: the instance's own class,
// else one registered without an instance (the layer's), else any of that name.
std::shared_ptr<const WindowClass> FindClass(LPCSTR name, HINSTANCE instance);
void ForgetAllClasses();

}  // namespace plat::user
