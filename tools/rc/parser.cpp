/*
 * Turns the tokens of a resource script into a list of resources by recursive descent, deciding
 * each step from one token of lookahead. A statement reads its name and type, then either parses a
 * body written in the script (dialogs and string tables) or loads the file it names. Results pass
 * through add(), which refuses duplicates and keeps script order. Numbers and styles share one
 * expression reader, whose callers check ranges or merge defaults. The first fault throws
 * CompileError, so a caller gets a complete list or none.
 */
#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/kernel/dialog_template.h"
#include "tools/rc/cp932.h"
#include "tools/rc/icon_file.h"
#include "tools/rc/script.h"
#include "tools/rc/styles.h"

namespace rc {

namespace {

constexpr std::uint32_t WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000, WS_POPUP = 0x80000000, WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, DS_SETFONT = 0x40;
constexpr std::size_t kMaxDialogItems = 255;
// Parentheses and prefix operators nest at most this deep: a deeper
// expression is refused before it overflows the stack.
constexpr int kMaxNesting = 256;

// The shorthand control statements: their class, whether a text comes
// first, and their default style. A style given in the script is added to
// the default, except that a kind given (bits in kindMask) replaces the default kind.
struct Shorthand {
    const char* keyword;
    const char* className;
    bool hasText;
    std::uint32_t style;
    std::uint32_t kindMask;
};
constexpr Shorthand kShorthands[] = {
    {"LTEXT", "STATIC", true, 0x00 | WS_GROUP, 0x0F},
    {"CTEXT", "STATIC", true, 0x01 | WS_GROUP, 0x0F},
    {"RTEXT", "STATIC", true, 0x02 | WS_GROUP, 0x0F},
    {"ICON", "STATIC", true, 0x03, 0x0F},
    {"EDITTEXT", "EDIT", false, WS_BORDER | WS_TABSTOP, 0x03},
    {"PUSHBUTTON", "BUTTON", true, 0x00 | WS_TABSTOP, 0x0F},
    {"DEFPUSHBUTTON", "BUTTON", true, 0x01 | WS_TABSTOP, 0x0F},
    {"CHECKBOX", "BUTTON", true, 0x02 | WS_TABSTOP, 0x0F},
    {"AUTOCHECKBOX", "BUTTON", true, 0x03 | WS_TABSTOP, 0x0F},
    {"RADIOBUTTON", "BUTTON", true, 0x04 | WS_TABSTOP, 0x0F},
    {"AUTORADIOBUTTON", "BUTTON", true, 0x09 | WS_TABSTOP, 0x0F},
    {"GROUPBOX", "BUTTON", true, 0x07, 0x0F},
    {"COMBOBOX", "COMBOBOX", false, 0x01 | WS_TABSTOP, 0x03},
    {"LISTBOX", "LISTBOX", false, 0x01 | WS_BORDER, 0x00},
};

constexpr const char* kMemoryFlags[] = {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "DISCARDABLE", "PURE", "IMPURE"};

// A style expression's bits, and the bits that NOT terms take away.
struct Value {
    // Wider than 32 bits, so that -1 or a sum past 0xFFFFFFFF keeps its true value until integer()
    // checks the range.
    long long bits = 0;
    std::uint32_t cleared = 0;
};

std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file, const Location& where) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CompileError(where, "cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts one level of nesting for as long as it lives.
class Nested {
public:
    // The check comes before the increment because a constructor that throws gets no destructor
    // call; counting first would leave the depth one too high.
    Nested(int& depth, const Location& where) : depth_(depth) {
        if (depth_ == kMaxNesting) throw CompileError(where, "expression nested too deeply");
        ++depth_;
    }
    ~Nested() { --depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

private:
    int& depth_;
};

class Parser {
public:
    explicit Parser(Lexer& lexer) : lex_(lexer) {}

    // Moves the list out, so a Parser serves for one run.
    std::vector<Resource> run() {
        while (lex_.peek().kind != TokenKind::End) statement();
        return std::move(out_);
    }

private:
    Token expect(TokenKind kind, const char* what) {
        Token t = lex_.next();
        if (t.kind != kind) throw CompileError(t.where, std::string("expected ") + what);
        return t;
    }

    void expectPunct(char c) {
        Token t = lex_.next();
        if (!t.is(c)) throw CompileError(t.where, std::string("expected '") + c + "'");
    }

    // Takes the token when it matches and otherwise leaves it for the next reader, which is how
    // optional commas and closing braces are tested.
    bool accept(char c) {
        if (!lex_.peek().is(c)) return false;
        lex_.next();
        return true;
    }

    std::string cp932(const Token& t) {
        auto converted = Utf8ToCp932(t.text);
        if (!converted) throw CompileError(t.where, "\"" + t.text + "\" holds a character that CP932 lacks");
        return *converted;
    }

    // Expressions: terms joined by |, + or -; a term is a number, a style
    // or command name, a parenthesised expression, -term, ~term or NOT term.
    Value expression() {
        // The operators have equal rank and apply from left to right: 4 | 1 + 1 is (4 | 1) + 1 =
        // 6, not 4 | 2. Bits named by NOT are gathered apart from the sum, so it makes no
        // difference where in the expression a NOT stands.
        Value v = term();
        while (lex_.peek().is('|') || lex_.peek().is('+') || lex_.peek().is('-')) {
            char op = lex_.next().punct;
            Value r = term();
            v.bits = op == '|' ? (v.bits | r.bits) : op == '+' ? v.bits + r.bits : v.bits - r.bits;
            v.cleared |= r.cleared;
        }
        return v;
    }

    Value term() {
        Token t = lex_.next();
        if (t.kind == TokenKind::Number) return {t.number};
        // Plain numbers have returned already and cost no level. 256 parentheses around a number
        // are accepted, and one more throws.
        Nested nested(depth_, t.where);
        if (t.is('-')) return {-term().bits};
        // Cut to 32 bits so that the result stays positive: ~0x0F gives 0xFFFFFFF0 rather than a
        // negative 64-bit number.
        if (t.is('~')) return {~term().bits & 0xFFFFFFFFLL};
        if (t.is('(')) {
            Value v = expression();
            expectPunct(')');
            return v;
        }
        // NOT takes a single term and adds no bits itself: in NOT 1 | 2 it covers the 1, giving
        // bits 2 and cleared 1.
        if (t.isWord("NOT")) return {0, std::uint32_t(term().bits)};
        if (t.kind == TokenKind::Identifier) {
            if (auto style = StyleConstant(t.text)) return {*style};
            throw CompileError(t.where, "unknown name " + t.text);
        }
        throw CompileError(t.where, "expected a number");
    }

    long long integer(long long low, long long high, const char* what) {
        // Copied before the expression is read, so an error points at its first token and not at
        // whatever follows it.
        Location where = lex_.peek().where;
        Value v = expression();
        if (v.cleared) throw CompileError(where, std::string("NOT is only for styles, not in ") + what);
        if (v.bits < low || v.bits > high) throw CompileError(where, std::string(what) + " out of range");
        return v.bits;
    }

    short coordinate() { return short(integer(-32768, 32767, "a coordinate")); }
    // Negative ids wrap into 16 bits, so -1 in a script becomes 65535.
    std::uint16_t id() { return std::uint16_t(integer(-32768, 65535, "an id")); }

    // Merges a written style into a default. With the AUTORADIOBUTTON default 0x10009 and mask
    // 0x0F, a written 0x04 first strips the old kind 9 and gives 0x10004; a plain OR would give
    // 0x1000D. A written kind of 0 is not noticed and leaves the default kind. NOT terms apply
    // last, so they can remove default bits as well as written ones.
    std::uint32_t style(std::uint32_t base, std::uint32_t kindMask) {
        Value v = expression();
        if (v.bits & kindMask) base &= ~kindMask;
        return std::uint32_t((base | v.bits) & ~v.cleared);
    }

    ResourceName name() {
        const Token& t = lex_.peek();
        if (t.kind == TokenKind::String || t.kind == TokenKind::Identifier) {
            Token n = lex_.next();
            ResourceName r{cp932(n), 0, n.text};
            // An empty text would make ResourceName count as the number 0, so it is refused here.
            if (r.text.empty()) throw CompileError(n.where, "empty name");
            return r;
        }
        return ResourceName::Number(id());
    }

    // The flags are accepted and dropped; they leave no trace in the resource.
    void skipMemoryFlags() {
        while (std::any_of(std::begin(kMemoryFlags), std::end(kMemoryFlags),
                           [&](const char* f) { return lex_.peek().isWord(f); }))
            lex_.next();
    }

    // Compares with the resources added so far, type and name together, so a bitmap and a dialog
    // may share a name. The error is placed at the later definition.
    void add(Resource r) {
        for (const Resource& old : out_)
            if (old.type.sameAs(r.type) && old.name.sameAs(r.name))
                throw CompileError(
                    r.where, "resource " + r.name.describe() + " of type " + r.type.describe() + " is defined twice");
        out_.push_back(std::move(r));
    }

    void statement() {
        Location where = lex_.peek().where;
        // Tested before name(), which would otherwise take the word STRINGTABLE as the name of a
        // resource.
        if (lex_.peek().isWord("STRINGTABLE")) {
            lex_.next();
            stringTable();
            return;
        }
        ResourceName resourceName = name();
        Token type = lex_.next();
        skipMemoryFlags();
        if (type.isWord("DIALOG")) return dialog(resourceName, where);
        if (type.isWord("STRINGTABLE") || type.is('{') || type.kind == TokenKind::End)
            throw CompileError(type.where, "expected a resource type after the name");
        ResourceName typeName;
        if (type.isWord("BITMAP"))
            typeName.id = kTypeBitmap;
        else if (type.isWord("ICON"))
            typeName.id = kTypeGroupIcon;
        else if (type.kind == TokenKind::Number)
            typeName.id = std::uint16_t(type.number);
        else if (type.kind == TokenKind::Identifier || type.kind == TokenKind::String)
            typeName = {UpperAscii(cp932(type)), 0, type.text};
        else
            throw CompileError(type.where, "expected a resource type");
        Token file = expect(TokenKind::String, "a file name in quotes");
        auto path = lex_.findFile(file.text, file.where);
        // Noted before reading, so the file is already on the dependency list if the read fails.
        lex_.noteFileRead(path);
        auto bytes = ReadBytes(path, file.where);
        // These tests go by number, so a type written as 2 or 14 is handled just like the words
        // BITMAP and ICON. A text type keeps id 0 and falls through to the last line, where the
        // file's bytes are stored unchanged.
        if (typeName.id == kTypeBitmap) return add({typeName, resourceName, BitmapBody(bytes, file), where});
        if (typeName.id == kTypeGroupIcon) return icon(resourceName, bytes, file);
        add({typeName, resourceName, std::move(bytes), where});
    }

    // Drops the 14-byte file header, so the resource begins with the bitmap info header. The size
    // test comes first and demands 26 bytes, which also makes reading the two signature bytes
    // valid.
    static std::vector<unsigned char> BitmapBody(const std::vector<unsigned char>& bytes, const Token& file) {
        constexpr std::size_t kFileHeader = 14, kMinInfo = 12;
        if (bytes.size() < kFileHeader + kMinInfo || bytes[0] != 'B' || bytes[1] != 'M')
            throw CompileError(file.where, file.text + " is not a .bmp file");
        return {bytes.begin() + kFileHeader, bytes.end()};
    }

    void icon(const ResourceName& groupName, const std::vector<unsigned char>& bytes, const Token& file) {
        auto images = ParseIconFile(bytes);
        if (!images) throw CompileError(file.where, file.text + " is not an .ico file");
        std::vector<plat::IconGroupEntry> group;
        for (IconImage& image : *images) {
            // The id must be set before the entry is copied into the group, which refers to its
            // images by these ids. Numbering runs on through the whole script: if the first icon
            // file holds two images they get 1 and 2, and the next file starts at 3.
            image.entry.id = nextIconId_++;
            group.push_back(image.entry);
            add({ResourceName::Number(kTypeIcon), ResourceName::Number(image.entry.id), std::move(image.data),
                 file.where});
        }
        add({ResourceName::Number(kTypeGroupIcon), groupName, plat::SerializeIconGroup(group), file.where});
    }

    // Each string becomes a resource of its own, named by its number and holding the CP932 bytes
    // without a terminator. The comma after the number may be left out. A table without its
    // closing brace ends in an error, because id() finds no number at the end of the script.
    void stringTable() {
        skipMemoryFlags();
        expectPunct('{');
        while (!accept('}')) {
            Location where = lex_.peek().where;
            std::uint16_t number = id();
            accept(',');
            Token text = expect(TokenKind::String, "a string in quotes");
            add({ResourceName::Number(kTypeString), ResourceName::Number(number), toBytes(cp932(text)), where});
        }
    }

    static std::vector<unsigned char> toBytes(const std::string& s) { return {s.begin(), s.end()}; }

    void dialog(const ResourceName& dialogName, const Location& where) {
        plat::DialogTemplate d;
        d.x = coordinate();
        expectPunct(',');
        d.y = coordinate();
        expectPunct(',');
        d.cx = coordinate();
        expectPunct(',');
        d.cy = coordinate();
        // Stands when the script gives no STYLE; a STYLE statement replaces it whole instead of
        // adding to it.
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        bool captioned = false;
        while (!lex_.peek().is('{')) {
            Token option = lex_.next();
            if (option.isWord("STYLE")) {
                d.style = style(0, 0);
            } else if (option.isWord("EXSTYLE")) {
                d.exStyle = style(0, 0);
            } else if (option.isWord("CAPTION")) {
                d.caption = cp932(expect(TokenKind::String, "a caption in quotes"));
                captioned = true;
            } else if (option.isWord("FONT")) {
                d.pointSize = std::uint16_t(integer(1, 255, "a point size"));
                expectPunct(',');
                d.faceName = cp932(expect(TokenKind::String, "a font name in quotes"));
            } else {
                throw CompileError(option.where, "unknown dialog statement " + option.text);
            }
        }
        // Added after the loop, since a STYLE that follows CAPTION or FONT would overwrite the
        // bits. The flag, rather than the text, is tested so that CAPTION "" still gets a title
        // bar.
        if (captioned) d.style |= WS_CAPTION;
        if (d.pointSize) d.style |= DS_SETFONT;
        expectPunct('{');
        while (!accept('}')) {
            Location itemWhere = lex_.peek().where;
            d.items.push_back(control());
            // Checked after the push: 255 controls pass, and the error names the place of the
            // 256th.
            if (d.items.size() > kMaxDialogItems) throw CompileError(itemWhere, "more than 255 controls");
        }
        add({ResourceName::Number(kTypeDialog), dialogName, plat::SerializeDialogTemplate(d), where});
    }

    // A control's text: a string, or an icon's name or number.
    std::string controlText() {
        const Token& t = lex_.peek();
        if (t.kind == TokenKind::String || t.kind == TokenKind::Identifier) return cp932(lex_.next());
        // A number is stored as text with a leading #, so 5 becomes "#5".
        return std::string("#").append(std::to_string(id()));
    }

    // Reads either the general CONTROL form or a shorthand. The two differ in order: CONTROL has
    // its class and style before the position, while a shorthand takes its class from the table
    // and its optional style after the position.
    plat::DialogItem control() {
        Token keyword = expect(TokenKind::Identifier, "a control statement");
        plat::DialogItem item;
        if (keyword.isWord("CONTROL")) {
            item.text = controlText();
            expectPunct(',');
            // The 16 bits are kept but read as signed, so both -1 and 65535 end as -1.
            item.id = short(id());
            expectPunct(',');
            Token cls = lex_.next();
            if (cls.kind != TokenKind::String && cls.kind != TokenKind::Identifier)
                throw CompileError(cls.where, "expected a class name");
            item.className = UpperAscii(cp932(cls));
            expectPunct(',');
            // The child and visible bits are in the base, so a script has to write NOT WS_VISIBLE
            // to get a hidden control.
            item.style = style(WS_CHILD | WS_VISIBLE, 0);
            expectPunct(',');
            position(item, true);
            if (accept(',')) item.exStyle = style(0, 0);
            return item;
        }
        auto shorthand = std::find_if(std::begin(kShorthands), std::end(kShorthands),
                                      [&](const Shorthand& s) { return keyword.isWord(s.keyword); });
        if (shorthand == std::end(kShorthands)) throw CompileError(keyword.where, "unknown control " + keyword.text);
        item.className = shorthand->className;
        item.style = WS_CHILD | WS_VISIBLE | shorthand->style;
        if (shorthand->hasText) {
            item.text = controlText();
            expectPunct(',');
        }
        item.id = short(id());
        expectPunct(',');
        position(item, !keyword.isWord("ICON"));
        if (accept(',')) item.style = style(item.style, shorthand->kindMask);
        // Reached with a comma only when a style came before it, so an extended style cannot be
        // given alone.
        if (accept(',')) item.exStyle = style(0, 0);
        return item;
    }

    // x, y and, unless optional and left out, cx, cy.
    void position(plat::DialogItem& item, bool sizeRequired) {
        item.x = coordinate();
        expectPunct(',');
        item.y = coordinate();
        // A comma after y is taken to introduce the size, so an ICON that gives a style must give
        // cx and cy first.
        if (!sizeRequired && !lex_.peek().is(',')) return;
        expectPunct(',');
        item.cx = coordinate();
        expectPunct(',');
        item.cy = coordinate();
    }

    // Belongs to the caller, who can ask it for filesRead() once parsing is done.
    Lexer& lex_;
    int depth_ = 0;  // of the expression being read
    std::vector<Resource> out_;
    std::uint16_t nextIconId_ = 1;
};

}  // namespace

// A text never equals a number, so "1" and 1 are different names. The script's own spelling in
// `shown` plays no part.
bool ResourceName::sameAs(const ResourceName& other) const {
    return isText() == other.isText() && (isText() ? UpperAscii(text) == UpperAscii(other.text) : id == other.id);
}

std::string ResourceName::describe() const {
    return isText() ? "\"" + (shown.empty() ? text : shown) + "\"" : std::to_string(id);
}

std::vector<Resource> ParseScript(Lexer& lexer) { return Parser(lexer).run(); }

}  // namespace rc
