// The dialog's keyboard: Tab and the arrows move the focus, Enter and Escape
// send the default command and Cancel, Alt with a mnemonic reaches its
// control, and the keys that switch away become system commands.
#include "platform/dialogs/control_messages.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/user/window_tree.h"

namespace plat::dialogs {

namespace {

bool IsDown(int key) { return GetKeyState(key) < 0; }

// Null when the focus is outside the dialog or on the dialog window itself; Tab then searches from
// no control and Arrow does nothing.
HWND FocusIn(HWND dialog) {
    HWND focus = GetFocus();
    return focus != dialog && user::IsWithin(focus, dialog) ? focus : HWND();
}

void Tab(HWND dialog, bool previous) {
    HWND from = FocusIn(dialog), next = from;
    // A radio group is one stop, at its checked button.
    for (std::size_t tries = ControlsOf(dialog).size(); tries > 0; --tries) {
        // Landing in the radio group that already has the focus is no move, so the search goes on
        // from that group's checked button; anything else ends it. The number of controls bounds
        // the tries, since a dialog whose only stops are in one group could otherwise loop for
        // ever.
        next = GetNextDlgTabItem(dialog, next, previous);
        if (!next || next == from || !IsRadioButton(next)) break;
        next = CheckedOfGroup(dialog, next);
        if (!from || !IsRadioButton(from) || next != CheckedOfGroup(dialog, from)) break;
    }
    MoveDialogFocus(dialog, next);
}

void Arrow(HWND dialog, bool previous) {
    HWND from = FocusIn(dialog);
    if (!from) return;
    HWND next = NextInGroup(dialog, from, previous, IsRadioButton(from));
    if (!next || next == from) return;
    // Changing the focus sends messages whose handlers may move it again, so the click goes out
    // only if next really has it.
    MoveDialogFocus(dialog, next);
    // The focus checks the radio button it moves to.
    if (GetFocus() == next && IsRadioButton(next)) SendMessage(next, kClickButton, 0, 0);
}

void Enter(HWND dialog) {
    WORD id = 0;
    // With no button the command still goes to the dialog, with a zero handle and an id of 0
    // unless EnterTarget set one.
    HWND button = EnterTarget(dialog, &id);
    if (button && !IsWindowEnabled(button)) return;  // a disabled default button does nothing
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(button.value, BN_CLICKED));
}

void Escape(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    // A dialog without a Cancel control still gets IDCANCEL, with a zero handle; a disabled one
    // holds it back.
    if (!cancel || IsWindowEnabled(cancel))
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.value, BN_CLICKED));
}

bool Mnemonic(HWND dialog, WORD code) {
    MnemonicHit hit = FindMnemonic(dialog, code);
    if (!hit.control) return false;
    ActOnMnemonic(dialog, hit);
    return true;
}

WORD UpperAscii(WPARAM c) { return WORD(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// Virtual key codes of letters and digits equal their upper-case ASCII codes, so SystemKeyDown
// passes the key on as it is, while Character needs UpperAscii.
bool IsMnemonicKey(WPARAM key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

bool KeyDown(HWND dialog, MSG& msg) {
    // Tested before the control is asked, so that one wanting all keys cannot keep Ctrl+Escape.
    if (msg.wParam == VK_ESCAPE && IsDown(VK_CONTROL)) {
        SendMessage(dialog, WM_SYSCOMMAND, SC_TASKLIST, 0);
        return true;
    }
    // The control gets the message itself in lParam and can answer for this very key. Tab and the
    // arrows have flags of their own below; Enter and Escape stay with the control only through
    // DLGC_WANTALLKEYS.
    UINT code = UINT(SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)));
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg.wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) return false;
            Tab(dialog, IsDown(VK_SHIFT));
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) return false;
            Arrow(dialog, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
            return true;
        case VK_RETURN: Enter(dialog); return true;
        case VK_ESCAPE: Escape(dialog); return true;
        default: return false;
    }
}

bool SystemKeyDown(HWND dialog, const MSG& msg) {
    switch (msg.wParam) {
        case VK_TAB:
        case VK_ESCAPE:
            SendMessage(dialog, WM_SYSCOMMAND, IsDown(VK_SHIFT) ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
            return true;
        case VK_SPACE: SendMessage(dialog, WM_SYSCOMMAND, SC_KEYMENU, ' '); return true;
        default: return IsMnemonicKey(msg.wParam) && Mnemonic(dialog, WORD(msg.wParam));
    }
}

// A character the focused control does not want may be a mnemonic, as with Alt.
bool Character(HWND dialog, MSG& msg) {
    // Control characters, the space and bytes from 0x80 up, which may be half of a two-byte
    // character, are no mnemonics.
    if (msg.wParam <= ' ' || msg.wParam >= 0x80) return false;
    UINT code = UINT(SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)));
    if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return false;
    return Mnemonic(dialog, UpperAscii(msg.wParam));
}

}  // namespace

}  // namespace plat::dialogs

// TRUE means the message was dealt with, either taken or dispatched here, so the caller must not
// dispatch it again; ModalLoop relies on this.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    using namespace plat::dialogs;
    if (!msg || !DialogStateOf(dialog) || !plat::user::IsWithin(msg->hwnd, dialog)) return FALSE;
    bool taken = false;
    switch (msg->message) {
        case WM_KEYDOWN: taken = KeyDown(dialog, *msg); break;
        case WM_SYSKEYDOWN: taken = SystemKeyDown(dialog, *msg); break;
        case WM_CHAR: taken = Character(dialog, *msg); break;
        default: break;
    }
    // A taken key is not translated, so no WM_CHAR follows it.
    if (!taken) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return TRUE;
}
