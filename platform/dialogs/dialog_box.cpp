// Modal dialogs: DialogBox makes the dialog from its template and runs it in
// a loop of its own until EndDialog. The loop dispatches every window's
// messages, so timers behind the dialog keep ticking.
#include <optional>

#include "platform/dialogs/dialog_manager.h"
#include "platform/kernel/kernel.h"
#include "platform/user/focus.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::dialogs {

namespace {

std::optional<DialogTemplate> LoadTemplate(HINSTANCE instance, LPCSTR name) {
    HRSRC info = FindResource(instance, name, RT_DIALOG);
    if (!info) return std::nullopt;
    HGLOBAL block = LoadResource(instance, info);
    if (!block) return std::nullopt;
    const auto* data = static_cast<const unsigned char*>(LockResource(block));
    std::optional<DialogTemplate> dialog;
    if (data) dialog = ParseDialogTemplate({data, SizeofResource(instance, info)});
    GlobalUnlock(block);
    FreeResource(block);
    return dialog;
}

// The dialog's result once EndDialog ends the loop; 0 when the dialog went
// without it or the program's quit message came (posted again for the loop
// outside).
int ModalLoop(HWND dialog, int filterCode) {
    for (;;) {
        DialogState* state = DialogStateOf(dialog);
        if (!state) return 0;
        if (state->ended) return state->result;
        MSG msg;
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            return 0;
        }
        if (CallMsgFilter(&msg, filterCode)) continue;
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

void Initialise(HWND dialog, LPARAM initParam) {
    DialogState* state = DialogStateOf(dialog);
    state->initialising = true;
    HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE);
    LRESULT giveFocus = SendMessage(dialog, WM_INITDIALOG, first.value, initParam);
    if (!(state = DialogStateOf(dialog))) return;
    state->initialising = false;
    // Nonzero: the first tab stop that can take the focus now gets it.
    if (giveFocus && !state->ended) MoveDialogFocus(dialog, GetNextDlgTabItem(dialog, HWND(), FALSE));
}

}  // namespace

int RunModalDialog(const DialogShape& shape, HINSTANCE instance, HWND owner, DLGPROC proc, int filterCode,
                   LPARAM initParam) {
    HWND ownerTop = user::IsDesktop(owner) ? HWND() : user::TopLevelOf(owner);
    HWND dialog = CreateDialogWindow(shape, instance, ownerTop, proc);
    if (!dialog) return -1;
    HWND outerModal = user::SystemModal();
    if (shape.style & DS_SYSMODAL) user::SetSystemModal(dialog);
    // Up before WM_INITDIALOG, though not yet active, so that the procedure can set the focus.
    ShowWindow(dialog, SW_SHOWNA);
    Initialise(dialog, initParam);
    bool ownerDisabled = false;
    if (ownerTop && IsWindowEnabled(ownerTop)) {
        RememberDialogFocus(ownerTop);
        EnableWindow(ownerTop, FALSE);
        ownerDisabled = true;
    }
    DialogState* state = DialogStateOf(dialog);
    if (state && !state->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    int result = ModalLoop(dialog, filterCode);
    if (ownerDisabled) EnableWindow(ownerTop, TRUE);
    if (user::SystemModal() == dialog) user::SetSystemModal(outerModal);
    DestroyWindow(dialog);
    if (IsWindowVisible(ownerTop)) SetActiveWindow(ownerTop);
    return result;
}

}  // namespace plat::dialogs

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    using namespace plat::dialogs;
    auto dialog = LoadTemplate(instance, templateName);
    if (!dialog) return -1;
    HWND ownerTop = plat::user::IsDesktop(owner) ? HWND() : plat::user::TopLevelOf(owner);
    return RunModalDialog(LayOutTemplate(*dialog, ownerTop), instance, ownerTop, proc, MSGF_DIALOGBOX, 0);
}

void EndDialog(HWND dialog, int result) {
    if (plat::dialogs::DialogState* state = plat::dialogs::DialogStateOf(dialog)) {
        state->ended = true;
        state->result = result;
        // Its loop may be waiting for a message: one comes, so it sees the end.
        PostMessage(dialog, WM_NULL, 0, 0);
    }
}
