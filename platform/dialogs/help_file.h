// Help files of this layer: UTF-8 text, read into CP932.
//
//   SORANE-HELP 1
//   TITLE <the file's title>
//   TOPIC <context number> <the topic's title>
//   <the topic's text, line by line, up to the next TOPIC line>
//
// The first line must be the mark; TITLE is optional; a context number is
// decimal and names one topic only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace plat::dialogs {

struct HelpTopic {
    DWORD context = 0;
    std::string title;  // CP932
    std::string text;   // CP932, lines ended by '\n'
};

struct HelpFile {
    std::string title;  // CP932
    std::vector<HelpTopic> topics;

    const HelpTopic* topic(DWORD context) const;
};

// Nothing for a text without the mark, with a bad TOPIC line, a repeated
// context number, or text that is not UTF-8 or has no CP932 form.
std::optional<HelpFile> ParseHelpFile(std::string_view utf8);

// The file a program names: a "HELP" resource of its module with the file's
// name (without its directory), else the file itself, found as the program's
// paths are (a bare name in the Windows directory).
std::optional<HelpFile> LoadHelpFile(HINSTANCE module, LPCSTR name);

}  // namespace plat::dialogs
