/*
 * Converts text between UTF-8 and CP932 through iconv, turning each failure into an empty
 * optional. Both public functions hand their input to Convert with a converter that is opened on
 * first use and then kept in a static. Because that handle is shared between calls, Convert resets
 * its state before reading.
 */
#include "tools/rc/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <vector>

namespace rc {

namespace {

struct IconvCloser {
    void operator()(iconv_t* cd) const {
        iconv_close(*cd);
        delete cd;
    }
};
using Converter = std::unique_ptr<iconv_t, IconvCloser>;

Converter Open(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    return Converter(new iconv_t(cd));
}

std::optional<std::string> Convert(iconv_t cd, std::string_view in) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    std::vector<char> source(in.begin(), in.end());
    std::string out;
    char* inPtr = source.data();
    std::size_t inLeft = source.size();
    char buffer[256];
    // A full buffer makes iconv fail with E2BIG after advancing inPtr, so the loop keeps those
    // bytes and goes on. Malformed or cut-off input fails otherwise and discards the partial
    // output.
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr);
        if (r == std::size_t(-1) && errno != E2BIG) return std::nullopt;
        if (r != std::size_t(-1) && r > 0) return std::nullopt;  // converted by approximation
    }
    return out;
}

}  // namespace

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    // CP932 has nothing beyond the Basic Multilingual Plane, where UTF-8
    // takes four bytes; glibc's iconv would drop its tag characters silently.
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xF8) == 0xF0) return std::nullopt;
    static Converter cd = Open("CP932", "UTF-8");
    return Convert(*cd, utf8);
}

std::optional<char32_t> Cp932ToCodePoint(std::string_view cp932) {
    static Converter cd = Open("UTF-32LE", "CP932");
    auto out = Convert(*cd, cp932);
    // One code point is four UTF-32LE bytes, so empty input or two characters give nothing; 42 30
    // 00 00 becomes U+3042.
    if (!out || out->size() != 4) return std::nullopt;
    auto b = [&](int i) { return char32_t((unsigned char)(*out)[i]); };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

}  // namespace rc
