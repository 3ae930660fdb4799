/*
 * Holds typed text in press order until its key message is translated. A record is found again by
 * the window, message, key and time of that message, so the caller must pass these four fields
 * unchanged.
 */
#include "platform/user/key_text.h"

#include <algorithm>
#include <deque>

namespace plat::user {

namespace {

struct KeyText {
    HWND window;
    UINT message;
    WPARAM key;
    DWORD time;
    std::string text;
};

constexpr std::size_t kMaxRecords = 64;

std::deque<KeyText>& Records() {
    static std::deque<KeyText> records;
    return records;
}

}  // namespace

void RememberKeyText(const MSG& keyMessage, std::string text) {
    auto& records = Records();
    // Drops the oldest at 64, so keys that are never translated cannot make the list grow without
    // end.
    if (records.size() == kMaxRecords) records.pop_front();
    records.push_back({keyMessage.hwnd, keyMessage.message, keyMessage.wParam, keyMessage.time, std::move(text)});
}

std::optional<std::string> TakeKeyText(const MSG& keyMessage) {
    auto& records = Records();
    auto it = std::find_if(records.begin(), records.end(), [&](const KeyText& r) {
        return r.window == keyMessage.hwnd && r.message == keyMessage.message && r.key == keyMessage.wParam &&
               r.time == keyMessage.time;
    });
    if (it == records.end()) return std::nullopt;
    // Moved out first, since the erase destroys this record along with the older ones before it.
    std::string text = std::move(it->text);
    records.erase(records.begin(), it + 1);
    return text;
}

void ForgetKeyTextOf(HWND window) {
    std::erase_if(Records(), [&](const KeyText& r) { return r.window == window; });
}

void ForgetAllKeyText() { Records().clear(); }

}  // namespace plat::user
