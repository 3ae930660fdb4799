#include "platform/backend/backend.h"

#include <stdexcept>

namespace plat {

namespace {

std::unique_ptr<Backend>& Installed() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

}  // namespace

Backend& CurrentBackend() {
    auto& backend = Installed();
    // Every path into the outside world goes through here: a missing backend
    // is a mistake of the program's start-up (or a test's set-up).
    if (!backend) throw std::logic_error("no backend installed: plat::SetBackend must come first");
    return *backend;
}

void SetBackend(std::unique_ptr<Backend> backend) { Installed() = std::move(backend); }

bool HasBackend() { return Installed() != nullptr; }

}  // namespace plat
