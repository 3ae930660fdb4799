// wsprintf: the conversions the system uses, with the flags '-' and '0', a
// width and, for %s, a precision. LONG and DWORD are as wide as int here,
// so %ld and %d read the same argument.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"

namespace {

constexpr std::size_t kMaxOutput = 1024;  // bytes, the terminating zero included

// Remainders come lowest digit first, so each goes in at the front: 26 in base 16 yields 'a', then
// '1', giving "1a". The loop runs once even for 0, which gives "0".
std::string Digits(unsigned value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % base]);
        value /= base;
    } while (value);
    return out;
}

struct Conversion {
    bool left = false;
    bool zeros = false;
    std::size_t width = 0;
    // npos stands for no precision: no text is longer, so %s is then not cut.
    std::size_t precision = std::string::npos;
};

// Moves the caller's pointer past the digits; with none it returns 0, so "%.s" prints no
// characters. Capping at every step keeps a long run of digits from overflowing.
std::size_t ReadNumber(const char*& p) {
    std::size_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) n = std::min<std::size_t>(n * 10 + std::size_t(*p - '0'), kMaxOutput);
    return n;
}

void Append(std::string& out, std::string field, const Conversion& conv, bool numeric) {
    if (field.size() < conv.width) {
        const std::size_t pad = conv.width - field.size();
        if (conv.left) {
            field.append(pad, ' ');
        } else if (conv.zeros && numeric) {
            // Zeros go after the sign: -5 in width 4 becomes "-005". '-' wins over '0', and text
            // is padded with blanks.
            field.insert(field[0] == '-' ? 1 : 0, pad, '0');
        } else {
            field.insert(0, pad, ' ');
        }
    }
    out += field;
}

}  // namespace

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer) return 0;
    std::string out;
    va_list args;
    va_start(args, format);
    for (const char* p = format ? format : ""; *p && out.size() < kMaxOutput; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char* start = p++;
        Conversion conv;
        // Takes leading zeros before the width is read: "%05d" sets zeros, then width 5.
        for (; *p == '-' || *p == '0'; ++p) (*p == '-' ? conv.left : conv.zeros) = true;
        conv.width = ReadNumber(p);
        if (*p == '.') conv.precision = ReadNumber(++p);
        if (*p == 'l' || *p == 'h') ++p;
        switch (*p) {
            case 'd':
            case 'i': {
                const int v = va_arg(args, int);
                // Negated as unsigned, since the lowest int has no positive counterpart: it gives
                // 2147483648 without signed overflow.
                const unsigned magnitude = v < 0 ? 0u - unsigned(v) : unsigned(v);
                Append(out, std::string(v < 0 ? "-" : "").append(Digits(magnitude, 10, false)), conv, true);
                break;
            }
            case 'u': Append(out, Digits(va_arg(args, unsigned), 10, false), conv, true); break;
            case 'x': Append(out, Digits(va_arg(args, unsigned), 16, false), conv, true); break;
            case 'X': Append(out, Digits(va_arg(args, unsigned), 16, true), conv, true); break;
            case 'c': Append(out, std::string(1, char(va_arg(args, int))), conv, false); break;
            case 's': {
                const char* s = va_arg(args, const char*);
                std::string text = s ? s : "(null)";
                // Cut before padding: "%5.2s" with "abc" gives three blanks and "ab".
                if (text.size() > conv.precision) text.resize(conv.precision);
                Append(out, std::move(text), conv, false);
                break;
            }
            case '%': out += '%'; break;
            case '\0':  // the format ends inside a conversion: keep it as text
                out.append(start, p);
                // Steps back so that the loop's ++p lands on the terminator again and not past it.
                --p;
                break;
            default:  // not a conversion: keep it as text
                out.append(start, p + 1);
                break;
        }
    }
    va_end(args);
    // The last field can carry the text past the limit, so at most 1023 bytes are copied, leaving
    // room for the zero, which the result doesn't count.
    const std::size_t n = std::min(out.size(), kMaxOutput - 1);
    std::memcpy(buffer, out.data(), n);
    buffer[n] = '\0';
    return int(n);
}
