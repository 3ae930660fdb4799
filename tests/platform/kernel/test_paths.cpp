#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/kernel/paths.h"
#include "windows_dir_fixture.h"

using kernel_test::EnvGuard;
using kernel_test::U8;

namespace {

class Paths : public kernel_test::WindowsDirTest {};

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST_F(Paths, WindowsDirectoryFollowsTheEnvironmentAndIsCreatedPrivate) {
    const std::string home = dir_ + "/home", own = dir_ + "/own/", xdg = dir_ + "/xdg";
    struct Case {
        const char *windir, *xdg;
        std::string expected;
    };
    const Case cases[] = {
        {own.c_str(), xdg.c_str(), dir_ + "/own"},  // SORANE_WINDIR wins; the trailing '/' goes
        {nullptr, xdg.c_str(), xdg + "/sorane"},
        {"", "", home + "/.config/sorane"},               // empty counts as unset
        {nullptr, "relative", home + "/.config/sorane"},  // XDG rules: a relative setting is ignored
    };
    EnvGuard homeGuard("HOME", home.c_str());
    for (const Case& c : cases) {
        EnvGuard windir("SORANE_WINDIR", c.windir);
        EnvGuard xdgGuard("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(plat::WindowsDirectory(), c.expected);
        EXPECT_EQ(ModeOf(c.expected), 0700u) << c.expected;
    }
    EXPECT_EQ(ModeOf(home + "/.config"), 0700u);
}

TEST_F(Paths, DosPathsMapOntoHostPaths) {
    const std::string w = dir_;
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    struct Case {
        std::string dos, host;
    };
    const Case cases[] = {
        {"sorane.ini", w + "/sorane.ini"},
        {"", w},
        {"\\windows\\", w + "/"},
        {"\\WINDOWS", w},
        {"C:\\Windows\\a.bmp", w + "/a.bmp"},
        {"c:\\windows\\sub\\b.bmp", w + "/sub/b.bmp"},
        {"\\windowsx\\a.bmp", "/windowsx/a.bmp"},
        {"C:\\pics\\a.bmp", "/pics/a.bmp"},
        {"\\pics\\", "/pics/"},
        {"C:\\", "/"},
        {"C:a.bmp", w + "/a.bmp"},           // drive-relative: the current directory
        {"pics\\a.bmp", w + "/pics/a.bmp"},  // relative: the same
        {"pics/a.bmp", w + "/pics/a.bmp"},
        {"/home/me/Pictures/", "/home/me/Pictures/"},
        {"/windows/a.bmp", "/windows/a.bmp"},  // a host path is taken as it is
        {"~/Pictures/", std::string(home) + "/Pictures/"},
        {"~/Pictures\\", std::string(home) + "/Pictures/"},  // as the settings dialog ends it
        {"C:\\写真\\ソ\\a.bmp", U8(u8"/写真/ソ/a.bmp")},     // ソ ends in 0x5C: no separator
        {"\\windows\\ｶﾆ.bmp", w + U8(u8"/ｶﾆ.bmp")},
        {"C:\\bad\\\x81", ""},  // not CP932
    };
    for (const Case& c : cases) EXPECT_EQ(plat::HostPath(c.dos.c_str()), c.host) << c.dos;
    EXPECT_EQ(plat::HostPath(nullptr), "");
}

TEST(FileNameOffset, FindsTheNameAfterTheLastSeparator) {
    struct Case {
        std::string path;
        std::size_t offset;
    };
    const Case cases[] = {
        {"*.bmp", 0},           {"C:*.bmp", 2},
        {"C:\\pics\\*.bmp", 8}, {"/home/me/*.bmp", 9},
        {"\\pics\\ソ*.bmp", 6},  // the trail byte 0x5C of ソ is no separator
        {"\\ソ\\*.bmp", 4},     {"ソ", 0},
        {"\\pics\\", 6},        {"\x81:x", 0},  // a lead byte, not a drive letter
    };
    for (const Case& c : cases) EXPECT_EQ(plat::FileNameOffset(c.path), c.offset) << c.path;
}
