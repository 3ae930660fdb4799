// Started by the start-up tests: runs through RunProgram on the headless
// backend, prints what its main routine was given, and holds on (and so
// holds the instance lock) until its standard input closes.
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/program/startup.h"
#include "platform/user/user.h"

namespace {

int ProbeMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    std::printf("instance=%d previous=%d show=%d dumpable=%d line=", instance ? 1 : 0, previous ? 1 : 0, show,
                prctl(PR_GET_DUMPABLE));
    for (const char* p = commandLine; *p; ++p) std::printf("%02x", unsigned(static_cast<unsigned char>(*p)));
    std::printf("\n");
    std::fflush(stdout);
    char c;
    while (read(0, &c, 1) > 0) {
    }
    return 5;
}

}  // namespace

int main(int argc, char** argv) {
    static const plat::ModuleImage module{"PROBE", "start-up probe", {}};
    return plat::RunProgram(argc, argv, module, ProbeMain);
}
