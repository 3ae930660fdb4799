// The platform's string functions over CP932 text.
#include <cstring>
#include <string_view>

#include "platform/kernel/dbcs.h"
#include "platform/kernel/kernel.h"

namespace {

// Null reads as the empty text, so lstrlen gives 0 and lstrcpy stores just the terminator.
std::string_view View(LPCSTR s) { return s ? s : ""; }

}  // namespace

int lstrcmpi(LPCSTR a, LPCSTR b) { return plat::kernel::CompareNoCase(View(a), View(b)); }

int lstrcmp(LPCSTR a, LPCSTR b) {
    const int r = View(a).compare(View(b));  // compares bytes as unsigned
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int lstrlen(LPCSTR s) { return int(View(s).size()); }

LPSTR lstrcpy(LPSTR dest, LPCSTR source) {
    if (!dest) return nullptr;
    const std::string_view s = View(source);
    // The length is taken beforehand and memmove allows overlap, so source may lie inside dest.
    std::memmove(dest, s.data(), s.size());
    dest[s.size()] = '\0';
    return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR source) {
    if (!dest) return nullptr;
    lstrcpy(dest + std::strlen(dest), source);
    return dest;
}

LPSTR AnsiUpper(LPSTR s) {
    if (!s) return nullptr;
    // Stepping by whole characters leaves a trail byte in the range 'a' to 'z' unchanged.
    for (char* p = s; *p; p = AnsiNext(p))
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
    return s;
}

BOOL IsDBCSLeadByte(BYTE b) { return plat::kernel::IsLeadByte(b) ? TRUE : FALSE; }

LPSTR AnsiNext(LPCSTR s) {
    if (!s || !*s) return const_cast<LPSTR>(s);
    // A lead byte right before the terminator counts as one byte, or the walk would jump past the
    // end.
    return const_cast<LPSTR>(s + (IsDBCSLeadByte(BYTE(s[0])) && s[1] ? 2 : 1));
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR s) {
    if (!start || !s || s <= start) return const_cast<LPSTR>(start);
    // Only a walk from the start tells a trail byte from a lead byte.
    LPCSTR p = start;
    for (;;) {
        const LPCSTR next = p + (IsDBCSLeadByte(BYTE(p[0])) && p[1] ? 2 : 1);
        // With a one-byte character, then a two-byte one, s = start + 3 gives start + 1, and so
        // does start + 2.
        if (next >= s) return const_cast<LPSTR>(p);
        p = next;
    }
}
