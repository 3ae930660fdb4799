// The window manager's records: a registered class and a window. Internal to
// the layer; the system reaches windows through the functions of user.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/user.h"

namespace plat::user {

struct WindowClass {
    std::string name;  // CP932, as registered; matched without regard to case
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    int windowExtra = 0;
};

// A context handed out for a window: its client area or the whole window,
// perhaps cut further to the part being painted (client coordinates).
struct WindowDc {
    HDC dc;
    bool whole = false;
    std::optional<PixelRect> within;
};

struct Window {
    HWND handle;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;       // CP932
    std::string titleUtf8;  // the text as the desktop shows it
    HWND parent;            // child windows
    HWND owner;             // top-level windows
    HINSTANCE instance;
    WORD id = 0;
    // Where the whole window stands: in the parent's client coordinates for a
    // child, in screen coordinates for a top-level window.
    PixelRect rect;
    std::vector<HWND> children;        // creation order, which is also top first
    std::unique_ptr<Surface> surface;  // the picture of a top-level window
    std::vector<WindowDc> dcs;         // contexts handed out and not yet released
    PixelRect update;                  // needs painting, client coordinates
    bool erasePending = false;
    bool framePending = false;  // a child's frame, painted over by its parent
    bool destroying = false;
    bool captionActive = false;
    std::vector<BYTE> extra;  // the class's window extra bytes

    bool isChild() const { return (style & WS_CHILD) != 0; }
};

}  // namespace plat::user
