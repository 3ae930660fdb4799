// What a compiled script holds: resources with CP932 names and their bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/rc/diagnostics.h"
#include "tools/rc/lexer.h"

namespace rc {

inline constexpr std::uint16_t kTypeBitmap = 2;
inline constexpr std::uint16_t kTypeIcon = 3;
inline constexpr std::uint16_t kTypeDialog = 5;
inline constexpr std::uint16_t kTypeString = 6;
inline constexpr std::uint16_t kTypeGroupIcon = 14;

// A text (CP932) or, when `text` is empty, a number.
struct ResourceName {
    std::string text;
    std::uint16_t id = 0;
    std::string shown;  // a text name as the script wrote it (UTF-8), for messages

    static ResourceName Number(std::uint16_t id) {
        ResourceName n;
        n.id = id;
        return n;
    }
    bool isText() const { return !text.empty(); }
    bool sameAs(const ResourceName& other) const;  // texts ignoring ASCII case
    std::string describe() const;
};

struct Resource {
    ResourceName type;
    ResourceName name;
    std::vector<unsigned char> data;
    Location where;
};

// Reads the whole script; throws CompileError on the first fault.
std::vector<Resource> ParseScript(Lexer& lexer);

}  // namespace rc
