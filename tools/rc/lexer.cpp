/*
 * Reads script text as a stream of tokens, on demand. peek and next draw on fetch, which takes
 * waiting replacement tokens from pending_ first and otherwise lexes the file on top of sources_.
 * Skipping blanks also runs the preprocessor lines, so reading a token can open a file, change
 * defines_ or switch lines off. An opened file is read to its end before the one below goes on. A
 * name defined after a token was peeked no longer affects that token.
 */
#include "tools/rc/lexer.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace rc {

namespace {

// A use of a name nests at most this deep in #define replacements, and
// produces at most this many tokens, so that a script that expands without
// end stops at once with the line of the use.
constexpr int kMaxExpansion = 16;
constexpr std::size_t kMaxExpansionTokens = 1 << 16;

// Bytes from 0x80 up count as letters, so a UTF-8 name stays in one piece without being decoded.
bool IsIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || std::isdigit(c); }

char Fold(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

// The loop compares up to the end of word, and the final size test refuses longer text: ICONS
// matches the four letters of ICON, but its size is 5.
bool Token::isWord(const char* word) const {
    if (kind != TokenKind::Identifier) return false;
    std::size_t i = 0;
    for (; word[i]; ++i)
        if (i >= text.size() || Fold(text[i]) != Fold(word[i])) return false;
    return i == text.size();
}

Lexer::Lexer(const std::filesystem::path& file, std::vector<std::filesystem::path> includeDirs)
    : includeDirs_(std::move(includeDirs)) {
    open(file, Location{file.string(), 0});
    // open sets the flag for an #include, but here no file waits below. Left set, the next lexOne
    // would return an End token, and the script would look empty.
    switched_ = false;
}

void Lexer::open(const std::filesystem::path& file, const Location& from) {
    // With 33 files open, the script included, another is refused; this also stops a file that
    // includes itself.
    if (sources_.size() > 32) throw CompileError(from, "#include nested too deeply");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CompileError(from, "cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    auto source = std::make_unique<Source>();
    source->path = file;
    source->text = text.str();
    // Held by pointer, so the Source& that the callers still use stays valid when the vector
    // grows.
    sources_.push_back(std::move(source));
    switched_ = true;
    filesRead_.push_back(file);
}

// For b.ico named in res/a.rc, res/b.ico is tried before the include folders, which follow in
// their order. An absolute name is tried only as it stands.
std::filesystem::path Lexer::findFile(const std::string& name, const Location& from) const {
    // A name the system refuses (too long, say) is a file not found, at its line.
    auto isFile = [](const std::filesystem::path& p) {
        std::error_code refused;
        return std::filesystem::is_regular_file(p, refused);
    };
    std::filesystem::path wanted(name);
    if (wanted.is_absolute()) {
        if (isFile(wanted)) return wanted;
    } else {
        std::vector<std::filesystem::path> dirs{std::filesystem::path(from.file).parent_path()};
        dirs.insert(dirs.end(), includeDirs_.begin(), includeDirs_.end());
        for (const auto& dir : dirs)
            if (isFile(dir / wanted)) return dir / wanted;
    }
    throw CompileError(from, "file not found: " + name);
}

// The reference is good until next() empties lookahead_; copy the token to keep it.
const Token& Lexer::peek() {
    if (!lookahead_) lookahead_ = fetch();
    return *lookahead_;
}

Token Lexer::next() {
    Token t = peek();
    lookahead_.reset();
    return t;
}

// Loops until it has a token that is not a defined name. A name with an empty value leaves nothing
// behind, and the loop goes on to what follows it.
Token Lexer::fetch() {
    for (;;) {
        Token t;
        if (!pending_.empty()) {
            t = pending_.front();
            pending_.pop_front();
        } else {
            for (;;) {
                std::size_t depth = sources_.size();
                t = lexOne(*sources_.back());
                if (sources_.size() != depth) continue;  // an #include opened a file: read it first
                if (t.kind != TokenKind::End) break;
                // The end of the script itself is passed on; the end of an included file just
                // uncovers the file that included it.
                if (depth == 1) return t;
                sources_.pop_back();
            }
        }
        auto def = t.kind == TokenKind::Identifier ? defines_.find(t.text) : defines_.end();
        if (def == defines_.end()) return t;
        if (t.expansion == 0) {
            expanding_ = t.text;
            expanded_ = 0;
        }
        // With #define A A the copies carry depth 1, 2 and so on, and the one at depth 16 is
        // refused.
        if (t.expansion >= kMaxExpansion)
            throw CompileError(t.where, "#define of " + expanding_ + " refers to itself or nests more than " +
                                            std::to_string(kMaxExpansion) + " deep");
        expanded_ += def->second.size();
        if (expanded_ > kMaxExpansionTokens)
            throw CompileError(t.where, "#define of " + expanding_ + " expands to more than " +
                                            std::to_string(kMaxExpansionTokens) + " tokens");
        // Pushed in reverse so that they come out in order: for 1 | 2 the 2 goes in first. They
        // take the line of the use, so an error points there and not at the #define.
        for (auto it = def->second.rbegin(); it != def->second.rend(); ++it) {
            Token copy = *it;
            copy.where = t.where;
            copy.expansion = t.expansion + 1;
            pending_.push_front(copy);
        }
    }
}

// The value is split into tokens at once, but names in it are replaced only when used, so they may
// be defined later.
void Lexer::define(const std::string& name, const std::string& value) {
    defines_[name] = lexLine(*sources_.front(), value);
}

std::vector<Token> Lexer::lexLine(const Source& src, const std::string& text) {
    Source line;
    line.path = src.path;
    line.text = text;
    line.line = src.line;
    // Not a line start, so a # in a value is an unexpected character and not a directive.
    line.lineStart = false;
    std::vector<Token> tokens;
    for (Token t = lexOne(line); t.kind != TokenKind::End; t = lexOne(line)) tokens.push_back(t);
    return tokens;
}

void Lexer::skipBlanks(Source& src) {
    const std::string& s = src.text;
    while (src.pos < s.size()) {
        if (!src.active()) {
            // Skipped lines: only the preprocessor lines count.
            auto lineEnd = std::min(s.find('\n', src.pos), s.size());
            // The newline is not among the blanks skipped, so on an empty line first equals
            // lineEnd and a # further down is not mistaken for this line's.
            auto first = s.find_first_not_of(" \t\r", src.pos);
            if (src.lineStart && first < lineEnd && s[first] == '#') {
                src.pos = first;
                directive(src);
                continue;
            }
            src.pos = lineEnd;
            if (src.pos < s.size()) {
                ++src.line;
                src.lineStart = true;
                ++src.pos;
            }
            continue;
        }
        char c = s[src.pos];
        if (c == '\n') {
            ++src.line;
            src.lineStart = true;
            ++src.pos;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            ++src.pos;
        } else if (s.compare(src.pos, 2, "//") == 0) {
            src.pos = s.find('\n', src.pos);
            if (src.pos == std::string::npos) src.pos = s.size();
        } else if (s.compare(src.pos, 2, "/*") == 0) {
            Location where{src.path.string(), src.line};
            auto end = s.find("*/", src.pos + 2);
            if (end == std::string::npos) throw CompileError(where, "unterminated comment");
            for (auto i = src.pos; i < end; ++i) src.line += s[i] == '\n';
            src.pos = end + 2;
        } else if (c == '#' && src.lineStart) {
            directive(src);
            if (switched_) return;
        } else {
            return;
        }
    }
}

Token Lexer::lexOne(Source& src) {
    skipBlanks(src);
    Location where{src.path.string(), src.line};
    Token t;
    t.where = where;
    // An empty End token is returned after the #include; fetch sees that sources_ grew and drops
    // it.
    if (switched_) {
        switched_ = false;
        return t;
    }
    if (src.pos >= src.text.size()) {
        if (!src.conditionals.empty()) throw CompileError(where, "#endif missing at the end of the file");
        return t;
    }
    src.lineStart = false;
    unsigned char c = src.text[src.pos];
    if (std::isdigit(c)) return lexNumber(src, where);
    if (c == '"') return lexString(src, where);
    if (IsIdentStart(c)) {
        auto start = src.pos;
        while (src.pos < src.text.size() && IsIdentChar(src.text[src.pos])) ++src.pos;
        t.kind = TokenKind::Identifier;
        t.text = src.text.substr(start, src.pos - start);
        // Case does not matter, so Begin works too. Being Punct, they are never replaced by a
        // #define.
        if (t.isWord("BEGIN") || t.isWord("END")) {
            t.punct = t.isWord("BEGIN") ? '{' : '}';
            t.kind = TokenKind::Punct;
        }
        return t;
    }
    static const std::string puncts = "{},|()+-~";
    if (puncts.find(char(c)) == std::string::npos)
        throw CompileError(where, std::string("unexpected character '") + char(c) + "'");
    ++src.pos;
    t.kind = TokenKind::Punct;
    t.punct = char(c);
    return t;
}

// A leading 0 does not mean octal: 010 is ten. 0x1F is read as 1, then 1 * 16 + 15 = 31.
Token Lexer::lexNumber(Source& src, Location where) {
    const std::string& s = src.text;
    int base = 10;
    if (s.compare(src.pos, 2, "0x") == 0 || s.compare(src.pos, 2, "0X") == 0) {
        base = 16;
        src.pos += 2;
    }
    Token t;
    t.kind = TokenKind::Number;
    t.where = where;
    std::size_t digits = 0;
    for (; src.pos < s.size(); ++src.pos, ++digits) {
        int d = std::isdigit((unsigned char)s[src.pos])                    ? s[src.pos] - '0'
                : (base == 16 && std::isxdigit((unsigned char)s[src.pos])) ? Fold(s[src.pos]) - 'A' + 10
                                                                           : -1;
        if (d < 0) break;
        t.number = t.number * base + d;
        // Tested after each digit, so the value stays far below what a long long holds, however
        // many digits follow.
        if (t.number > 0xFFFFFFFFLL) throw CompileError(where, "number too large");
    }
    while (src.pos < s.size() && std::string("uUlL").find(s[src.pos]) != std::string::npos) ++src.pos;
    // Refuses 0x without digits, and a number that runs into a name, such as 12ab; 10UL has had
    // its suffix skipped and passes.
    if (digits == 0 || (src.pos < s.size() && IsIdentChar(s[src.pos]))) throw CompileError(where, "malformed number");
    return t;
}

Token Lexer::lexString(Source& src, Location where) {
    const std::string& s = src.text;
    Token t;
    t.kind = TokenKind::String;
    t.where = where;
    for (++src.pos;; ++src.pos) {
        if (src.pos >= s.size() || s[src.pos] == '\n') throw CompileError(where, "unterminated string");
        char c = s[src.pos];
        if (c == '"') {
            if (src.pos + 1 < s.size() && s[src.pos + 1] == '"') {
                t.text += '"';
                ++src.pos;
                continue;
            }
            ++src.pos;
            return t;
        }
        if (c != '\\') {
            t.text += c;
            continue;
        }
        if (++src.pos >= s.size()) throw CompileError(where, "unterminated string");
        switch (s[src.pos]) {
            case 'n': t.text += '\n'; break;
            case 't': t.text += '\t'; break;
            case 'r': t.text += '\r'; break;
            case '"': t.text += '"'; break;
            case '\'': t.text += '\''; break;
            case '\\': t.text += '\\'; break;
            default: throw CompileError(where, std::string("unknown escape \\") + s[src.pos]);
        }
    }
}

void Lexer::directive(Source& src) {
    Location where{src.path.string(), src.line};
    auto end = src.text.find('\n', src.pos);
    if (end == std::string::npos) end = src.text.size();
    std::string line = Trim(src.text.substr(src.pos + 1, end - src.pos - 1));
    // Set before the line is acted on: the newline is left for skipBlanks to count, and after an
    // #include this file goes on from here.
    src.pos = end;
    auto nameEnd = line.find_first_of(" \t");
    std::string word = line.substr(0, nameEnd);
    std::string rest = nameEnd == std::string::npos ? "" : Trim(line.substr(nameEnd));
    // These are followed even in skipped lines, so that a nested #endif closes its own #ifdef and
    // not the outer one.
    if (word == "ifdef" || word == "ifndef" || word == "else" || word == "endif")
        return conditional(src, word, rest, where);
    if (!src.active() || word == "pragma") return;
    if (word == "include") {
        if (rest.size() < 2 ||
            !((rest.front() == '"' && rest.back() == '"') || (rest.front() == '<' && rest.back() == '>')))
            throw CompileError(where, "#include needs a \"file\"");
        // The name is taken raw from the line, without the escapes of a quoted string.
        open(findFile(rest.substr(1, rest.size() - 2), where), where);
        return;
    }
    if (word == "define") {
        auto bodyStart = rest.find_first_of(" \t");
        std::string name = rest.substr(0, bodyStart);
        if (name.empty() || !IsIdentStart(name[0]) || name.find('(') != std::string::npos)
            throw CompileError(where, "#define needs a name and a value");
        defines_[name] = lexLine(src, bodyStart == std::string::npos ? "" : rest.substr(bodyStart));
        return;
    }
    if (word == "undef") {
        defines_.erase(rest);
        return;
    }
    throw CompileError(where, "unsupported directive #" + word);
}

void Lexer::conditional(Source& src, const std::string& word, const std::string& rest, const Location& where) {
    auto& stack = src.conditionals;
    if (word == "ifdef" || word == "ifndef") {
        if (rest.empty()) throw CompileError(where, "#" + word + " needs a name");
        // For #ifndef A with A not defined, both sides of the outer == are false, so the branch is
        // taken. outerActive keeps it off inside skipped lines.
        stack.push_back({src.active(), defines_.contains(rest) == (word == "ifdef")});
        return;
    }
    if (stack.empty()) throw CompileError(where, "#" + word + " without #ifdef");
    if (word == "endif") {
        stack.pop_back();
        return;
    }
    if (stack.back().inElse) throw CompileError(where, "second #else");
    stack.back().inElse = true;
}

}  // namespace rc
