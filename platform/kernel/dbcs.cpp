/*
 * Compares and matches CP932 text without mistaking a trail byte for a letter or a wildcard. The
 * walks step by CharSizeAt from the start of the text; CompareNoCase goes byte by byte and carries
 * a trail flag instead.
 */
#include "platform/kernel/dbcs.h"

namespace plat::kernel {

bool EndsInLoneLeadByte(std::string_view s) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size(); i += CharSizeAt(s, i)) last = i;
    // The bytes 83 83 are one whole character starting at 0, so the answer is false; in 41 83 the
    // last character starts at the last byte and is a lead byte, so it is true.
    return !s.empty() && last == s.size() - 1 && IsLeadByte(static_cast<unsigned char>(s[last]));
}

int CompareNoCase(std::string_view a, std::string_view b) {
    bool trail = false;
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        // Past its end a text reads as 0, so "ab" sorts before "abc".
        unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        // Up to here both texts are equal, so a trail byte is one in both.
        if (!trail) {
            ca = FoldCase(ca);
            cb = FoldCase(cb);
        }
        if (ca != cb) return ca < cb ? -1 : 1;
        trail = !trail && IsLeadByte(ca);
    }
    return 0;
}

namespace {

bool SameChar(std::string_view pattern, std::size_t p, std::string_view name, std::size_t n) {
    const std::size_t size = CharSizeAt(pattern, p);
    if (size != CharSizeAt(name, n)) return false;
    if (size == 2) return pattern.substr(p, 2) == name.substr(n, 2);
    return FoldCase(static_cast<unsigned char>(pattern[p])) == FoldCase(static_cast<unsigned char>(name[n]));
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    // Greedy with one backtrack point, the last '*': linear in practice.
    constexpr std::size_t none = std::string_view::npos;
    std::size_t p = 0, n = 0, starP = none, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharSizeAt(name, n);
        } else if (p < pattern.size() && SameChar(pattern, p, name, n)) {
            p += CharSizeAt(pattern, p);
            n += CharSizeAt(name, n);
        } else if (starP != none) {
            // The last '*' takes one more whole character and the rest is tried again: with
            // "*.png" and "a.b.png" the '.' at 1 fails on the 'b' after it, and the retries reach
            // the '.' at 3, which matches to the end.
            starN += CharSizeAt(name, starN);
            n = starN;
            p = starP;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace plat::kernel
