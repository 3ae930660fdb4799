// The CP932 conversions on any bytes, taken as CP932 and as UTF-8: text that
// converts comes back as the same characters, and the resource compiler
// converts its scripts' texts exactly as the layer does.
#include <string_view>

#include "fuzz/check.h"
#include "platform/kernel/codepage.h"
#include "tools/rc/cp932.h"

using fuzz::Check;
using plat::kernel::Cp932ToUtf8;
using plat::kernel::Utf8ToCp932;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (const auto utf8 = Cp932ToUtf8(bytes)) {
        // CP932 holds a few characters twice; written back, each takes one of its codes.
        const auto cp932 = Utf8ToCp932(*utf8);
        Check(cp932.has_value(), "CP932 text read can be written back");
        Check(cp932->size() == bytes.size() && Cp932ToUtf8(*cp932) == utf8, "... as the same characters");
    }

    const auto cp932 = Utf8ToCp932(bytes);
    Check(cp932 == rc::Utf8ToCp932(bytes), "the resource compiler converts as the layer does");
    if (cp932) {
        const auto utf8 = Cp932ToUtf8(*cp932);
        Check(utf8.has_value() && Utf8ToCp932(*utf8) == cp932, "CP932 text written reads back as written");
    }
    return 0;
}
