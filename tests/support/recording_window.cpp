/*
 * Registers a window class whose procedure logs the messages it gets, offers them to a test's
 * handler and otherwise falls back to DefWindowProc. A window procedure is a plain function, so it
 * finds the recorder through the static pointer in Current, which is why a second recorder at the
 * same time is refused. The log is what messagesTo and all filter.
 */
#include "tests/support/recording_window.h"

#include <algorithm>
#include <stdexcept>

namespace sorane::testing {

namespace {

RecordingWindows*& Current() {
    static RecordingWindows* current = nullptr;
    return current;
}

}  // namespace

RecordingWindows::RecordingWindows(UINT classStyle, HBRUSH background, HCURSOR cursor) {
    if (Current()) throw std::logic_error("one RecordingWindows at a time");
    WNDCLASS wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = Procedure;
    wc.hbrBackground = background;
    wc.hCursor = cursor;
    wc.lpszClassName = kClassName;
    if (!RegisterClass(&wc)) throw std::runtime_error("cannot register the recording window class");
    // Set last: if registration throws, the destructor does not run and could not clear the
    // pointer.
    Current() = this;
}

RecordingWindows::~RecordingWindows() {
    // From here on, messages to windows still alive go straight to DefWindowProc and no longer
    // touch the log.
    Current() = nullptr;
    UnregisterClass(kClassName, HINSTANCE());
}

HWND RecordingWindows::create(DWORD style, int x, int y, int width, int height, HWND parent, DWORD exStyle, WORD id,
                              LPCSTR title) {
    // Messages sent during creation are logged before this returns, so a handler may see the
    // handle before the test does.
    return CreateWindowEx(exStyle, kClassName, title, style, x, y, width, height, parent, HMENU(id), HINSTANCE(),
                          nullptr);
}

std::vector<UINT> RecordingWindows::messagesTo(HWND window, std::vector<UINT> only) const {
    std::vector<UINT> out;
    for (const Received& r : log)
        if (r.window == window && (only.empty() || std::find(only.begin(), only.end(), r.message) != only.end()))
            out.push_back(r.message);
    return out;
}

std::vector<Received> RecordingWindows::all(UINT message) const {
    std::vector<Received> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [&](const Received& r) { return r.message == message; });
    return out;
}

LRESULT RecordingWindows::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RecordingWindows* self = Current();
    if (!self) return DefWindowProc(window, message, wParam, lParam);
    // Logged before the handler runs, so answered messages are recorded too, and a message sent
    // from within the handler comes after the one that caused it.
    self->log.push_back({window, message, wParam, lParam});
    if (self->handler)
        if (auto answer = self->handler(window, message, wParam, lParam)) return *answer;
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace sorane::testing
