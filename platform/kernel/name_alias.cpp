/*
 * Builds a short ASCII alias from a hash of a host file name and finds the file again from it. The
 * hash cannot be reversed, so the lookup lists the directory, computes the alias of each entry and
 * compares. Changing the hash, the digits or the extension rule would therefore break aliases
 * handed out earlier.
 */
#include "platform/kernel/name_alias.h"

#include <dirent.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace plat {

namespace {

constexpr std::size_t kHashDigits = 8;
constexpr std::size_t kLongestExtension = 4;  // ".jpeg" keeps its name

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// ".bmp" of "photo.bmp"; empty unless it is 1 to 4 ASCII letters or digits.
std::string_view Extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A dot in first place starts a hidden name, not an extension: ".bmp" gives an empty result.
    if (dot == std::string_view::npos || dot == 0) return {};
    const std::string_view extension = name.substr(dot);
    if (extension.size() < 2 || extension.size() > kLongestExtension + 1) return {};
    for (char c : extension.substr(1))
        if (!IsAsciiAlnum(c)) return {};
    return extension;
}

// FNV-1a: stable from run to run and from build to build.
std::uint32_t Hash(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

std::string NameAlias(std::string_view hostName) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string alias = "~";
    const std::uint32_t h = Hash(hostName);
    // Takes four bits at a time from the top and keeps leading zeros, so there are always eight
    // digits: 0x1F becomes 0000001F.
    for (int shift = 28; shift >= 0; shift -= 4) alias += digits[(h >> shift) & 0xF];
    alias += Extension(hostName);
    return alias;
}

bool IsNameAlias(std::string_view name) {
    if (name.size() < 1 + kHashDigits || name[0] != '~') return false;
    for (char c : name.substr(1, kHashDigits))
        if (!IsUpperHex(c)) return false;
    const std::string_view rest = name.substr(1 + kHashDigits);
    // What follows the digits must be nothing or one whole extension: "~1F2E3D4Cx.bmp" fails
    // because "x.bmp" is not ".bmp".
    return rest.empty() || Extension(name) == rest;
}

std::optional<std::string> AliasedHostName(const std::string& hostDirectory, std::string_view alias) {
    // Testing the form first spares ordinary missing names a scan of the directory.
    if (!IsNameAlias(alias)) return {};
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(hostDirectory.c_str()), closedir);
    if (!listing) return {};
    while (const dirent* entry = readdir(listing.get())) {
        // Should two names share an alias, the first one in listing order is taken.
        if (NameAlias(entry->d_name) == alias) return std::string(entry->d_name);
    }
    return {};
}

}  // namespace plat
