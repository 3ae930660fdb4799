#include "platform/kernel/codepage_iconv.h"

#include <iconv.h>

#include <cerrno>

namespace plat::kernel {

namespace {

// One converter per direction and thread: opening one loads a gconv module,
// too slow to repeat for every file name.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> convert(std::string_view in) {
        if (!ok()) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        std::string out(in.size() * 3 + 4, '\0');        // CP932 -> UTF-8 grows at most 3 times
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t used = 0;
        for (;;) {
            char* dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            // A character that iconv could only approximate counts as not convertible.
            if (r != std::size_t(-1)) {
                if (r != 0) return std::nullopt;
                break;
            }
            if (errno != E2BIG) return std::nullopt;  // EILSEQ or an incomplete character
            out.resize(out.size() * 2);
        }
        out.resize(used);
        return out;
    }

private:
    bool ok() const { return cd_ != iconv_t(-1); }
    iconv_t cd_;
};

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    thread_local Converter converter("UTF-8", "CP932");
    return converter.convert(cp932);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    return converter.convert(utf8);
}

}  // namespace plat::kernel
