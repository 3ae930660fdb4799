/*
 * Keeps one string, made on first use and shared by reference.
 */
#include "platform/dialogs/clipboard.h"

namespace plat::dialogs {

std::string& ClipboardText() {
    static std::string text;
    return text;
}

}  // namespace plat::dialogs
