/*
 * Keeps the clipboard's text in one string that callers share by reference.
 */
#include "platform/user/clipboard.h"

namespace plat::user {

std::string& ClipboardText() {
    static std::string text;
    return text;
}

}  // namespace plat::user
