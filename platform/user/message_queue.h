// The program's queue of posted messages and its quit flag.
#pragma once

#include <optional>

#include "platform/user/user.h"

namespace plat::user {

// Which messages a GetMessage or PeekMessage call takes.
struct MessageFilter {
    HWND window;               // 0: any window
    UINT first = 0, last = 0;  // both 0: any message

    bool wantsWindow(HWND w) const { return !window || window == w; }
    bool wantsMessage(UINT m) const { return (first == 0 && last == 0) || (m >= first && m <= last); }
    bool wants(const MSG& msg) const { return wantsWindow(msg.hwnd) && wantsMessage(msg.message); }
};

// Stamps the message with the time and the cursor position.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void Post(const MSG& msg);
void PostFirst(const MSG& msg);  // ahead of everything posted (characters of a key)
std::optional<MSG> TakePosted(const MessageFilter& filter, bool remove);
void ForgetMessagesFor(HWND window);

void SetQuit(int exitCode);
std::optional<MSG> TakeQuit(bool remove);

void ClearQueue();

}  // namespace plat::user
