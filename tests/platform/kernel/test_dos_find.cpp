/*
 * Searches a directory of awkward names with _dos_findfirst and _dos_findnext, and compares what
 * comes out, in order, with what DOS patterns and attributes should select. Names handed out are
 * also passed to OpenFile, to show that an alias leads to the right file. The count of live Search
 * objects ties the tests together: a search must give up its object when it runs out, fails or is
 * closed. SetUp fills the directory again before each test.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/name_alias.h"
#include "windows_dir_fixture.h"

using kernel_test::U8;

namespace {

// Each entry puts one rule to the test: mixed case, a dotfile that counts as hidden, a .bmp that
// is not at the end, names that need an alias, folders, a pipe and a dead link.
class DosFind : public kernel_test::WindowsDirTest {
protected:
    void SetUp() override {
        WindowsDirTest::SetUp();
        for (const char* name : {"b.bmp", "A.BMP", "c.Bmp", "d.txt", ".hidden.bmp", "x.bmp.txt"}) writeFile(name, name);
        writeFile(U8(u8"ソ.bmp"), "so");    // CP932 83 5C: after the ASCII names
        writeFile(U8(u8"😀.bmp"), "emoji");  // no CP932 for these three: aliases
        writeFile(U8(u8"¥.bmp"), "yen");    // would come back as a backslash
        writeFile("\xFF\xFE.bmp", "not UTF-8");
        writeFile("a\\b.bmp", "backslash");  // a program's path would take it for a separator
        mkdir(path("sub.bmp").c_str(), 0700);
        mkdir(path(U8(u8"😀dir.bmp")).c_str(), 0700);  // an alias would not open it
        // Neither the pipe nor the link to nothing may turn up in a search, whatever the
        // attributes asked for.
        mkfifo(path("pipe.bmp").c_str(), 0600);
        symlink("nowhere", path("dangling.bmp").c_str());
    }

    // Every name the search hands out, in order, an alias as "~"; checks that
    // it ends by itself.
    std::vector<std::string> names(const std::string& pattern, unsigned attributes = _A_NORMAL) {
        std::vector<std::string> out;
        find_t found;
        for (unsigned r = _dos_findfirst(pattern.c_str(), attributes, &found); r == 0; r = _dos_findnext(&found))
            out.push_back(found.name[0] == '~' ? "~" : found.name);
        // A search that ran out, or found nothing to begin with, must go on answering nonzero, and
        // its object must be gone without a call of _dos_findclose.
        EXPECT_NE(_dos_findnext(&found), 0u);
        EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::Search], 0);
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(DosFind, MatchesWithoutCaseInNameOrder) {
    std::string hostStyle = dir_ + "/";
    // The same directory spelled the DOS way: /tmp/w would become C:\tmp\w\, and the search must
    // still find its way to the host's directory.
    std::string dosStyle = "C:" + dir_ + "\\";
    for (char& c : dosStyle)
        if (c == '/') c = '\\';
    struct Case {
        std::string pattern;
        unsigned attributes;
        Names expected;
    };
    // The aliases stand between the ASCII names and ソ because a tilde is 0x7E and the first byte
    // of ソ is 0x83. _A_HIDDEN and _A_SUBDIR add entries to the ordinary files; they do not replace
    // them.
    const Case cases[] = {
        {"\\windows\\*.bmp", _A_NORMAL, {"A.BMP", "b.bmp", "c.Bmp", "~", "~", "~", "~", "ソ.bmp"}},
        {"*.BMP",
         _A_NORMAL,
         {"A.BMP", "b.bmp", "c.Bmp", "~", "~", "~", "~", "ソ.bmp"}},  // a bare pattern: the Windows directory
        {hostStyle + "*.bmp", _A_NORMAL, {"A.BMP", "b.bmp", "c.Bmp", "~", "~", "~", "~", "ソ.bmp"}},
        {dosStyle + "*.bmp", _A_NORMAL, {"A.BMP", "b.bmp", "c.Bmp", "~", "~", "~", "~", "ソ.bmp"}},
        {"\\windows\\?.bmp", _A_NORMAL, {"A.BMP", "b.bmp", "c.Bmp", "ソ.bmp"}},  // ソ is one character
        {"\\windows\\ソ*.bmp", _A_NORMAL, {"ソ.bmp"}},  // the pattern right behind a 0x5C trail byte
        {"\\windows\\*", _A_NORMAL, {"A.BMP", "b.bmp", "c.Bmp", "d.txt", "x.bmp.txt", "~", "~", "~", "~", "ソ.bmp"}},
        {"\\windows\\b*p", _A_NORMAL, {"b.bmp"}},
        {"\\windows\\*.bmp*", _A_NORMAL, {"A.BMP", "b.bmp", "c.Bmp", "x.bmp.txt", "~", "~", "~", "~", "ソ.bmp"}},
        {"\\windows\\d.*;*.BMP", _A_NORMAL, {"A.BMP", "b.bmp", "c.Bmp", "d.txt", "~", "~", "~", "~", "ソ.bmp"}},
        {"\\windows\\*.bmp;b*;;*.txt",
         _A_NORMAL,
         {"A.BMP", "b.bmp", "c.Bmp", "d.txt", "x.bmp.txt", "~", "~", "~", "~",
          "ソ.bmp"}},  // b.bmp matched twice, found once
        {"\\windows\\*.gif;*.png", _A_NORMAL, {}},
        {"\\windows\\*.bmp", _A_HIDDEN, {".hidden.bmp", "A.BMP", "b.bmp", "c.Bmp", "~", "~", "~", "~", "ソ.bmp"}},
        {"\\windows\\*.bmp", _A_SUBDIR, {"A.BMP", "b.bmp", "c.Bmp", "sub.bmp", "~", "~", "~", "~", "ソ.bmp"}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(c.pattern, c.attributes), c.expected) << c.pattern;
}

// What the alias opens, or nothing.
std::optional<std::string> Contents(const std::string& path) {
    HFILE file = OpenFile(path.c_str(), nullptr, OF_READ);
    if (file == HFILE_ERROR) return {};
    // The files opened through here hold a few bytes each, so one read takes them whole; anything
    // past 64 bytes would be cut off.
    char buffer[64];
    const UINT n = _lread(file, buffer, sizeof buffer);
    _lclose(file);
    return std::string(buffer, n);
}

// Names CP932 cannot write come as short aliases that open their own file,
// the same from search to search; one a real name would shadow is left out.
TEST_F(DosFind, AliasesOpenTheFilesTheyStandFor) {
    std::vector<std::string> aliases, opened;
    find_t found;
    for (unsigned r = _dos_findfirst("\\windows\\~*", _A_NORMAL, &found); r == 0; r = _dos_findnext(&found)) {
        aliases.push_back(found.name);
        EXPECT_TRUE(plat::IsNameAlias(found.name)) << found.name;
        // An alias is nine characters, the tilde and eight more, followed by the extension of the
        // real name, so the rest from index 9 must be .bmp.
        EXPECT_EQ(std::string(found.name).substr(9), ".bmp");
        opened.push_back(Contents("\\windows\\" + aliases.back()).value_or("nothing"));
        EXPECT_EQ(Contents(dir_ + "/" + aliases.back()), opened.back()) << "as a host path";
    }
    // Which alias comes first says nothing about the file behind it, so the contents are sorted
    // before they are compared.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (Names{"backslash", "emoji", "not UTF-8", "yen"}));
    EXPECT_EQ(names("\\windows\\~*"), Names(4, "~"));
    ASSERT_EQ(aliases.size(), 4u);
    EXPECT_TRUE(std::is_sorted(aliases.begin(), aliases.end()));
    EXPECT_FALSE(Contents("\\windows\\~00000000.bmp")) << "an alias of nothing";

    const std::string shadowed = plat::NameAlias(U8(u8"😀.bmp"));
    writeFile(shadowed, "real");
    // Still four names, but no longer four aliases: the real file begins with a tilde too, so
    // names() shortens it in the same way, and the alias it shadows has dropped out.
    EXPECT_EQ(names("\\windows\\~*"), Names(4, "~"));
    EXPECT_EQ(Contents("\\windows\\" + shadowed), "real");
}

TEST_F(DosFind, NothingFoundGivesNonzeroAndLeavesNoSearchOpen) {
    find_t found;
    // Among these are a missing directory, a file used as a directory, and the lead byte 0x81
    // followed by an asterisk, which cannot be a trail byte.
    for (const char* pattern : {"\\windows\\*.gif", "\\windows\\missing\\*.bmp", "C:\\no\\such\\dir\\*.bmp",
                                "\\windows\\b.bmp\\*.bmp", "\\windows\\\x81*.bmp", ""}) {
        EXPECT_NE(_dos_findfirst(pattern, _A_NORMAL, &found), 0u) << pattern;
    }
    EXPECT_NE(_dos_findfirst(nullptr, _A_NORMAL, &found), 0u);
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::Search], 0);
}

TEST_F(DosFind, ASearchEndedEarlyIsClosed) {
    find_t found;
    ASSERT_EQ(_dos_findfirst("\\windows\\*.bmp", _A_NORMAL, &found), 0u);
    ASSERT_EQ(_dos_findnext(&found), 0u);
    // Matches are still waiting after the second one, so the object must stay alive until the
    // close.
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::Search], 1);
    EXPECT_EQ(_dos_findclose(&found), 0u);
    EXPECT_NE(_dos_findnext(&found), 0u);
    EXPECT_EQ(_dos_findclose(&found), 0u);  // a second close does no harm

    find_t one;  // a single match ends at once
    ASSERT_EQ(_dos_findfirst("\\windows\\d.txt", _A_NORMAL, &one), 0u);
    // Nothing waits behind d.txt, so the object is already released when _dos_findfirst returns.
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::Search], 0);
}

TEST_F(DosFind, SizeAndDosPackedModificationTime) {
    // 70000 does not fit in 16 bits, so a size cut to a word would show.
    writeFile("sized.dat", std::string(70000, 'z'));
    std::tm local{};
    local.tm_year = 2001 - 1900;
    local.tm_mon = 1;
    local.tm_mday = 3;
    local.tm_hour = 4;
    local.tm_min = 5;
    local.tm_sec = 7;
    // With -1, mktime itself works out whether daylight saving applies; a wrong flag could shift
    // the hour checked below.
    local.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path("sized.dat").c_str(), times, 0), 0);

    find_t found;
    ASSERT_EQ(_dos_findfirst("\\windows\\SIZED.DAT", _A_NORMAL, &found), 0u);
    EXPECT_STREQ(found.name, "sized.dat");
    EXPECT_EQ(found.size, 70000);
    EXPECT_EQ(found.attrib, 0);
    // Year since 1980, month and day share one word: 21, 2 and 3 give 10752 + 64 + 3 = 10819. The
    // month counts from 1 here but from 0 in tm_mon.
    EXPECT_EQ(found.wr_date, ((2001 - 1980) << 9) | (2 << 5) | 3);
    EXPECT_EQ(found.wr_time, (4 << 11) | (5 << 5) | 3);  // seconds in twos
}
