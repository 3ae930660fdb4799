// WinHelp: the layer's help window shows one topic of a help file, scrolled
// with the keys or the scroll bar; HELP_QUIT closes it. It is a window of
// its own, owned by no one, so it can be used beside a modal dialog.
#include <algorithm>
#include <utility>

#include "platform/dialogs/control_classes.h"
#include "platform/dialogs/control_store.h"
#include "platform/dialogs/help_file.h"
#include "platform/dialogs/scroll_bar.h"
#include "platform/dialogs/system_menu.h"
#include "platform/text/font.h"

namespace plat::dialogs {

namespace {

constexpr int kMargin = 8;
constexpr int kScrollWidth = 16;
constexpr int kRow = text::kLineHeight;

struct HelpView {
    std::string title;
    std::string text;
    std::vector<std::string> lines;  // the title, a blank, then the text as wrapped
    // Index in lines of the row at the top of the window; ScrollTo keeps it in range.
    int first = 0;
    // Pixels from the top of the thumb to the point where it was pressed; -1 while no drag is
    // going on.
    int thumbGrab = -1;
};

// A view lives from WM_CREATE to WM_DESTROY of its window.
ControlStore<HelpView>& Views() {
    static ControlStore<HelpView> views;
    return views;
}

// The one help window, reused by later WinHelp calls; empty before the first and after WM_DESTROY.
HWND& TheWindow() {
    static HWND window;
    return window;
}

// Whole rows only, but at least one, however small the window.
int VisibleRows(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    return std::max(1, (r.bottom - 2 * kMargin) / kRow);
}

bool Scrolls(HWND window, const HelpView& view) { return int(view.lines.size()) > VisibleRows(window); }

// Worked out afresh on each call, so the bar always agrees with the window's size and the view's
// position.
VerticalScroll ScrollOf(HWND window, const HelpView& view) {
    RECT r;
    GetClientRect(window, &r);
    return {{r.right - kScrollWidth, 0, r.right, r.bottom}, int(view.lines.size()), VisibleRows(window), view.first};
}

// Wrapped to the window less the scroll bar, which is there whenever it is needed.
void LayOut(HWND window, HelpView& view) {
    // The bar's width is set aside even for a short text: whether a bar is needed depends on the
    // number of lines, and that depends on the width they are wrapped to. The lower bound leaves
    // room for one full-width character.
    RECT r;
    GetClientRect(window, &r);
    int widest = 0;
    view.lines =
        WrappedLines(view.text, std::max(int(r.right) - 2 * kMargin - kScrollWidth, text::kFullWidth), &widest);
    // Added after the wrapping, so the title stays one line and is always row 0, which Paint
    // relies on for its colour.
    view.lines.insert(view.lines.begin(), {view.title, ""});
    view.first = 0;
}

void ScrollTo(HWND window, HelpView& view, int first) {
    // Callers may ask for any row, since it is clamped here: VK_END passes the number of lines,
    // which is beyond the last valid position.
    first = std::clamp(first, 0, ScrollOf(window, view).lastFirst());
    if (first == view.first) return;
    view.first = first;
    InvalidateRect(window, nullptr, FALSE);
}

void Paint(HWND window, const HelpView& view) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    ControlPainter paint(dc);
    RECT r;
    GetClientRect(window, &r);
    paint.fill({0, 0, r.right, r.bottom}, kField);
    int right = r.right - kMargin - (Scrolls(window, view) ? kScrollWidth : 0);
    for (int i = 0; i < VisibleRows(window) && view.first + i < int(view.lines.size()); ++i) {
        int row = view.first + i, y = kMargin + i * kRow;
        // The topic's title in the colour of a heading.
        paint.text(view.lines[std::size_t(row)], {kMargin, y, right, y + kRow}, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX,
                   row == 0 ? kSelection : kText);
    }
    if (Scrolls(window, view)) PaintScroll(paint, ScrollOf(window, view));
    EndPaint(window, &ps);
}

void Key(HWND window, HelpView& view, WPARAM key) {
    // One row less than the window shows, so that a line of the old page stays in sight. The
    // minimum of 1 keeps the page keys working in a window of a single row.
    int page = std::max(VisibleRows(window) - 1, 1);
    switch (key) {
        case VK_UP: ScrollTo(window, view, view.first - 1); break;
        case VK_DOWN: ScrollTo(window, view, view.first + 1); break;
        case VK_PRIOR: ScrollTo(window, view, view.first - page); break;
        case VK_NEXT: ScrollTo(window, view, view.first + page); break;
        case VK_HOME: ScrollTo(window, view, 0); break;
        case VK_END: ScrollTo(window, view, int(view.lines.size())); break;
        case VK_ESCAPE: DestroyWindow(window); break;
        default: break;
    }
}

void Mouse(HWND window, HelpView& view, UINT message, LPARAM lParam) {
    // Read as signed, because a drag under capture can leave the window: 5 pixels above it is -5,
    // which an unsigned word would turn into 65531.
    int x = short(LOWORD(DWORD(lParam))), y = short(HIWORD(DWORD(lParam)));
    if (!Scrolls(window, view)) return;
    VerticalScroll bar = ScrollOf(window, view);
    if (message == WM_LBUTTONDOWN) {
        ScrollPart part = ScrollPartAt(bar, x, y);
        if (part == ScrollPart::Thumb) {
            // Remembering where the thumb was held keeps it from jumping to the pointer. Pressed
            // at y 50 with its top at 47, the grab is 3, and a move to y 60 asks for a top of 57.
            view.thumbGrab = y - ScrollThumb(bar).top;
            SetCapture(window);
        } else if (part != ScrollPart::None) {
            ScrollTo(window, view, ScrolledBy(bar, part));
        }
    } else if (view.thumbGrab >= 0) {
        // The release counts as a last move before the drag ends.
        ScrollTo(window, view, FirstForThumb(bar, y - view.thumbGrab));
        if (message == WM_LBUTTONUP) {
            view.thumbGrab = -1;
            ReleaseCapture();
        }
    }
}

HWND OpenWindow(const HelpFile& file, const HelpTopic& topic) {
    HWND window = TheWindow();
    if (!IsWindow(window)) {
        int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
        // Three quarters of the screen, up to 560 by 400: a 640 by 480 screen gives 480 by 360.
        int width = std::min(screenWidth * 3 / 4, 560), height = std::min(screenHeight * 3 / 4, 400);
        window = CreateWindowEx(0, kHelpClass, "", WS_POPUP | WS_CAPTION | WS_SYSMENU, (screenWidth - width) / 2,
                                (screenHeight - height) / 2, width, height, HWND(), HMENU(), HINSTANCE(), nullptr);
        TheWindow() = window;
        if (!window) return HWND();
    }
    // WM_CREATE is handled inside CreateWindowEx, so a new window has its view by now; an open one
    // has its old topic replaced.
    HelpView* view = Views().find(window);
    view->title = topic.title;
    view->text = topic.text;
    LayOut(window, *view);
    SetWindowText(window, file.title.empty() ? "ヘルプ" : file.title.c_str());
    InvalidateRect(window, nullptr, FALSE);
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

}  // namespace

LRESULT HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the lookup, since this message is what makes the view.
    if (message == WM_CREATE) {
        Views().make(window);
        return 0;
    }
    HelpView* view = Views().find(window);
    // Messages that come before WM_CREATE or after WM_DESTROY find no view and get the default
    // handling.
    if (!view) return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            Views().drop(window);
            // Forgotten at once, so the next WinHelp call makes a new window instead of using a
            // dead handle.
            if (TheWindow() == window) TheWindow() = HWND();
            return 0;
        case WM_PAINT: Paint(window, *view); return 0;
        // Reported as done, because Paint fills the whole client area itself; erasing first would
        // only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_KEYDOWN: Key(window, *view, wParam); return 0;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: Mouse(window, *view, message, lParam); return 0;
        case WM_SYSKEYDOWN:
            // Alt+Space opens the system menu; other Alt combinations go on to the default
            // procedure.
            if (wParam != VK_SPACE) break;
            TrackSystemMenu(window, true);
            return 0;
        case WM_SYSCOMMAND:
            if (HandleSystemCommand(window, wParam)) return 0;
            break;
        case WM_NCLBUTTONDOWN:
            // Presses elsewhere on the frame, such as on the caption, keep their default handling.
            if (LRESULT(wParam) != HTSYSMENU) break;
            TrackSystemMenu(window, false);
            return 0;
        default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace plat::dialogs

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD data) {
    using namespace plat::dialogs;
    if (command == HELP_QUIT) {
        // Closing succeeds whether or not a help window is open.
        if (IsWindow(TheWindow())) DestroyWindow(TheWindow());
        return TRUE;
    }
    if (command != HELP_CONTEXT) return FALSE;
    EnsureControlClasses();
    auto file = LoadHelpFile(HINSTANCE(GetWindowWord(owner, GWW_HINSTANCE)), helpFile);
    // The topic points into file, which therefore has to live until OpenWindow has copied the
    // title and text.
    const HelpTopic* topic = file ? file->topic(data) : nullptr;
    return topic && OpenWindow(*file, *topic) ? TRUE : FALSE;
}
