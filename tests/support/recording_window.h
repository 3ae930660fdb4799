// A window class for tests: its procedure records every message and lets the
// test's handler answer it (DefWindowProc when the handler has no answer).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/user/user.h"

namespace sorane::testing {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// One at a time: it registers the class and unregisters it when it goes.
class RecordingWindows {
public:
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
    static constexpr const char* kClassName = "SoraneRecordingWindow";

    explicit RecordingWindows(UINT classStyle = 0, HBRUSH background = HBRUSH(), HCURSOR cursor = HCURSOR());
    ~RecordingWindows();
    RecordingWindows(const RecordingWindows&) = delete;
    RecordingWindows& operator=(const RecordingWindows&) = delete;

    HWND create(DWORD style, int x, int y, int width, int height, HWND parent = HWND(), DWORD exStyle = 0, WORD id = 0,
                LPCSTR title = "");

    Handler handler;
    std::vector<Received> log;

    // The messages a window got, in order, of those listed (all when none is).
    std::vector<UINT> messagesTo(HWND window, std::vector<UINT> only = {}) const;
    // Every record of one message, in order.
    std::vector<Received> all(UINT message) const;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace sorane::testing
