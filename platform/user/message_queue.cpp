/*
 * Keeps the program's posted messages in one deque, and the wish to quit apart from them as a flag
 * with a code. Readers take the first message their filter wants; the quit message is built when
 * asked for, so it takes no place in the deque.
 */
#include "platform/user/message_queue.h"

#include <deque>

#include "platform/user/clock.h"

namespace plat::user {

namespace {

struct Queue {
    std::deque<MSG> posted;
    bool quit = false;
    int exitCode = 0;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{window, message, wParam, lParam, DWORD(Now()), {}};
    GetCursorPos(&msg.pt);
    return msg;
}

void Post(const MSG& msg) { TheQueue().posted.push_back(msg); }

void PostFirst(const MSG& msg) { TheQueue().posted.push_front(msg); }

std::optional<MSG> TakePosted(const MessageFilter& filter, bool remove) {
    auto& posted = TheQueue().posted;
    // Messages the filter refuses are passed over and keep their order.
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!filter.wants(*it)) continue;
        MSG msg = *it;
        if (remove) posted.erase(it);
        return msg;
    }
    return std::nullopt;
}

void ForgetMessagesFor(HWND window) {
    std::erase_if(TheQueue().posted, [&](const MSG& m) { return m.hwnd == window; });
}

void SetQuit(int exitCode) {
    TheQueue().quit = true;
    TheQueue().exitCode = exitCode;
}

std::optional<MSG> TakeQuit(bool remove) {
    Queue& q = TheQueue();
    if (!q.quit) return std::nullopt;
    // A look without removal leaves the flag up, so the quit is seen again. A second SetQuit
    // before it is taken just replaces the code.
    if (remove) q.quit = false;
    return MakeMessage(HWND(), WM_QUIT, WPARAM(q.exitCode), 0);
}

void ClearQueue() { TheQueue() = {}; }

}  // namespace plat::user
