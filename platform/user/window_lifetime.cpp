// Creating and destroying windows.
#include "platform/user/window_lifetime.h"

#include <algorithm>
#include <vector>

#include "platform/user/focus.h"
#include "platform/user/key_text.h"
#include "platform/user/message_queue.h"
#include "platform/user/timers.h"
#include "platform/user/window_class.h"
#include "platform/user/window_dc.h"
#include "platform/user/window_drag.h"
#include "platform/user/window_show.h"
#include "platform/user/window_table.h"
#include "platform/user/window_text.h"
#include "platform/user/window_tree.h"

namespace plat::user {

namespace {

// The list is built on first use, so other files may register during static initialization.
std::vector<void (*)(HWND)>& ReleaseListeners() {
    static std::vector<void (*)(HWND)> listeners;
    return listeners;
}

std::unique_ptr<Window> NewRecord(std::shared_ptr<const WindowClass> windowClass, DWORD exStyle, LPCSTR title,
                                  DWORD style, PixelRect rect, HINSTANCE instance) {
    auto w = std::make_unique<Window>();
    w->proc = windowClass->proc;
    w->extra.assign(std::size_t(windowClass->windowExtra), 0);
    // The class is moved last, since the lines above still read from it.
    w->windowClass = std::move(windowClass);
    w->style = style & ~WS_VISIBLE;  // shown once it is made
    w->exStyle = exStyle;
    w->instance = instance;
    w->rect = rect;
    SetText(*w, title);
    // Only a window without WS_CHILD owns a surface; a child draws into that of its top-level
    // window.
    if (!(style & WS_CHILD)) w->surface = std::make_unique<Surface>(rect.width(), rect.height());
    return w;
}

void Unlink(Window& w) {
    if (w.isChild()) {
        if (Window* parent = Find(w.parent)) std::erase(parent->children, w.handle);
    } else {
        RemoveTopLevel(w.handle);
    }
}

// What is left once WM_DESTROY has been answered.
void Release(HWND window) {
    // Everything kept per handle goes first and the record last, because DeleteDCsOf and Unlink
    // still need Find to return it.
    KillTimersOf(window);
    ForgetMessagesFor(window);
    ForgetKeyTextOf(window);
    for (auto forget : ReleaseListeners()) forget(window);
    if (Window* w = Find(window)) {
        DeleteDCsOf(*w);
        Unlink(*w);
    }
    RemoveWindow(window);
}

}  // namespace

void OnWindowReleased(void (*forget)(HWND window)) { ReleaseListeners().push_back(forget); }

}  // namespace plat::user

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menuOrId, HINSTANCE instance, void* createParams) {
    using namespace plat::user;
    auto windowClass = FindClass(className, instance);
    if (!windowClass) return HWND();
    bool child = (style & WS_CHILD) != 0;
    Window* parentRecord = Find(parent);
    // A parent that is being destroyed takes no new windows, so its teardown does not gain more to
    // destroy.
    if (parent && (!parentRecord || parentRecord->destroying)) return HWND();
    if (child && (!parentRecord || IsDesktop(parent))) return HWND();

    // Negative sizes become empty ones: x 10 with width -5 gives left 10 and right 10.
    plat::PixelRect rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    auto record = NewRecord(windowClass, exStyle, title, style, rect, instance);
    if (child) {
        record->parent = parent;
        record->id = menuOrId.value;  // a child's "menu" is its control id
    } else if (parent && !IsDesktop(parent)) {
        record->owner = TopLevelOf(parent);  // owners are top-level windows
    }
    HWND window = AddWindow(std::move(record));
    if (!window) return HWND();
    // The window is linked before WM_CREATE, so its handler already finds it among its siblings. A
    // new child goes to the end of the list, which is the bottom.
    if (child)
        parentRecord->children.push_back(window);
    else
        AddTopLevel(window);

    CREATESTRUCT create{createParams, instance, menuOrId,  parent, height, width, y, x,
                        LONG(style),  title,    className, exStyle};
    // The handler may destroy the window itself, so the handle is checked before the answer is
    // looked at.
    LRESULT answer = SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    if (!IsWindow(window)) return HWND();
    // An answer of -1 refuses the creation. The window is then taken down the usual way and still
    // receives WM_DESTROY.
    if (answer == -1) {
        DestroyWindow(window);
        return HWND();
    }
    RECT client;
    GetClientRect(window, &client);
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.right), WORD(client.bottom)));
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // WM_MOVE carries a child's position in its parent's client coordinates, so the screen
    // position is mapped back.
    if (child) ScreenToClient(parent, &origin);
    SendMessage(window, WM_MOVE, 0, MAKELPARAM(WORD(origin.x), WORD(origin.y)));
    // WM_SIZE and WM_MOVE run program code too, which may have destroyed the window by now.
    if ((style & WS_VISIBLE) && IsWindow(window)) ShowWindow(window, SW_SHOW);
    return IsWindow(window) ? window : HWND();
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menuOrId, HINSTANCE instance, void* createParams) {
    return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menuOrId, instance, createParams);
}

BOOL DestroyWindow(HWND window) {
    using namespace plat::user;
    Window* w = Find(window);
    if (!w || IsDesktop(window) || w->destroying) return FALSE;
    // Set before any message goes out, so that a DestroyWindow call from a handler returns FALSE
    // instead of starting over.
    w->destroying = true;
    // Off the screen first, so the activation moves on before anything goes.
    HideWindow(window, false);
    // Then the windows it owns and its children, each with its own WM_DESTROY.
    std::vector<HWND> owned;
    // The owned windows are collected first because destroying one changes the z-order being
    // walked.
    for (HWND other : ZOrder())
        if (Find(other) && Find(other)->owner == window) owned.push_back(other);
    for (HWND o : owned) DestroyWindow(o);
    // The record is looked up anew each round, since the children's WM_DESTROY handlers run in
    // between.
    for (w = Find(window); w && !w->children.empty(); w = Find(window)) {
        HWND child = w->children.front();
        // A child already being destroyed returns FALSE and would stay at the front, so it is
        // taken off the list to let the loop end.
        if (!DestroyWindow(child)) std::erase(w->children, child);  // one being destroyed further up
    }
    // HideWindow returns early for a window that was not visible, so focus, capture and activation
    // are dealt with again here.
    DropFocusWithin(window);
    ReleaseCaptureWithin(window);
    if (GetActiveWindow() == window) ActivateAnotherThan(window);
    // The record still exists during WM_DESTROY, so the handler can query the window and its extra
    // bytes.
    SendMessage(window, WM_DESTROY, 0, 0);
    Release(window);
    return TRUE;
}
