// The text of a profile file: "[section]" lines, each followed by its
// "key=value" lines. Everything else (comments, blank or broken lines) is
// kept as it is. Section and key names are matched with surrounding blanks
// trimmed and without regard to ASCII case; the value is what follows the
// first '=', without the blanks and tabs around it, as people who edit such
// files by hand expect. Of sections and of keys of the same name the first
// one counts. Lines end in LF or CRLF (a CR ending the text ends its last
// line); lines added take the style of the file's first line, LF for a file
// without one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::kernel {

class ProfileText {
public:
    explicit ProfileText(std::string_view text) : text_(text) {}

    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    std::vector<std::string_view> sectionNames() const;
    std::vector<std::string_view> keyNames(std::string_view section) const;

    // The whole text after the change: the key set (its value replaced with
    // the blanks around it left as they were, or the key added at the end of
    // its section, the section at the end of the file), the key or the whole
    // section removed. Names and the value must be valid (see below).
    std::string withValue(std::string_view section, std::string_view key, std::string_view value) const;
    std::string withoutKey(std::string_view section, std::string_view key) const;
    std::string withoutSection(std::string_view section) const;

    // What can be written so that it reads back the same: no line breaks, a
    // section name without ']', a key not empty, without '=' and not
    // beginning with '[' or ';', names that do not end in a lead byte
    // without its trail (it would take the ']' or '=' after it), a value
    // that neither begins nor ends with a blank or a tab.
    static bool ValidSection(std::string_view section);
    static bool ValidKey(std::string_view key);
    static bool ValidValue(std::string_view value);

private:
    struct Line {
        std::size_t begin, end, next;  // end before the line break, next after it
    };
    struct Section {
        std::string_view name;
        std::size_t begin;    // of the "[name]" line
        std::size_t body;     // after it
        std::size_t end;      // of the next section line, or of the text
        std::size_t lastKey;  // after the section's last key line (body when none)
    };

    std::optional<Line> lineAt(std::size_t pos) const;
    std::string_view textOf(const Line& line) const { return text_.substr(line.begin, line.end - line.begin); }
    std::optional<Section> sectionAt(std::size_t pos) const;  // the first at or after pos
    std::optional<Section> find(std::string_view section) const;
    // f(line, key line) for each key line of the section until f returns true
    template <class F>
    void forEachKey(const Section& section, F&& f) const;
    std::string lineBreak() const;

    std::string_view text_;
};

}  // namespace plat::kernel
