// The help-file reader on any bytes: it reads them without fault, and a file
// it takes holds topics of distinct context numbers, none ending in a blank
// line, and reads back the same when written out again.
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "platform/dialogs/help_file.h"
#include "platform/kernel/codepage.h"

namespace {

using fuzz::Check;
using plat::dialogs::HelpFile;

std::string Utf8(const std::string& cp932) {
    const auto utf8 = plat::kernel::Cp932ToUtf8(cp932);
    Check(utf8.has_value(), "the texts read have a UTF-8 form");
    return *utf8;
}

// Each line ended by CR LF, so that a CR the line itself ends in is kept.
std::string Written(const HelpFile& file) {
    std::string out = "SORANE-HELP 1\r\nTITLE " + Utf8(file.title) + "\r\n";
    for (const auto& topic : file.topics) {
        out += "TOPIC " + std::to_string(topic.context) + " " + Utf8(topic.title) + "\r\n";
        const std::string text = Utf8(topic.text);
        for (std::size_t begin = 0, end; begin < text.size(); begin = end + 1) {
            end = text.find('\n', begin);
            Check(end != std::string::npos, "every line of a topic's text ends in a line break");
            out += text.substr(begin, end - begin) + "\r\n";
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const auto file = plat::dialogs::ParseHelpFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!file) return 0;
    for (const auto& topic : file->topics) {
        Check(file->topic(topic.context) == &topic, "a context number names one topic");
        Check(!topic.text.ends_with("\n\n") && topic.text != "\n", "a topic's text ends in no blank line");
    }
    const auto again = plat::dialogs::ParseHelpFile(Written(*file));
    Check(again.has_value(), "a file read, written out again, is read");
    Check(again->title == file->title && again->topics.size() == file->topics.size(), "... with its title and topics");
    for (std::size_t i = 0; i < file->topics.size(); ++i) {
        const auto &a = file->topics[i], &b = again->topics[i];
        Check(a.context == b.context && a.title == b.title && a.text == b.text, "... each topic as it was");
    }
    return 0;
}
