/*
 * Decides whether a command line belongs to the desktop's forms and, if so, turns it into a
 * target, a window number, a scene and a sound choice. The first argument settles the question: an
 * unknown one there leaves the whole line to the program, while an unknown one further on is an
 * error. Window numbers go through the same parser whether they were typed or come from the
 * daemon's variable.
 */
#include "platform/program/desktop_options.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace plat {
namespace {

// XScreenSaver's own spelling has one dash, newer daemons write two.
std::optional<std::string_view> OptionName(std::string_view arg) {
    // Two dashes are tested first, as "--root" also starts with one dash and would otherwise come
    // out as "-root".
    if (arg.starts_with("--")) return arg.substr(2);
    if (arg.starts_with("-")) return arg.substr(1);
    return std::nullopt;
}

bool IsDesktopOption(std::string_view arg) {
    const auto name = OptionName(arg);
    return name && (*name == "window-id" || *name == "root" || *name == "window" || *name == "scene" ||
                    *name == "sound" || *name == "no-sound");
}

}  // namespace

std::optional<unsigned long> ParseWindowId(const std::string& text) {
    std::string_view digits = text;
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars stops at the first character that is no digit of the base, so the end must have
    // been reached: "12ab" is refused in decimal.
    if (digits.empty() || failure != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // The 64-bit value leaves room to see an excess: 0x100000000 parses and is refused here.
    if (value == 0 || value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<unsigned long>(value);
}

std::optional<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args, const char* daemonWindow,
                                                  std::string& error) {
    DesktopOptions options;
    if (!args.empty() && !IsDesktopOption(args.front())) return options;  // the program's own command line
    // To be called only when daemonWindow is not null, since a std::string is made from it. On
    // failure it leaves the reason in `error`.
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
    bool targetGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsDesktopOption(arg)) {
            error = "unexpected argument " + arg;
            return std::nullopt;
        }
        // IsDesktopOption has just accepted the argument, so OptionName has a value here.
        const std::string_view name = *OptionName(arg);
        if (name == "sound" || name == "no-sound") {
            // The last of several sound options wins: "--sound --no-sound" leaves 0.
            options.sound = name == "sound" ? 1 : 0;
            continue;
        }
        if (name == "scene" || name == "window-id") {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // Stepping `i` keeps the value from being read as an option on the next round.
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
        // Only the three window forms get this far; naming the same one twice is refused too.
        if (targetGiven) {
            error = "only one of --window-id, --root and --window";
            return std::nullopt;
        }
        targetGiven = true;
        options.target = name == "window-id" ? DesktopOptions::Target::Window
                         : name == "root"    ? DesktopOptions::Target::Root
                                             : DesktopOptions::Target::Preview;
    }
    // The daemon's variable says which window "the root" is; without one
    // named, a scene or the sound alone is tried in the preview window.
    if (options.target == DesktopOptions::Target::Root || !targetGiven) {
        // "--root" with the variable at 0x2a becomes Target::Window with windowId 42; without the
        // variable it stays Target::Root.
        if (daemonWindow) {
            options.target = DesktopOptions::Target::Window;
            if (!fromDaemon()) return std::nullopt;
        } else if (!targetGiven) {
            options.target = DesktopOptions::Target::Preview;
        }
    }
    return options;
}

std::string DesktopUsage() {
    return "usage: sorane /s | /c | [--window-id ID | --root | --window] [--scene NAME] [--sound | --no-sound]\n";
}

}  // namespace plat
