#include "platform/kernel/profile_text.h"

#include <algorithm>

#include "platform/kernel/dbcs.h"

namespace plat::kernel {

namespace {

constexpr std::string_view kValueBlanks = " \t";
// NUL counts as a blank around names too: a crash of some other writer can
// leave runs of zeros where a line was. A value is cut at its first NUL anyway.
constexpr std::string_view kNameBlanks{" \t\0", 3};

// An all-blank text trims to the empty text at its end.
std::string_view Trim(std::string_view s, std::string_view blanks = kNameBlanks) {
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return s.substr(s.size());
    return s.substr(first, s.find_last_not_of(blanks) + 1 - first);
}

bool SameName(std::string_view a, std::string_view b) { return CompareNoCase(Trim(a), Trim(b)) == 0; }

// The offset of c in s, never taking a trail byte for it.
std::size_t FindChar(std::string_view s, char c, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); i += CharSizeAt(s, i))
        if (s[i] == c) return i;
    return std::string_view::npos;
}

std::optional<std::string_view> SectionNameOf(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    const std::size_t close = FindChar(t, ']', 1);
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::size_t valueBegin, valueEnd;  // in the line, without the blanks around the value
};

std::optional<KeyLine> KeyOf(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
    const std::size_t eq = FindChar(line, '=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view value = Trim(line.substr(eq + 1), kValueBlanks);
    const std::size_t begin = std::size_t(value.data() - line.data());
    return KeyLine{Trim(line.substr(0, eq)), begin, begin + value.size()};
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool EndsWithBlankLine(std::string_view s) {
    if (s.ends_with("\r\n"))
        s.remove_suffix(2);
    else if (s.ends_with('\n'))
        s.remove_suffix(1);
    else
        return false;
    return s.empty() || s.ends_with('\n');
}

// What ends the text's last line when it lacks its break: the LF of a CRLF
// cut after its CR, else a whole break.
std::string LastLineBreak(std::string_view text, const std::string& eol) { return text.ends_with('\r') ? "\n" : eol; }

struct Edit {
    std::size_t begin, end;
    std::string replacement;
};

// Edits in ascending order, not overlapping.
std::string Splice(std::string_view text, const std::vector<Edit>& edits) {
    std::string out;
    std::size_t pos = 0;
    for (const Edit& e : edits) {
        out.append(text.substr(pos, e.begin - pos));
        out += e.replacement;
        pos = e.end;
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace

bool ProfileText::ValidSection(std::string_view section) {
    const std::string_view t = Trim(section);
    return !t.empty() && !EndsInLoneLeadByte(t) && !HasLineBreak(section) &&
           FindChar(section, ']') == std::string_view::npos;
}

bool ProfileText::ValidKey(std::string_view key) {
    const std::string_view t = Trim(key);
    return !t.empty() && !EndsInLoneLeadByte(t) && t[0] != '[' && t[0] != ';' && !HasLineBreak(key) &&
           key.find('=') == std::string_view::npos;
}

bool ProfileText::ValidValue(std::string_view value) {
    return !HasLineBreak(value) && Trim(value, kValueBlanks).size() == value.size();
}

std::optional<ProfileText::Line> ProfileText::lineAt(std::size_t pos) const {
    if (pos >= text_.size()) return std::nullopt;
    // A CR that ends the text is a CRLF cut short (a line added completes
    // it), no part of the line.
    const std::size_t nl = std::min(text_.find('\n', pos), text_.size());
    const std::size_t end = nl > pos && text_[nl - 1] == '\r' ? nl - 1 : nl;
    return Line{pos, end, std::min(nl + 1, text_.size())};
}

std::optional<ProfileText::Section> ProfileText::sectionAt(std::size_t pos) const {
    auto line = lineAt(pos);
    while (line && !SectionNameOf(textOf(*line))) line = lineAt(line->next);
    if (!line) return std::nullopt;
    Section s{*SectionNameOf(textOf(*line)), line->begin, line->next, text_.size(), line->next};
    for (line = lineAt(s.body); line; line = lineAt(line->next)) {
        const std::string_view t = textOf(*line);
        if (SectionNameOf(t)) {
            s.end = line->begin;
            break;
        }
        if (KeyOf(t)) s.lastKey = line->next;
    }
    return s;
}

std::optional<ProfileText::Section> ProfileText::find(std::string_view section) const {
    for (auto s = sectionAt(0); s; s = sectionAt(s->end))
        if (SameName(s->name, section)) return s;
    return std::nullopt;
}

template <class F>
void ProfileText::forEachKey(const Section& section, F&& f) const {
    for (auto line = lineAt(section.body); line && line->begin < section.end; line = lineAt(line->next)) {
        if (const auto k = KeyOf(textOf(*line)); k && f(*line, *k)) return;
    }
}

std::string ProfileText::lineBreak() const {
    const std::size_t nl = text_.find('\n');
    return nl != std::string_view::npos && nl > 0 && text_[nl - 1] == '\r' ? "\r\n" : "\n";
}

std::optional<std::string_view> ProfileText::value(std::string_view section, std::string_view key) const {
    const auto s = find(section);
    if (!s) return std::nullopt;
    std::optional<std::string_view> found;
    forEachKey(*s, [&](const Line& line, const KeyLine& k) {
        if (SameName(k.key, key)) found = textOf(line).substr(k.valueBegin, k.valueEnd - k.valueBegin);
        return found.has_value();
    });
    return found;
}

std::vector<std::string_view> ProfileText::sectionNames() const {
    std::vector<std::string_view> names;
    for (auto s = sectionAt(0); s; s = sectionAt(s->end)) names.push_back(s->name);
    return names;
}

std::vector<std::string_view> ProfileText::keyNames(std::string_view section) const {
    std::vector<std::string_view> names;
    if (const auto s = find(section)) {
        forEachKey(*s, [&](const Line&, const KeyLine& k) {
            names.push_back(k.key);
            return false;
        });
    }
    return names;
}

std::string ProfileText::withValue(std::string_view section, std::string_view key, std::string_view value) const {
    const std::string eol = lineBreak();
    const auto s = find(section);
    if (!s) {
        // A blank line before the new section; the last line may lack its break.
        std::string added;
        if (!text_.empty())
            added = !text_.ends_with('\n') ? LastLineBreak(text_, eol) + eol : EndsWithBlankLine(text_) ? "" : eol;
        added += '[' + std::string(Trim(section)) + ']' + eol + std::string(Trim(key)) + '=' + std::string(value) + eol;
        return std::string(text_) + added;
    }
    std::optional<Edit> edit;
    forEachKey(*s, [&](const Line& line, const KeyLine& k) {
        if (SameName(k.key, key)) edit = Edit{line.begin + k.valueBegin, line.begin + k.valueEnd, std::string(value)};
        return edit.has_value();
    });
    if (!edit) {
        // After the section's last key, so that comments and blank lines
        // that follow it keep their place.
        std::string added = std::string(Trim(key)) + '=' + std::string(value) + eol;
        if (s->lastKey == text_.size() && !text_.ends_with('\n')) added = LastLineBreak(text_, eol) + added;
        edit = Edit{s->lastKey, s->lastKey, added};
    }
    return Splice(text_, {*edit});
}

std::string ProfileText::withoutKey(std::string_view section, std::string_view key) const {
    std::vector<Edit> edits;
    if (const auto s = find(section)) {
        forEachKey(*s, [&](const Line& line, const KeyLine& k) {
            if (SameName(k.key, key)) edits.push_back({line.begin, line.next, ""});
            return false;
        });
    }
    return Splice(text_, edits);
}

std::string ProfileText::withoutSection(std::string_view section) const {
    std::vector<Edit> edits;
    for (auto s = sectionAt(0); s; s = sectionAt(s->end))
        if (SameName(s->name, section)) edits.push_back({s->begin, s->end, ""});
    return Splice(text_, edits);
}

}  // namespace plat::kernel
