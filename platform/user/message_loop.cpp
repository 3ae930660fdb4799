// Getting, peeking, dispatching, posting and sending messages. When nothing
// is there the loop presents the windows and sleeps in the backend until the
// next input event or the nearest timer: it never spins.
#include "platform/backend/backend.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/present.h"
#include "platform/user/timers.h"
#include "platform/user/window_table.h"

namespace plat::user {

namespace {

DWORD& LastMessageTime() {
    static DWORD time = 0;
    return time;
}

// Input that has already arrived, turned into messages one event at a time.
bool TakeArrivedInput() {
    Backend& backend = CurrentBackend();
    std::optional<InputEvent> event = backend.waitEvent(backend.now());
    if (!event) return false;
    HandleInput(*event);
    return true;
}

// Posted messages and input first, then the quit message, then painting,
// and timers only when nothing else waits.
std::optional<MSG> NextMessage(const MessageFilter& filter, bool remove) {
    do {
        if (auto msg = TakePosted(filter, remove)) return msg;
    } while (TakeArrivedInput());
    if (auto msg = TakeQuit(remove)) return msg;
    if (auto msg = PendingPaint(filter)) return msg;
    return TakeDueTimer(filter, remove);
}

void WaitForSomething(const MessageFilter& filter) {
    PresentWindows();
    std::optional<std::uint32_t> deadline;
    if (auto next = NextTimerDeadline(filter)) deadline = std::uint32_t(*next);
    if (auto event = CurrentBackend().waitEvent(deadline)) HandleInput(*event);
}

}  // namespace

}  // namespace plat::user

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
    using namespace plat::user;
    if (!msg) return FALSE;
    MessageFilter filter{window, first, last};
    for (;;) {
        if (auto next = NextMessage(filter, true)) {
            *msg = *next;
            LastMessageTime() = msg->time;
            return msg->message != WM_QUIT;
        }
        WaitForSomething(filter);
    }
}

BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
    using namespace plat::user;
    if (!msg) return FALSE;
    auto next = NextMessage({window, first, last}, (remove & PM_REMOVE) != 0);
    if (!next) {
        PresentWindows();
        return FALSE;
    }
    *msg = *next;
    LastMessageTime() = msg->time;
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    using namespace plat::user;
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // Only a live timer's own procedure is called through a message.
        if (!IsTimerProc(msg->hwnd, msg->wParam, proc)) return 0;
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w || IsDesktop(window) || !w->proc) return 0;
    return w->proc(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace plat::user;
    // No window: a message for the program's loop itself.
    if (window && (!Find(window) || IsDesktop(window))) return FALSE;
    Post(MakeMessage(window, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) { plat::user::SetQuit(exitCode); }

DWORD GetMessageTime() { return plat::user::LastMessageTime(); }
