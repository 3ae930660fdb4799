/*
 * Turns UTF-8 help text, taken from a module's resource or else from a file, into a title and a
 * list of numbered topics held in CP932. LoadHelpFile picks the source and hands the whole text to
 * ParseHelpFile, which walks it once, line by line, by shortening a view of the unread rest. The
 * first line that breaks the format fails the whole parse, so a caller gets a complete help file
 * or nothing.
 */
#include "platform/dialogs/help_file.h"

#include <charconv>

#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/whole_file.h"

namespace plat::dialogs {

namespace {

constexpr std::string_view kMark = "SORANE-HELP 1";
constexpr std::size_t kLargestFile = 1 << 20;

// The next line without its end ("\n" or "\r\n"); false at the end of the text.
bool NextLine(std::string_view& rest, std::string_view& line) {
    // A text that ends in a line break gives no extra empty line after it, since the rest is then
    // empty.
    if (rest.empty()) return false;
    std::size_t end = rest.find('\n');
    line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

bool StartsWith(std::string_view line, std::string_view word) {
    // The word must stand alone: "TOPIC 5" and a bare "TOPIC" match, "TOPICS" does not.
    return line.substr(0, word.size()) == word && (line.size() == word.size() || line[word.size()] == ' ');
}

std::string_view After(std::string_view line, std::string_view word) {
    return line.size() > word.size() ? line.substr(word.size() + 1) : std::string_view();
}

bool ReadTopicLine(std::string_view line, HelpTopic& topic) {
    std::string_view rest = After(line, "TOPIC");
    // For "TOPIC 12 Intro" the number stops before " Intro"; a sign, a second space before the
    // digits or a value too large for a DWORD is an error.
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), topic.context);
    if (error != std::errc() || end == rest.data()) return false;
    rest.remove_prefix(std::size_t(end - rest.data()));
    if (!rest.empty() && rest.front() != ' ') return false;
    auto title = kernel::Utf8ToCp932(rest.empty() ? rest : rest.substr(1));
    if (!title) return false;
    topic.title = *title;
    return true;
}

// Blank lines at the end of a topic are no part of it.
void TrimEnd(std::string& text) {
    while (text.size() >= 2 && text.ends_with("\n\n")) text.pop_back();
    if (text == "\n") text.clear();
}

std::optional<std::string> ResourceText(HINSTANCE module, LPCSTR name) {
    if (!module) return std::nullopt;
    HRSRC info = FindResource(module, name, "HELP");
    if (!info) return std::nullopt;
    HGLOBAL block = LoadResource(module, info);
    if (!block) return std::nullopt;
    std::optional<std::string> text;
    // Copied by its size, so the bytes need no closing zero, and before the block is released
    // below.
    if (const auto* data = static_cast<const char*>(LockResource(block)))
        text.emplace(data, SizeofResource(module, info));
    GlobalUnlock(block);
    FreeResource(block);
    return text;
}

}  // namespace

const HelpTopic* HelpFile::topic(DWORD context) const {
    for (const HelpTopic& t : topics)
        if (t.context == context) return &t;
    return nullptr;
}

std::optional<HelpFile> ParseHelpFile(std::string_view utf8) {
    std::string_view rest = utf8, line;
    if (!NextLine(rest, line) || line != kMark) return std::nullopt;
    HelpFile file;
    HelpTopic* current = nullptr;
    while (NextLine(rest, line)) {
        if (StartsWith(line, "TOPIC")) {
            HelpTopic topic;
            if (!ReadTopicLine(line, topic) || file.topic(topic.context)) return std::nullopt;
            file.topics.push_back(std::move(topic));
            // push_back may move the topics in memory, so the pointer is taken anew after each
            // one.
            current = &file.topics.back();
        } else if (!current && StartsWith(line, "TITLE")) {
            // A further TITLE line before the first topic replaces the title; after that topic it
            // is ordinary text.
            auto title = kernel::Utf8ToCp932(After(line, "TITLE"));
            if (!title) return std::nullopt;
            file.title = *title;
        } else if (current) {
            auto text = kernel::Utf8ToCp932(line);
            if (!text) return std::nullopt;
            current->text += *text + "\n";
        } else if (!line.empty()) {
            return std::nullopt;  // nothing but the title comes before the first topic
        }
    }
    for (HelpTopic& topic : file.topics) TrimEnd(topic.text);
    return file;
}

std::optional<HelpFile> LoadHelpFile(HINSTANCE module, LPCSTR name) {
    if (!name || !*name) return std::nullopt;
    std::string_view path(name);
    std::string baseName(path.substr(FileNameOffset(path)));
    // A resource that is found decides the result: if it does not parse, the file is not tried.
    if (auto text = ResourceText(module, baseName.c_str())) return ParseHelpFile(*text);
    std::string host = HostPath(name);
    if (host.empty()) return std::nullopt;
    kernel::WholeFile file = kernel::ReadWholeFile(host, kLargestFile);
    // A partial read is refused, since a cut-off text could still parse and silently lose topics.
    if (file.status != kernel::WholeFile::Status::Read || !file.complete) return std::nullopt;
    return ParseHelpFile(file.text);
}

}  // namespace plat::dialogs
