/*
 * Turns the words after the program's name, together with the daemon's window variable, into one
 * DesktopOptions. The first word decides whether the line is the desktop's at all; if not, the
 * default options go back with target Program. Otherwise a single pass collects scene, sound and
 * target, and the steps after it settle what depends on the whole line: how --root combines with
 * the other targets, and whether the daemon's window takes over. Wrong use gives nullopt with the
 * reason in `error`; the texts at the end describe the same options to the user.
 */
#include "platform/program/desktop_options.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace plat {
namespace {

// XScreenSaver's own spelling has one dash, newer daemons write two.
std::optional<std::string_view> OptionName(std::string_view arg) {
    // Two dashes are tested first, since such a word begins with one dash as well and would keep
    // the second in its name.
    if (arg.starts_with("--")) return arg.substr(2);
    if (arg.starts_with("-")) return arg.substr(1);
    return std::nullopt;
}

// Names must match whole, so "-s" and "-c" are not taken here and stay with the program. A name
// added here also needs its own branch in ParseDesktopOptions: without one it falls through to the
// target step and counts as --window.
bool IsDesktopOption(std::string_view arg) {
    const auto name = OptionName(arg);
    return name && (*name == "window-id" || *name == "root" || *name == "window" || *name == "scene" ||
                    *name == "sound" || *name == "no-sound" || *name == "help" || *name == "h");
}

// The Windows forms are "/s", "-s", "s" and anything else for the dialog;
// two dashes never begin one, so such a word is always the desktop's.
bool BeginsDesktopForm(std::string_view arg) { return arg.starts_with("--") || IsDesktopOption(arg); }

}  // namespace

std::optional<unsigned long> ParseWindowId(const std::string& text) {
    std::string_view digits = text;
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        // from_chars takes no "0x" prefix, even in base 16, so it is cut off first: "0x1c00007" is
        // read as "1c00007" and gives 29360135.
        digits.remove_prefix(2);
        base = 16;
    }
    // 64 bits wide, so that a number just over 32 bits is still read exactly and refused by the
    // range check; one too big even for this makes from_chars fail.
    std::uint64_t value = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The end must be reached, or "12ab" would pass as 12. A bare "0x" leaves no digits and is
    // refused too.
    if (digits.empty() || failure != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (value == 0 || value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<unsigned long>(value);
}

std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args, const char* daemonWindow,
                                                  std::string& error) {
    DesktopOptions options;
    if (!args.empty() && !BeginsDesktopForm(args.front())) return options;  // the program's own command line
    // Call this only with daemonWindow non-null, because a std::string is built from it. On
    // failure it sets `error` and leaves windowId 0.
    const auto fromDaemon = [&]() -> bool {
        const auto id = ParseWindowId(daemonWindow);
        if (!id) error = "XSCREENSAVER_WINDOW=" + std::string(daemonWindow) + " names no window";
        options.windowId = id.value_or(0);
        return id.has_value();
    };
    if (args.empty()) {
        if (!daemonWindow) return options;
        options.target = DesktopOptions::Target::Window;
        if (!fromDaemon()) return std::nullopt;
        return options;
    }
    bool targetGiven = false, rootGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first word may send the line to the program: in "--root /s" the "/s" is an
        // unexpected argument.
        if (!IsDesktopOption(arg)) {
            error = (arg.starts_with("--") ? "unknown option " : "unexpected argument ") + arg;
            return std::nullopt;
        }
        const std::string_view name = *OptionName(arg);
        if (name == "help" || name == "h") {
            // Words after this one are not looked at, but an error in an earlier word has already
            // ended the parse.
            DesktopOptions help;  // whatever came before it, nothing is run
            help.target = DesktopOptions::Target::Help;
            return help;
        }
        // The standard hacks draw into the window named when the daemon's
        // preview adds --window-id to a command that holds --root.
        if (name == "root") {
            if (rootGiven) {
                error = "only one of --window-id, --root and --window";
                return std::nullopt;
            }
            rootGiven = true;
            continue;
        }
        if (name == "sound" || name == "no-sound") {
            // The last of several sound options wins.
            options.sound = name == "sound" ? 1 : 0;
            continue;
        }
        if (name == "scene" || name == "window-id") {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // The next word is the value whatever it looks like: "--scene --root" asks for a scene
            // called "--root". The increment keeps the loop from reading it again as an option.
            const std::string& value = args[++i];
            if (name == "scene") {
                options.sceneName = value;
                continue;
            }
            const auto id = ParseWindowId(value);
            if (!id) {
                error = arg + " wants a window number in decimal or 0x hex, not " + value;
                return std::nullopt;
            }
            options.windowId = *id;
        }
        // Only --window-id and --window get this far, so a second of either, or one after the
        // other, is refused.
        if (targetGiven) {
            error = "only one of --window-id, --root and --window";
            return std::nullopt;
        }
        targetGiven = true;
        options.target = name == "window-id" ? DesktopOptions::Target::Window : DesktopOptions::Target::Preview;
    }
    // This waits for the end of the loop so that the order of the words does not matter. --root
    // beside --window-id passes, and the target stays Window with the ID given.
    if (rootGiven && options.target == DesktopOptions::Target::Preview) {
        error = "only one of --window-id, --root and --window";
        return std::nullopt;
    }
    if (rootGiven && !targetGiven) {
        options.target = DesktopOptions::Target::Root;
        // Marks the root as chosen, so the fallback to Preview below leaves it alone when the
        // daemon's variable is not set.
        targetGiven = true;
    }
    // The daemon's variable says which window "the root" is; without one
    // named, a scene or the sound alone is tried in the preview window.
    if (options.target == DesktopOptions::Target::Root || !targetGiven) {
        // With the variable set, both "--root" and "--scene x" draw into the daemon's window;
        // without it, the first stays Root and the second becomes Preview. An explicit --window or
        // --window-id never comes here, so a bad value in the variable cannot fail it.
        if (daemonWindow) {
            options.target = DesktopOptions::Target::Window;
            if (!fromDaemon()) return std::nullopt;
        } else if (!targetGiven) {
            options.target = DesktopOptions::Target::Preview;
        }
    }
    return options;
}

// Ends with a newline of its own, as RunProgram prints it straight after the error line and adds
// nothing.
std::string DesktopUsage() {
    return "usage: sorane /s | /c | [--window-id ID | --root | --window] [--scene NAME] [--sound | --no-sound]\n"
           "sorane --help tells more\n";
}

std::string DesktopHelp(std::string_view sceneNames) {
    std::string text =
        "usage: sorane /s | /c\n"
        "       sorane [--window-id ID | --root | --window] [--scene NAME] [--sound | --no-sound]\n"
        "       sorane --help | --version\n"
        "\n"
        "As a Windows screen saver is started:\n"
        "  /s, -s, s       save the screen: every monitor, until a key, a click or a move wakes it\n"
        "  /c, -c, c       the settings dialog (so does no argument, or any other that begins\n"
        "                  with neither two dashes nor one of the options below)\n"
        "As a screen-saver daemon or a user trying scenes starts it (one dash or two):\n"
        "  --window-id ID  draw into the X window ID (decimal or 0x hex); wins over --root\n"
        "  --root          draw into XSCREENSAVER_WINDOW's window, else the root window (X only)\n"
        "  --window        show the scene in a resizable window of its own\n"
        "  --scene NAME    this scene for this run; the settings stay as they are\n"
        "  --sound, --no-sound\n"
        "                  sound on or off for this run\n"
        "  --help, -h      this text; --version: the version\n";
    // The names go in as one unwrapped line; an empty list leaves the heading with nothing under
    // it.
    text += "Scenes for --scene:\n  ";
    text += sceneNames;
    text +=
        "\n"
        "Environment:\n"
        "  XSCREENSAVER_WINDOW  the daemon's window, for --root or no argument\n"
        "  SORANE_WINDIR   the folder of the settings (default $XDG_CONFIG_HOME/sorane, ~/.config/sorane)\n"
        "  SORANE_SCALE    the display scale, 1 to 16 pixels a pixel (default: display.ini, else the monitor's)\n"
        "  SORANE_BACKEND  sdl (with a display) or headless (in memory, for tests)\n"
        "  SDL_VIDEODRIVER x11 or wayland, where both are there (SDL's choice otherwise)\n"
        "Files:\n"
        "  sorane.ini      the settings and the scrambled password, in SORANE_WINDIR's folder\n"
        "  display.ini     the display scale ([Display] Scale=n, 0 automatic), in the same folder\n";
    return text;
}

}  // namespace plat
