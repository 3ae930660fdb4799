// The desktop's forms of the command line (ParseDesktopOptions), as a daemon
// or a user may type them: any words are taken or refused with a reason; a
// run in a window always names one that a window number can be; the program's
// own command line goes on untouched; a window number written back in
// decimal or hex reads the same.
//
// Input: the first byte says whether XSCREENSAVER_WINDOW is set (odd), then
// the words, each ended by a zero byte; with the variable, the last word is its value.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "platform/program/desktop_options.h"

namespace {

using fuzz::Check;
using plat::DesktopOptions;

// The desktop's forms begin with any word of two dashes, or with one of
// their options written with one dash.
bool BeginsDesktopForm(const std::string& word) {
    if (word.starts_with("--")) return true;
    if (!word.starts_with("-")) return false;
    const std::string name = word.substr(1);
    return name == "window-id" || name == "root" || name == "window" || name == "scene" || name == "sound" ||
           name == "no-sound" || name == "help" || name == "h";
}

void WindowIdsReadBack(unsigned long id) {
    char text[24];
    std::snprintf(text, sizeof text, "%lu", id);
    Check(plat::ParseWindowId(text) == id, "a window number reads back in decimal");
    std::snprintf(text, sizeof text, "0x%lX", id);
    Check(plat::ParseWindowId(text) == id, "a window number reads back in hex");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool daemonSet = data[0] & 1;
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    std::string daemonWindow;
    if (daemonSet) {
        if (words.empty()) return 0;
        daemonWindow = words.back();
        words.pop_back();
    }

    std::string error;
    const auto options = plat::ParseDesktopOptions(words, daemonSet ? daemonWindow.c_str() : nullptr, error);
    if (!options) {
        Check(!error.empty(), "a refusal says why");
        return 0;
    }
    const bool programsOwn = words.empty() ? !daemonSet : !BeginsDesktopForm(words.front());
    Check((options->target == DesktopOptions::Target::Program) == programsOwn,
          "the program's own command line, and only that, goes on as it is");
    Check(options->sound >= -1 && options->sound <= 1, "the sound is as stored, off or on");
    if (options->target == DesktopOptions::Target::Window) {
        Check(options->windowId != 0 && options->windowId <= 0xFFFFFFFFu, "a window run names a window");
        WindowIdsReadBack(options->windowId);
    } else {
        Check(options->windowId == 0, "only a window run has a window number");
    }
    if (const auto id = plat::ParseWindowId(word)) WindowIdsReadBack(*id);
    return 0;
}
