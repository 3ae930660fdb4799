// The desktop's forms of the command line, those a screen-saver daemon or a
// user trying scenes gives: where the picture goes (a window of the
// daemon's, the root window, a preview window of our own) and what the run
// wants beyond the settings (a scene by its short name, sound on or off).
// A command line whose first word begins with two dashes or is one of
// these options is the desktop's; any other is the program's own ("/s",
// "/c", ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct DesktopOptions {
    enum class Target {
        Program,  // not the desktop's forms: the command line goes to the program as it is
        Window,   // windowId, a window someone else made
        Root,     // the root window of the display
        Preview,  // an ordinary window of our own
        Help,     // --help or -h: the usage text, nothing opened
    };
    Target target = Target::Program;
    unsigned long windowId = 0;
    std::string sceneName;  // empty: the stored scene
    int sound = -1;         // -1 as the settings say, 0 off, 1 on
};

// A window number in decimal or 0x hex, nonzero and at most 32 bits.
std::optional<unsigned long> ParseWindowId(const std::string& text);

// `args` after the program's name; `daemonWindow` is XSCREENSAVER_WINDOW or
// null. The variable names the window for --root, and for a command line
// that is empty or names no window. Nullopt, with the reason in `error`, for
// a desktop form used wrongly.
std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args, const char* daemonWindow,
                                                  std::string& error);

// The desktop's forms in short, for a message about a wrong one.
std::string DesktopUsage();

// The whole usage text for --help: every form, the scenes' short names
// (separated by blanks), the environment and the files.
std::string DesktopHelp(std::string_view sceneNames);

}  // namespace plat
