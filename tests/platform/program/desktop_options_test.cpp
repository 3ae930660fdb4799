// The desktop's forms of the command line, as daemons and users give them.
#include "platform/program/desktop_options.h"

#include <gtest/gtest.h>

namespace plat::test {
namespace {

using Target = DesktopOptions::Target;

// Feeds argument lists, together with a stand-alone value for the daemon's window variable, to
// ParseDesktopOptions and checks what comes back. Accepted input must yield options holding a
// target, a window number, a scene name and a sound choice. Refused input must yield no options
// and an exact message in the error string. Both tests are tables walked by a loop, so a new form
// of the command line needs just a new row. The variable is passed in as a plain argument, so
// nothing here touches the real environment.
TEST(DesktopOptions, FormsAndWhatTheyAskFor) {
    struct Case {
        std::vector<std::string> args;
        // Stands for XSCREENSAVER_WINDOW. Null means the variable is unset, which differs from an
        // empty string: the empty one is refused in the test below.
        const char* daemonWindow;
        Target target;
        unsigned long windowId;
        std::string scene;
        // -1 when neither sound option was given, 0 after --no-sound and 1 after --sound, so a
        // caller can tell silence asked for from no wish at all.
        int sound;
    };
    // Where the target is Help or Program, the other fields must keep their defaults, even if
    // options before it were valid: the last row gives a window, a scene and --no-sound before -h,
    // yet expects 0, an empty name and -1.
    const Case cases[] = {
        {{}, nullptr, Target::Program, 0, "", -1},
        {{"/s"}, nullptr, Target::Program, 0, "", -1},
        {{"-s"}, "0x400001", Target::Program, 0, "", -1},  // the program's own forms win over the variable
        {{"/c", "--root"}, nullptr, Target::Program, 0, "", -1},
        {{}, "0x400001", Target::Window, 0x400001, "", -1},  // xsecurelock: the variable alone
        {{"--window-id", "12345"}, nullptr, Target::Window, 12345, "", -1},
        {{"-window-id", "0x2a00007"}, nullptr, Target::Window, 0x2a00007, "", -1},
        {{"--window-id", "0XAB"}, "0x400001", Target::Window, 0xAB, "", -1},  // the option names its window
        {{"--root"}, nullptr, Target::Root, 0, "", -1},
        {{"-root"}, "4194305", Target::Window, 4194305, "", -1},  // XScreenSaver's window for "the root"
        {{"--window"}, nullptr, Target::Preview, 0, "", -1},
        {{"--window", "--scene", "crab"}, nullptr, Target::Preview, 0, "crab", -1},
        {{"--scene", "fireworks", "--root", "--no-sound"}, nullptr, Target::Root, 0, "fireworks", 0},
        {{"-scene", "crab", "-sound"}, nullptr, Target::Preview, 0, "crab", 1},
        {{"--scene", "crab"}, "0x400001", Target::Window, 0x400001, "crab", -1},
        {{"--no-sound", "--sound"}, nullptr, Target::Preview, 0, "", 1},  // the last one counts
        // XScreenSaver's preview pane adds the window to the command, which holds --root.
        {{"--root", "--window-id", "0x400EE5"}, nullptr, Target::Window, 0x400EE5, "", -1},
        {{"-root", "-scene", "curve", "-window-id", "77"}, "0x400001", Target::Window, 77, "curve", -1},
        {{"--window-id", "7", "--root"}, nullptr, Target::Window, 7, "", -1},
        {{"-x"}, nullptr, Target::Program, 0, "", -1},  // one dash and no option of ours: the dialog
        {{"/c", "--help"}, nullptr, Target::Program, 0, "", -1},
        {{"--help"}, nullptr, Target::Help, 0, "", -1},
        {{"-h"}, "0x400001", Target::Help, 0, "", -1},
        {{"--window", "--help"}, nullptr, Target::Help, 0, "", -1},
        {{"-window-id", "0x1a00", "--scene", "crab", "--no-sound", "-h"}, nullptr, Target::Help, 0, "", -1},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = ParseDesktopOptions(c.args, c.daemonWindow, error);
        const std::string what = ::testing::PrintToString(c.args);
        // Must be an assertion that ends the test, because the checks after it dereference the
        // optional.
        ASSERT_TRUE(options) << what << ": " << error;
        EXPECT_EQ(options->target, c.target) << what;
        EXPECT_EQ(options->windowId, c.windowId) << what;
        EXPECT_EQ(options->sceneName, c.scene) << what;
        EXPECT_EQ(options->sound, c.sound) << what;
    }
}

TEST(DesktopOptions, WrongUseIsSaid) {
    struct Case {
        std::vector<std::string> args;
        const char* daemonWindow;
        std::string error;
    };
    // The window number has to be nonzero and fit 32 bits: 0x100000000 is one more than 0xFFFFFFFF
    // and is refused. A target option given twice counts as a conflict, even when it is the same
    // one. A bad variable is an error even beside --root.
    const Case cases[] = {
        {{"--window-id"}, nullptr, "--window-id needs a value"},
        {{"--scene"}, nullptr, "--scene needs a value"},
        {{"--window-id", "0"}, nullptr, "--window-id wants a window number in decimal or 0x hex, not 0"},
        {{"--window-id", "0x"}, nullptr, "--window-id wants a window number in decimal or 0x hex, not 0x"},
        {{"--window-id", "12ab"}, nullptr, "--window-id wants a window number in decimal or 0x hex, not 12ab"},
        {{"--window-id", "-5"}, nullptr, "--window-id wants a window number in decimal or 0x hex, not -5"},
        {{"--window-id", "0x100000000"},
         nullptr,
         "--window-id wants a window number in decimal or 0x hex, not 0x100000000"},
        {{"--root", "--window"}, nullptr, "only one of --window-id, --root and --window"},
        {{"--window-id", "7", "--window"}, nullptr, "only one of --window-id, --root and --window"},
        {{"--window-id", "7", "--window-id", "8"}, nullptr, "only one of --window-id, --root and --window"},
        {{"--root", "--root"}, nullptr, "only one of --window-id, --root and --window"},
        {{"--window", "--root"}, nullptr, "only one of --window-id, --root and --window"},
        {{"--root", "/s"}, nullptr, "unexpected argument /s"},
        {{"--window", "--fps"}, nullptr, "unknown option --fps"},
        {{"--bogus"}, nullptr, "unknown option --bogus"},
        {{"--root"}, "garbage", "XSCREENSAVER_WINDOW=garbage names no window"},
        {{}, "", "XSCREENSAVER_WINDOW= names no window"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseDesktopOptions(c.args, c.daemonWindow, error)) << ::testing::PrintToString(c.args);
        // The whole message is compared, so a change of wording in the parser has to be made in
        // this table too.
        EXPECT_EQ(error, c.error) << ::testing::PrintToString(c.args);
    }
}

}  // namespace
}  // namespace plat::test
