// Profile files that no writer of ours makes: they are read as far as they
// make sense, and a write still works on them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <random>

#include "platform/kernel/kernel.h"
#include "windows_dir_fixture.h"

namespace {

constexpr const char* kFile = "sorane.ini";

class ProfileBadInput : public kernel_test::WindowsDirTest {
protected:
    // Returns as many bytes as the call reports. The fixed default "?" stands for "not found" in
    // the expected results.
    std::string get(const char* section, const char* key, int size = 300) {
        std::string buffer(std::size_t(size), '#');
        const int n = GetPrivateProfileString(section, key, "?", buffer.data(), size, kFile);
        return buffer.substr(0, std::size_t(n));
    }
};

// The fixed seed gives the same bytes on every run, so a failure can be repeated. The cast keeps
// the low 8 bits, so zeros, line breaks and lead bytes can all turn up.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char& c : text) c = char(random());
    return text;
}

}  // namespace

TEST_F(ProfileBadInput, CorruptFilesAreReadAsFarAsTheyMakeSense) {
    using namespace std::string_literals;
    const std::string tenMb(10u << 20, 'x');
    struct Case {
        const char* name;
        std::string text;
        const char *section, *key;
        std::string expected;  // what the key reads
    };
    // In "[S\x81]" the bytes 0x81 0x5D form one character, so the section never closes and k is
    // not found. A lead byte before a line break does not swallow the break, so j is still read. A
    // CR alone ends no line, which makes the "only CR" file a single line. The 10 MB value is cut
    // to 299 bytes plus the zero.
    const Case cases[] = {
        {"binary garbage", Garbage(1 << 20, 1), "S", "k", "?"},
        {"garbage around good lines", Garbage(4096, 2) + "\n[S]\nk=1\n" + Garbage(4096, 3), "S", "k", "1"},
        {"NUL bytes", "\0\0[S]\nk=1\0\0\0\n\0=\0\n"s, "S", "k", "1"},
        {"a lone lead byte ends a value", "[S]\nk=\x81\nj=2\n", "S", "j", "2"},
        {"a lead byte swallows ']'", "[S\x81]\nk=1\n", "S", "k", "?"},
        {"unclosed section", "[S\nk=1\n", "S", "k", "?"},
        {"a 10 MB line", "[S]\n" + tenMb + "\nk=1\n", "S", "k", "1"},
        {"a 10 MB value", "[S]\nk=" + tenMb + "\n", "S", "k", std::string(299, 'x')},
        {"a 10 MB section name", "[" + tenMb + "]\n[S]\nk=1", "S", "k", "1"},
        {"no final line break", "[S]\nk=1", "S", "k", "1"},
        {"a CRLF cut after its CR", "[S]\r\nk=1\r", "S", "k", "1"},
        {"only CR", "[S]\rk=1\r", "S", "k", "?"},
        {"a million sections",
         [] {
             std::string t;
             for (int i = 0; i < 1000000; ++i) t += "[a]\n";
             return t + "[S]\nk=1\n";
         }(),
         "S", "k", "1"},
    };
    for (const Case& c : cases) {
        writeFile(kFile, c.text);
        EXPECT_EQ(get(c.section, c.key), c.expected) << c.name;
        // A write keeps every other byte and reads back, and the key reads as before.
        ASSERT_TRUE(WritePrivateProfileString("New", "key", "value", kFile)) << c.name;
        EXPECT_EQ(get("New", "key"), "value") << c.name;
        EXPECT_EQ(get(c.section, c.key), c.expected) << c.name;
        const auto after = readFile(kFile);
        // Stops here if the file is gone, since the next line dereferences the result.
        ASSERT_TRUE(after);
        // The new section goes at the end, so the old text must be an exact prefix of the new
        // file.
        EXPECT_EQ(after->substr(0, c.text.size()), c.text) << c.name;
    }
}

TEST_F(ProfileBadInput, A100MbFileIsReadWhole) {
    std::string text = "[Big]\n";
    const std::string line = "key=value value value value value value value value value value\n";
    // The extra 100 bytes hold the overshoot of the last repeated line and the closing section,
    // which spares a second huge allocation.
    text.reserve((100u << 20) + 100);
    while (text.size() < (100u << 20)) text += line;
    // The key stands at the very end: a reader that stopped early would return the default 0.
    text += "[ScreenSaver.Bomb]\nPWProtected=1\n";
    writeFile(kFile, text);
    text.clear();
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Bomb", "PWProtected", 0, kFile), 1u);
}

TEST_F(ProfileBadInput, WhatIsNoRegularFileReadsAsMissingAndIsNotWritten) {
    mkdir(path("dir.ini").c_str(), 0700);
    mkfifo(path("fifo.ini").c_str(), 0600);  // no writer: a blocking read would hang
    for (const auto& [file, error] : {std::pair{"dir.ini", EISDIR}, std::pair{"fifo.ini", EIO}}) {
        char b[8];
        // 4 is the length of "dflt": the default is returned as for a missing file.
        EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", b, sizeof b, file), 4) << file;
        EXPECT_STREQ(b, "dflt");
        EXPECT_EQ(GetPrivateProfileInt("S", "k", 5, file), 5u);
        // Cleared first, so that an error left by the reads above cannot pass for the write's own.
        errno = 0;
        EXPECT_FALSE(WritePrivateProfileString("S", "k", "1", file)) << file;
        EXPECT_EQ(errno, error) << file;
    }
    struct stat st {};
    ASSERT_EQ(stat(path("fifo.ini").c_str(), &st), 0);
    // A writer that put a new file in its place would have turned the FIFO into a regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
