/*
 * Converts text between CP932 and UTF-8 one character at a time by table lookup, with a UTF-16
 * unit or code point as the step between. Both directions are strict: the first character that is
 * malformed or has no mapping makes the whole result nullopt, so no partial text is returned.
 */
#include "platform/kernel/codepage.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace plat::kernel {

namespace cp932 {
// codepage_tables.cpp, made at build time by tools/cp932/cp932tables.py.
extern const std::uint8_t kLeads[60];
extern const char16_t kSingle[1][256];          // byte -> character, 0xFFFF none
extern const char16_t kDouble[60][192];         // [lead][trail - 0x40] -> character
extern const std::uint16_t kPageIndex[1][256];  // high byte -> page of kPages, 0xFFFF none
extern const std::uint16_t kPages[][256];       // low byte -> code, 0 none (but for U+0000)
}  // namespace cp932

namespace {

constexpr char16_t kNone = 0xFFFF;
constexpr int kTrailFirst = 0x40;

// The row of kDouble for a lead byte, or -1 for any other byte. The binary search needs kLeads in
// ascending order.
int LeadRow(unsigned char byte) {
    const auto* end = std::end(cp932::kLeads);
    const auto* at = std::lower_bound(std::begin(cp932::kLeads), end, byte);
    return at != end && *at == byte ? int(at - std::begin(cp932::kLeads)) : -1;
}

// Three bytes are the longest form written, enough because the caller passes a single char16_t:
// U+3042 becomes E3 81 82.
void PutUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The next character of UTF-8 text, nothing when the bytes there are no
// well-formed character (overlong, a surrogate, cut short, past U+10FFFF).
std::optional<char32_t> TakeUtf8(std::string_view text, std::size_t& at) {
    const unsigned char first = text[at];
    int more = 0;
    char32_t c = 0, least = 0;
    if (first < 0x80) {
        ++at;
        return first;
    } else if ((first & 0xE0) == 0xC0) {
        more = 1, c = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        more = 2, c = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        more = 3, c = first & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // The remaining size counts the first byte too, so it must exceed `more`; this keeps the
    // loop's reads inside the text.
    if (text.size() - at <= std::size_t(more)) return std::nullopt;
    for (int i = 1; i <= more; ++i) {
        const unsigned char next = text[at + i];
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    // `least` is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
    at += more + 1;
    return c;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = text[i];
        char16_t c = cp932::kSingle[0][byte];
        if (const int row = LeadRow(byte); row >= 0) {
            if (i + 1 == text.size()) return std::nullopt;
            const unsigned char trail = text[++i];
            // A trail below 0x40 would index before the row; the highest, 0xFF, gives 191, the
            // row's last entry.
            c = trail < kTrailFirst ? kNone : cp932::kDouble[row][trail - kTrailFirst];
        }
        if (c == kNone) return std::nullopt;
        PutUtf8(out, c);
    }
    return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = TakeUtf8(text, at);
        // kPageIndex covers high bytes up to 0xFF only, so larger characters must stop here.
        if (!c || *c > 0xFFFF) return std::nullopt;
        const std::uint16_t page = cp932::kPageIndex[0][*c >> 8];
        const std::uint16_t code = page == 0xFFFF ? 0 : cp932::kPages[page][*c & 0xFF];
        // Code 0 means no mapping, except for U+0000, which converts to a zero byte.
        if (code == 0 && *c != 0) return std::nullopt;
        // A double-byte code goes out lead byte first: 0x82A0 as 82, then A0.
        if (code > 0xFF) out += char(code >> 8);
        out += char(code & 0xFF);
    }
    return out;
}

}  // namespace plat::kernel
