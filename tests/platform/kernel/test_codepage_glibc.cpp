// The layer's CP932 tables against glibc's iconv, which the desktop used
// before them: every code of CP932 and every Unicode character converts
// exactly as iconv converts it, and is refused where iconv refuses it (or
// could only approximate it). Beyond the Basic Multilingual Plane CP932 has
// nothing, and the layer refuses all of it.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "platform/kernel/codepage.h"

namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
    }
    bool ok() const { return cd_ != iconv_t(-1); }

    std::optional<std::string> convert(const std::string& in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out(16, '\0');
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = out.data();
        std::size_t dstLeft = out.size();
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != 0) return std::nullopt;
        out.resize(out.size() - dstLeft);
        return out;
    }

private:
    iconv_t cd_;
};

std::string Utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

TEST(CodepageTables, EveryCp932CodeConvertsAsGlibcDoes) {
    Iconv glibc("UTF-8", "CP932");
    ASSERT_TRUE(glibc.ok());
    int converted = 0;
    for (int first = 0; first < 0x100; ++first) {
        const std::string single(1, char(first));
        EXPECT_EQ(plat::kernel::Cp932ToUtf8(single), glibc.convert(single)) << std::hex << first;
        for (int second = 0; second < 0x100; ++second) {
            const std::string pair{char(first), char(second)};
            const std::optional<std::string> expected = glibc.convert(pair);
            ASSERT_EQ(plat::kernel::Cp932ToUtf8(pair), expected) << std::hex << first << ' ' << second;
            converted += expected.has_value();
        }
    }
    EXPECT_GT(converted, 7000);  // the double-byte codes, and pairs of single ones
}

TEST(CodepageTables, EveryUnicodeCharacterConvertsAsGlibcDoes) {
    Iconv glibc("CP932", "UTF-8");
    ASSERT_TRUE(glibc.ok());
    int converted = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;  // no UTF-8 form
        const std::string utf8 = Utf8Of(c);
        const std::optional<std::string> expected = glibc.convert(utf8);
        if (c > 0xFFFF) {
            // glibc drops the tag characters (U+E0000...) without a word; the
            // layer refuses them with everything else CP932 lacks.
            ASSERT_TRUE(!expected || expected->empty()) << std::hex << unsigned(c);
            ASSERT_EQ(plat::kernel::Utf8ToCp932(utf8), std::nullopt) << std::hex << unsigned(c);
            continue;
        }
        ASSERT_EQ(plat::kernel::Utf8ToCp932(utf8), expected) << std::hex << unsigned(c);
        converted += expected.has_value();
    }
    EXPECT_GT(converted, 7000);
    // Malformed UTF-8 is refused as glibc refuses it.
    for (const std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE3\x81", "\x80", "\xFF"}) {
        EXPECT_EQ(plat::kernel::Utf8ToCp932(bad), std::nullopt);
        EXPECT_EQ(glibc.convert(bad), std::nullopt);
    }
}
