// The dialog manager's own records and the steps that making, running and
// driving a dialog share. Internal to the layer; the system reaches dialogs
// through the functions of dialogs.h.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/control_store.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/dialog_template.h"

namespace plat::dialogs {

inline constexpr const char* kDialogClass = "#32770";

struct DialogState {
    DLGPROC proc = nullptr;
    bool ended = false;
    int result = 0;
    WORD defId = 0;
    HWND lastFocus;             // where the focus goes back to when the dialog is activated again
    bool initialising = false;  // until WM_INITDIALOG has been answered
};
DialogState* DialogStateOf(HWND dialog);

// A dialog as it is made, in pixels.
struct ControlShape {
    std::string className;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    WORD id = 0;
    PixelRect rect;  // in the dialog's client area
};
struct DialogShape {
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string caption;
    PixelRect client;  // on the screen
    std::vector<ControlShape> controls;
};

// The template in pixels, its client area placed relative to the owner's
// client area (to the screen without an owner or with DS_ABSALIGN) and kept
// on the screen.
DialogShape LayOutTemplate(const DialogTemplate& dialog, HWND owner);
// The dialog window with its controls, hidden; 0 when a control cannot be made.
HWND CreateDialogWindow(const DialogShape& shape, HINSTANCE instance, HWND owner, DLGPROC proc);

// Makes and runs the dialog: WM_INITDIALOG, then shown with its owner
// disabled, a loop that asks the message filter with `filterCode` before each
// message, until EndDialog; the owner is enabled and activated again.
// -1 when the dialog cannot be made.
int RunModalDialog(const DialogShape& shape, HINSTANCE instance, HWND owner, DLGPROC proc, int filterCode,
                   LPARAM initParam);

LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The controls of a dialog in their order, which is the tab order.
std::vector<HWND> ControlsOf(HWND dialog);
// The focus moves to the control as the keyboard moves it: an edit field
// gets all its text selected, a radio button reached by the arrows is clicked.
void MoveDialogFocus(HWND dialog, HWND control);
// Where the focus goes when the dialog gets it: the control it last had,
// else the first tab stop.
void RestoreDialogFocus(HWND dialog);
void RememberDialogFocus(HWND dialog);
// The control Enter presses: the focused push button, else the default button.
HWND EnterTarget(HWND dialog, WORD* id);
// The controls of the group that `control` belongs to among its siblings.
std::vector<HWND> GroupOf(HWND control);
// The next control of the group that can take the focus, wrapping (of the
// radio buttons only with `radiosOnly`); the control itself when none.
HWND NextInGroup(HWND dialog, HWND control, bool previous, bool radiosOnly);
// The checked radio button of the group `radio` belongs to, else `radio`.
HWND CheckedOfGroup(HWND dialog, HWND radio);
// The control a mnemonic (the character's CP932 code, letters in upper case)
// names, from the one after the focus on: a button with it in its text, or
// the control after a label with it. Disabled controls have none.
struct MnemonicHit {
    HWND control;
    bool byLabel = false;
};
MnemonicHit FindMnemonic(HWND dialog, WORD code);
// A button named by its own text is pressed (any but a push button takes the
// focus too); a control named by its label gets the focus.
void ActOnMnemonic(HWND dialog, const MnemonicHit& hit);

}  // namespace plat::dialogs
