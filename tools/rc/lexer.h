// Tokens of a resource script, with the preprocessor lines handled on the
// way: #include "file", #define NAME value (a defined name is replaced by the
// tokens of its value), #undef, #ifdef / #ifndef / #else / #endif, #pragma
// (ignored).
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/rc/diagnostics.h"

namespace rc {

enum class TokenKind { End, Identifier, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;      // an identifier, or a string's UTF-8 contents with escapes done
    long long number = 0;  // a number's value
    char punct = 0;        // one of { } , | ( ) + - ~  (BEGIN and END read as { and })
    Location where;
    int expansion = 0;  // how deep in #define replacements the token came from

    bool is(char c) const { return kind == TokenKind::Punct && punct == c; }
    bool isWord(const char* word) const;  // an identifier equal to `word`, ignoring ASCII case
};

class Lexer {
public:
    Lexer(const std::filesystem::path& file, std::vector<std::filesystem::path> includeDirs);

    // As "#define name value" would (value may be empty).
    void define(const std::string& name, const std::string& value);

    const Token& peek();
    Token next();

    // A file named in the script: beside the file that names it, then in the
    // include folders. Throws a CompileError at `from` when there is none.
    std::filesystem::path findFile(const std::string& name, const Location& from) const;

    // Every file the script read, for the build's dependency list.
    const std::vector<std::filesystem::path>& filesRead() const { return filesRead_; }
    void noteFileRead(const std::filesystem::path& file) { filesRead_.push_back(file); }

private:
    struct Conditional {
        bool outerActive;  // the lines around the #ifdef are read
        bool taken;        // the #ifdef branch is read
        bool inElse = false;
        bool active() const { return outerActive && (taken != inElse); }
    };
    struct Source {
        std::filesystem::path path;
        std::string text;
        std::size_t pos = 0;
        int line = 1;
        bool lineStart = true;
        std::vector<Conditional> conditionals;
        bool active() const { return conditionals.empty() || conditionals.back().active(); }
    };

    void open(const std::filesystem::path& file, const Location& from);
    Token fetch();
    Token lexOne(Source& src);
    void directive(Source& src);
    void conditional(Source& src, const std::string& word, const std::string& rest, const Location& where);
    std::vector<Token> lexLine(const Source& src, const std::string& text);
    Token lexNumber(Source& src, Location where);
    Token lexString(Source& src, Location where);
    void skipBlanks(Source& src);

    std::vector<std::filesystem::path> includeDirs_;
    std::vector<std::unique_ptr<Source>> sources_;
    bool switched_ = false;  // an #include just opened a file
    std::deque<Token> pending_;
    std::optional<Token> lookahead_;
    std::map<std::string, std::vector<Token>> defines_;
    std::string expanding_;     // the name whose use is being replaced
    std::size_t expanded_ = 0;  // tokens its replacement produced so far
    std::vector<std::filesystem::path> filesRead_;
};

}  // namespace rc
