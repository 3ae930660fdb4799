#include "platform/backend/sdl/quiet_alsa.h"

#include <dlfcn.h>

#include <memory>

namespace plat::sdl {
namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void IgnoreReport(const char*, int, const char*, int, const char*, ...) {}

struct LibraryCloser {
    void operator()(void* library) const { dlclose(library); }
};

}  // namespace

void SilenceAlsaReports() {
    // SDL loads the same library when it opens audio, and finds the handler set.
    static const std::unique_ptr<void, LibraryCloser> alsa(dlopen("libasound.so.2", RTLD_LAZY));
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa.get(), "snd_lib_error_set_handler"))) set(IgnoreReport);
}

}  // namespace plat::sdl
