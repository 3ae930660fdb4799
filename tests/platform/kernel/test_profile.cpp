/*
 * Checks how profile text is read, changed and listed by comparing whole files byte for byte, and
 * how bad input is refused. A test puts raw bytes in the fixture's directory, or leaves the file
 * out, then calls the profile functions and looks at the result through them or straight from
 * disk. The file is the state that the steps of a test share, so their order matters: a read sees
 * what the last write left. Later tests turn to permissions, links, other paths and a folder that
 * cannot be written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "platform/kernel/kernel.h"
#include "windows_dir_fixture.h"

namespace {

// A bare name, which the profile functions must resolve to the same place as the fixture's path();
// otherwise the tests would look at two different files.
constexpr const char* kFile = "sorane.ini";

class Profile : public kernel_test::WindowsDirTest {
protected:
    // The buffer is one byte longer than the size passed on, and that extra '#' must survive the
    // call. The result is cut by the returned count and not at the first zero, so lists of names
    // keep the zeros inside them.
    std::string get(const char* section, const char* key, const char* def = "?", int size = 300) {
        std::string buffer(std::size_t(size) + 1, '#');
        const int n = GetPrivateProfileString(section, key, def, buffer.data(), size, kFile);
        EXPECT_EQ(buffer[std::size_t(size)], '#') << "wrote past the buffer";
        return buffer.substr(0, std::size_t(n));
    }
    // 07777 keeps the set-id and sticky bits as well as the permissions. A failed stat gives 0,
    // which no test here expects, so a missing file cannot pass.
    mode_t mode() const {
        struct stat st {};
        return stat(path(kFile).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

}  // namespace

TEST_F(Profile, WritesChangeOnlyTheirLine) {
    struct Case {
        const char* name;
        // nullopt means that there is no file, which differs from an empty one. In `after` it
        // demands that the call creates none.
        std::optional<std::string> before;
        const char *section, *key, *value;
        std::optional<std::string> after;
    };
    // Rows compare the whole file, so a stray change to a comment, blank or line ending fails.
    // Example: with "a=1", "; note", a blank line and "[T]", the new b=2 lands right below a=1,
    // not below the note. The bytes 0x5D, 0x61 and 0x41 are also ']', 'a' and 'A': as trail bytes
    // they must neither close a section nor match each other when case is ignored.
    const Case cases[] = {
        {"new file", std::nullopt, "S", "k", "v", "[S]\nk=v\n"},
        {"replace, any case", "; c\n[S]\nk=old\nx=1\n\n[T]\nk=2\n", "s", "K", "new",
         "; c\n[S]\nk=new\nx=1\n\n[T]\nk=2\n"},
        {"add after the last key", "[S]\na=1\n; note\n\n[T]\n", "S", "b", "2", "[S]\na=1\nb=2\n; note\n\n[T]\n"},
        {"add to an empty section", "[S]\n[T]\n", "S", "b", "2", "[S]\nb=2\n[T]\n"},
        {"add a section", "[S]\na=1\n", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"add a section after a blank line", "[S]\na=1\n\n", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"no final line break", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
        {"no final line break, new section", "[S]\na=1", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
        {"CRLF kept", "[S]\r\na=1\r\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
        {"CRLF replaced", "[S]\r\na=1\r\nb=2\r\n", "S", "a", "9", "[S]\r\na=9\r\nb=2\r\n"},
        {"empty value keeps the key", "[S]\na=1\n", "S", "a", "", "[S]\na=\n"},
        {"blanks inside the value kept", "[S]\n", "S", "a", "two  words", "[S]\na=two  words\n"},
        {"the file's spelling and blanks kept", "[ screensaver.bomb ]\n  Key = 1\n", "ScreenSaver.Bomb", " key ", "2",
         "[ screensaver.bomb ]\n  Key = 2\n"},
        {"tabs around a value kept", "[S]\n\tk\t=\tone two \t\n", "S", "k", "3", "[S]\n\tk\t=\t3 \t\n"},
        {"a value of blanks only", "[S]\nk =  \n", "S", "k", "4", "[S]\nk =  4\n"},
        {"null value deletes the key", "[S]\na=1\nb=2\na=3\n[T]\na=4\n", "S", "A", nullptr, "[S]\nb=2\n[T]\na=4\n"},
        {"null key deletes the section", "[S]\na=1\n; S's\n[T]\nb=2\n[s]\nc=3\n", "S", nullptr, nullptr, "[T]\nb=2\n"},
        {"deleting from no file makes none", std::nullopt, "S", "a", nullptr, std::nullopt},
        {"keys before a section are in none", "k=1\n[S]\n", "S", "k", "2", "k=1\n[S]\nk=2\n"},
        {"the first of two sections", "[S]\na=1\n[S]\na=2\n", "S", "a", "3", "[S]\na=3\n[S]\na=2\n"},
        {"a comment is no key", "[S]\n;a=1\n", "S", "a", "2", "[S]\na=2\n;a=1\n"},
        {"double-byte section, trail byte ']'", "[\x83\x5D]\nk=1\n", "\x83\x5D", "k", "2", "[\x83\x5D]\nk=2\n"},
        {"trail bytes are not folded", "[S]\n\x83\x61=1\n", "S", "\x83\x41", "2", "[S]\n\x83\x61=1\n\x83\x41=2\n"},
        {"Japanese names", "[スクリーン セーバー]\nパスワード=OLD\n", "スクリーン セーバー", "パスワード", "NEW",
         "[スクリーン セーバー]\nパスワード=NEW\n"},
    };
    for (const Case& c : cases) {
        // Drops the previous row's file, so that a row without `before` really starts with none.
        std::filesystem::remove(path(kFile));
        if (c.before) writeFile(kFile, *c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, kFile)) << c.name;
        EXPECT_EQ(readFile(kFile), c.after) << c.name;
        // Deletions have nothing to read back. An empty value does: it must read as "" and not as
        // the "?" default, which would mean that the key is gone.
        if (c.key && c.value) {
            EXPECT_EQ(get(c.section, c.key), c.value) << c.name;
        }
    }
}

TEST_F(Profile, ReadsTheValueAfterTheFirstEqualsSign) {
    // The zero byte is added as a std::string because a literal holding it would be cut there on
    // conversion. The mixed line endings and the missing final line break are part of the input.
    writeFile(kFile,
              "top=0\n"
              "[ScreenSaver.Bomb]\r\n"
              "  Blank Key  =  padded  \r\n"
              "\tTabbed\t=\ttwo  words \t\n"
              "eq=a=b\n"
              "empty=\n"
              "blanks= \t \n"
              "long=0123456789\n"
              "nul=ab" +
                  std::string(1, '\0') +
                  "cd\n"
                  "; comment=1\n"
                  "[T] trailing text\n"
                  "k=t");
    struct Case {
        const char *section, *key, *def;
        int size;
        std::string expected;
    };
    // The default "?" tells a missing key from an empty value. Size 1 has room for the closing
    // zero alone, hence "".
    const Case cases[] = {
        {"screensaver.bomb", "blank key", "?", 300, "padded"},
        {"ScreenSaver.Bomb", "tabbed", "?", 300, "two  words"},
        {"ScreenSaver.Bomb", "EQ", "?", 300, "a=b"},
        {"ScreenSaver.Bomb", "empty", "?", 300, ""},
        {"ScreenSaver.Bomb", "blanks", "?", 300, ""},
        {"ScreenSaver.Bomb", "long", "?", 5, "0123"},  // cut, with the zero
        {"ScreenSaver.Bomb", "long", "?", 1, ""},
        {"ScreenSaver.Bomb", "nul", "?", 300, "ab"},
        {"ScreenSaver.Bomb", "; comment", "?", 300, "?"},
        {"ScreenSaver.Bomb", "top", "dflt", 300, "dflt"},
        {"ScreenSaver.Bomb", "missing", nullptr, 300, ""},  // a null default is ""
        {"Missing", "k", "\\windows\\", 300, "\\windows\\"},
        {"Missing", "k", "long default", 5, "long"},
        {"Missing", "k", " padded default\t", 300, " padded default\t"},  // a default is taken as it is
        {"T", "k", "?", 300, "t"},
    };
    for (const Case& c : cases) EXPECT_EQ(get(c.section, c.key, c.def, c.size), c.expected) << c.key;
    // With size 0 there is no room even for the closing zero, so the buffer must keep its old
    // contents.
    char b[4] = "xy";
    EXPECT_EQ(GetPrivateProfileString("T", "k", "?", b, 0, kFile), 0);
    EXPECT_STREQ(b, "xy");
}

TEST_F(Profile, MissingFileGivesTheDefaults) {
    EXPECT_EQ(get("ScreenSaver.Bomb", "スクリーン設定", "カニとり合戦"), "カニとり合戦");
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Bomb", "サウンド", 1, kFile), 1u);
    EXPECT_EQ(get("S", "k", "x"), "x");
    EXPECT_FALSE(readFile(kFile));  // reading creates nothing
}

TEST_F(Profile, NullSectionOrKeyListsTheNames) {
    writeFile(kFile, "[One]\na=1\nbb=2\n[Two]\n");
    using namespace std::string_literals;
    // The s suffix keeps the zeros inside the literal. The count covers each name with its own
    // zero, 8 for this list, but not the extra zero that ends the list.
    EXPECT_EQ(get(nullptr, nullptr), "One\0Two\0"s);
    EXPECT_EQ(get("one", nullptr), "a\0bb\0"s);
    // A section that does not exist lists as empty; the "?" default is not used.
    EXPECT_EQ(get("none", nullptr), "");
    // "a\0bb\0" takes 5 bytes and its final zero a sixth. In a buffer of 5 the list is cut to 3
    // bytes, "a\0b", and two zeros follow.
    EXPECT_EQ(get("one", nullptr, "?", 5), "a\0b\0"s.substr(0, 3));  // cut: size - 2, two zeros
    char b[5];
    // Looks at the raw buffer, because get() drops whatever lies past the count, and so the two
    // closing zeros.
    GetPrivateProfileString("one", nullptr, "", b, 5, kFile);
    EXPECT_EQ(std::string(b, 5), "a\0b\0\0"s);
}

TEST_F(Profile, IntegersAreLeadingDecimalDigits) {
    struct Case {
        const char* value;
        int def;
        UINT expected;
    };
    // A sign is no digit, so "-5" and "+5" give the default, while "0" is a real 0. Results are
    // cut to 16 bits: 70000 - 65536 = 4464, and a default of -1 comes back as 65535.
    const Case cases[] = {
        {"42", 7, 42}, {"  3 speed", 7, 3}, {"\t9 \t", 7, 9}, {"0", 7, 0}, {"12abc", 7, 12},   {"-5", 7, 7},
        {"+5", 7, 7},  {"abc", 7, 7},       {"", 7, 7},       {" ", 7, 7}, {"70000", 7, 4464}, {"x", -1, 65535},
    };
    for (const Case& c : cases) {
        // The file is written directly, since WritePrivateProfileString refuses values with blanks
        // at their ends, such as "\t9 \t".
        writeFile(kFile, std::string("[S]\nn =") + c.value + "\n");
        EXPECT_EQ(GetPrivateProfileInt("S", "n", c.def, kFile), c.expected) << c.value;
    }
    EXPECT_EQ(GetPrivateProfileInt("S", "missing", 2, kFile), 2u);
    EXPECT_EQ(GetPrivateProfileInt("Missing", "n", 2, kFile), 2u);
}

TEST_F(Profile, WhatCannotBeReadBackIsNotWritten) {
    // Stays the expected content throughout: a refused write must leave each byte alone.
    const std::string before = "[S]\na=1\n";
    writeFile(kFile, before);
    struct Case {
        const char *section, *key, *value;
    };
    // The last four: a lead byte ending a name would take the ']' or '=' after it.
    const Case cases[] = {
        {nullptr, "a", "1"}, {"", "a", "1"},      {" ", "a", "1"},      {"a]b", "a", "1"},   {"a\nb", "a", "1"},
        {"S", "", "1"},      {"S", "  ", "1"},    {"S", "a=b", "1"},    {"S", "[a", "1"},    {"S", ";a", "1"},
        {"S", "a\rb", "1"},  {"S", "a", "1\n2"},  {"S", "a", "1\r"},    {"S", "a", " 1"},    {"S", "a", "1\t"},
        {"S", "a", " "},     {"S\x81", "a", "1"}, {"S\x81 ", "a", "1"}, {"S", "a\x81", "1"}, {"S", "a\x81\t", "1"},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is not allowed, so the null section gets a printable name.
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, kFile)) << (c.section ? c.section : "null");
        EXPECT_EQ(readFile(kFile), before);
    }
    EXPECT_FALSE(WritePrivateProfileString("S", "a", "1", nullptr));
    // 0x81 is a lead byte and '.' cannot be its trail byte, so the name is not valid CP932.
    EXPECT_FALSE(WritePrivateProfileString("S", "a", "1", "bad\x81.ini"));
}

TEST_F(Profile, NewFileIsOwnerOnlyAndAnExistingOneKeepsItsMode) {
    // Under mask 022 a file created with the usual 0666 would end up 0644, so 0600 has to come
    // from the writer itself.
    const mode_t oldMask = umask(022);
    ASSERT_TRUE(WritePrivateProfileString("S", "a", "1", kFile));
    umask(oldMask);
    EXPECT_EQ(mode(), 0600u);

    chmod(path(kFile).c_str(), 0644);
    ASSERT_TRUE(WritePrivateProfileString("S", "a", "2", kFile));
    EXPECT_EQ(mode(), 0644u);
    EXPECT_EQ(readFile(kFile), "[S]\na=2\n");
}

TEST_F(Profile, ASymbolicLinkStaysOne) {
    writeFile("real.ini", "[S]\na=1\n");
    ASSERT_EQ(symlink(path("real.ini").c_str(), path(kFile).c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileString("S", "a", "2", kFile));
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(lstat(path(kFile).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFile("real.ini"), "[S]\na=2\n");
}

TEST_F(Profile, PathsOtherThanABareName) {
    mkdir(path("sub").c_str(), 0700);
    ASSERT_TRUE(WritePrivateProfileString("S", "a", "1", "C:\\WINDOWS\\sub\\x.ini"));
    EXPECT_EQ(readFile("sub/x.ini"), "[S]\na=1\n");
    const std::string host = path("sub/x.ini");
    EXPECT_EQ(GetPrivateProfileInt("S", "a", 0, host.c_str()), 1u);
    // A missing folder fails the write.
    EXPECT_FALSE(WritePrivateProfileString("S", "a", "1", "\\windows\\nodir\\x.ini"));
}

TEST_F(Profile, AFileThatCannotBeReplacedStaysAsItWas) {
    const std::string before = "[S]\na=1\n";
    writeFile(kFile, before);
    // Root may write anywhere, so the writer drops to an ordinary user when
    // the test runs as root.
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0) {
        // The unprivileged writer must own the folder and the file, so that it can still enter and
        // read them and fails just for want of write permission.
        ASSERT_EQ(chown(dir_.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chown(path(kFile).c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
    // Privileges are dropped in a child because the drop cannot be undone, and the parent still
    // needs its own afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: after setuid the process may no longer change it. Exit code 2
        // tells a failed drop from a write that wrongly succeeded, which gives 1.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
        const BOOL wrote = WritePrivateProfileString("S", "a", "2", kFile);
        const BOOL added = WritePrivateProfileString("T", "b", "3", kFile);
        _exit(wrote || added ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes the folder writable again, so that its contents can be removed.
    chmod(dir_.c_str(), 0700);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(readFile(kFile), before);
    EXPECT_EQ(get("S", "a"), "1");
}
