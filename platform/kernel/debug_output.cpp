// OutputDebugString: the program's word for whoever started it (a terminal,
// a daemon's log) goes to standard error, in the host's UTF-8.
#include <cstdio>

#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"

void OutputDebugString(LPCSTR text) {
    const std::string utf8 = plat::kernel::Cp932ToUtf8(text).value_or(text);
    std::fputs(utf8.c_str(), stderr);
    std::fflush(stderr);
}
