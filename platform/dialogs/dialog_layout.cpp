// A dialog template turned into windows: dialog units into pixels, the frame
// placed and kept on the screen, the controls made in their order.
#include <algorithm>

#include "platform/dialogs/control_classes.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/kernel/kernel.h"
#include "platform/text/font.h"
#include "platform/user/window_tree.h"

namespace plat::dialogs {

namespace {

// Measures the frame around the client area, finds where it fits and moves the client rectangle by
// the same distance. On a screen 640 wide, a frame 100 wide at 600 moves to 540, a shift of -60.
PixelRect KeptOnScreen(PixelRect client, DWORD style, DWORD exStyle) {
    RECT frame{short(client.left), short(client.top), short(client.right), short(client.bottom)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // A dialog larger than the screen shows its top left, where the caption is.
    int left = std::max(0, std::min<int>(frame.left, screenWidth - width));
    // The max has to come last: a frame 500 high at 0 on a screen of 480 gives -20, then 0.
    int top = std::max(0, std::min<int>(frame.top, screenHeight - height));
    int dx = left - frame.left, dy = top - frame.top;
    return {client.left + dx, client.top + dy, client.right + dx, client.bottom + dy};
}

// Layout and creation both use this, so the frame measured is the frame the window gets.
DWORD FrameExStyle(DWORD style, DWORD exStyle) { return exStyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0); }

bool IsDefaultButton(const ControlShape& c) {
    return lstrcmpi(c.className.c_str(), "BUTTON") == 0 && (c.style & 0x0F) == BS_DEFPUSHBUTTON;
}

// Dialog units of the system font: a quarter of a half-width character
// across, an eighth of a line down.
int DialogUnitsToX(int units) { return units * text::kHalfWidth / 4; }
// Multiplied before dividing, as 3 / 8 would already be 0; the remainder is dropped.
int DialogUnitsToY(int units) { return units * text::kLineHeight / 8; }

}  // namespace

DialogShape LayOutTemplate(const DialogTemplate& dialog, HWND owner) {
    DialogShape shape;
    shape.style = dialog.style;
    shape.exStyle = dialog.exStyle;
    shape.caption = dialog.caption;
    POINT origin{0, 0};
    // Template positions count from the owner's client area; with DS_ABSALIGN or without an owner
    // they count from the screen's corner.
    if (owner && !(dialog.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    int left = origin.x + DialogUnitsToX(dialog.x), top = origin.y + DialogUnitsToY(dialog.y);
    shape.client = KeptOnScreen({left, top, left + DialogUnitsToX(dialog.cx), top + DialogUnitsToY(dialog.cy)},
                                dialog.style, FrameExStyle(dialog.style, dialog.exStyle));
    for (const DialogItem& item : dialog.items) {
        int x = DialogUnitsToX(item.x), y = DialogUnitsToY(item.y);
        shape.controls.push_back({item.className,
                                  item.text,
                                  item.style,
                                  item.exStyle,
                                  WORD(item.id),
                                  {x, y, x + DialogUnitsToX(item.cx), y + DialogUnitsToY(item.cy)}});
    }
    return shape;
}

HWND CreateDialogWindow(const DialogShape& shape, HINSTANCE instance, HWND owner, DLGPROC proc) {
    // CreateWindowEx finds the dialog's and the controls' classes by name, so they must be
    // registered first.
    EnsureControlClasses();
    // Made hidden, so that the caller shows the dialog once its controls exist, as RunModalDialog
    // does.
    DWORD style = shape.style & ~WS_VISIBLE;
    DWORD exStyle = FrameExStyle(shape.style, shape.exStyle);
    RECT frame{short(shape.client.left), short(shape.client.top), short(shape.client.right),
               short(shape.client.bottom)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    HWND dialog = CreateWindowEx(exStyle, kDialogClass, shape.caption.c_str(), style, frame.left, frame.top,
                                 frame.right - frame.left, frame.bottom - frame.top, owner, HMENU(), instance, nullptr);
    DialogState* state = DialogStateOf(dialog);
    if (!state) return HWND();
    // The procedure is set only from here on, so messages sent while the dialog window itself was
    // being made come too early for it.
    state->proc = proc;
    for (const ControlShape& c : shape.controls) {
        HWND control =
            CreateWindowEx(c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD, c.rect.left, c.rect.top,
                           c.rect.width(), c.rect.height(), dialog, HMENU(c.id), instance, nullptr);
        // Creating a control can run code that destroys the dialog, so the state is looked up
        // again after each one. A single control that fails takes down the dialog and the controls
        // made so far.
        if (!control || !(state = DialogStateOf(dialog))) {
            DestroyWindow(dialog);
            return HWND();
        }
        // The first default button in template order gives defId; one numbered 0 leaves it open
        // for a later one.
        if (!state->defId && IsDefaultButton(c)) state->defId = c.id;
    }
    return dialog;
}

}  // namespace plat::dialogs
