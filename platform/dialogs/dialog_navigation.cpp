// Moving about a dialog: tab stops, groups, the default button, mnemonics
// and where the focus goes when the dialog gets it back.
#include "platform/dialogs/control_messages.h"
#include "platform/dialogs/dialog_manager.h"
#include "platform/text/text.h"
#include "platform/user/window_table.h"
#include "platform/user/window_tree.h"

namespace plat::dialogs {

namespace {

// Style bits come back as a DWORD so that the masks below work on unsigned values.
DWORD StyleOf(HWND window) { return DWORD(GetWindowLong(window, GWL_STYLE)); }

// Labels answer DLGC_STATIC and are refused even when visible and enabled.
bool CanTakeFocus(HWND control) {
    return IsWindowVisible(control) && IsWindowEnabled(control) && !(DialogCodeOf(control) & DLGC_STATIC);
}

std::size_t IndexOf(const std::vector<HWND>& all, HWND control) {
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == control) return i;
    // The size stands for "not found", a null handle included, and callers must test for it before
    // indexing.
    return all.size();
}

// The group around index i: from the control that starts it (WS_GROUP, or
// the first) up to the next that starts another.
std::pair<std::size_t, std::size_t> GroupAround(const std::vector<HWND>& all, std::size_t i) {
    // The range is half open and i must be a valid index. With WS_GROUP on controls 0 and 3 of
    // five, i = 2 walks first down to 0 and stops end at 3, giving {0, 3}.
    std::size_t first = i, end = i + 1;
    while (first > 0 && !(StyleOf(all[first]) & WS_GROUP)) --first;
    while (end < all.size() && !(StyleOf(all[end]) & WS_GROUP)) ++end;
    return {first, end};
}

bool HasMnemonicText(HWND control) {
    UINT code = DialogCodeOf(control);
    // Buttons are settled before the style is read, because the low style bits mean other things
    // there: 3 is SS_ICON for a label but BS_AUTOCHECKBOX for a button.
    if (code & DLGC_BUTTON) return true;
    DWORD style = StyleOf(control);
    return (code & DLGC_STATIC) && (style & 0x0F) != SS_ICON && !(style & SS_NOPREFIX);
}

WORD MnemonicOfControl(HWND control) {
    // Longer text is cut to fit, so a mnemonic beyond the first 255 bytes is not found.
    char text[256];
    GetWindowText(control, text, sizeof text);
    return text::MnemonicOf(text);
}

// The control a label names: the next one after it that is no label.
HWND Labelled(const std::vector<HWND>& all, std::size_t label) {
    for (std::size_t i = label + 1; i < all.size(); ++i) {
        // Disabled controls are not skipped here. FindMnemonic rejects one itself, so a label
        // never passes its mnemonic on to a control further along.
        if (!IsWindowVisible(all[i]) || (DialogCodeOf(all[i]) & DLGC_STATIC)) continue;
        return all[i];
    }
    return HWND();
}

}  // namespace

std::vector<HWND> ControlsOf(HWND dialog) {
    // The caller gets its own list, so it can send messages while looping even if they change the
    // window's children. An unknown dialog gives an empty list.
    user::Window* w = user::Find(dialog);
    return w ? w->children : std::vector<HWND>();
}

void MoveDialogFocus(HWND dialog, HWND control) {
    if (!control || !user::IsWithin(control, dialog)) return;
    SetFocus(control);
    // The focus is read again because a handler may have moved it on. EM_SETSEL goes only to
    // controls that claim it, since its number is BM_SETCHECK to a button.
    if (GetFocus() == control && (DialogCodeOf(control) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void RememberDialogFocus(HWND dialog) {
    DialogState* state = DialogStateOf(dialog);
    HWND focus = GetFocus();
    // Focus on the dialog itself or outside it leaves the earlier memory as it was.
    if (state && focus != dialog && user::IsWithin(focus, dialog)) state->lastFocus = focus;
}

void RestoreDialogFocus(HWND dialog) {
    DialogState* state = DialogStateOf(dialog);
    // Until WM_INITDIALOG is answered, that answer decides the focus.
    if (!state || state->initialising) return;
    HWND target = state->lastFocus;
    // The remembered control may since have been hidden, disabled or destroyed.
    if (!user::IsWithin(target, dialog) || !CanTakeFocus(target)) target = GetNextDlgTabItem(dialog, HWND(), FALSE);
    if (!target) target = dialog;
    // Focusing the dialog itself brings WM_SETFOCUS back to this function, and this test ends the
    // round.
    if (GetFocus() != target) SetFocus(target);
}

HWND EnterTarget(HWND dialog, WORD* id) {
    HWND focus = GetFocus();
    if (focus != dialog && user::IsWithin(focus, dialog) && IsPushButton(focus)) {
        *id = GetWindowWord(focus, GWW_ID);
        return focus;
    }
    // A default id of 7 arrives as 0x534B0007. An answer without DC_HASDEFID in its high word
    // means no default, and IDOK is used.
    LRESULT defId = SendMessage(dialog, DM_GETDEFID, 0, 0);
    *id = HIWORD(DWORD(defId)) == DC_HASDEFID ? LOWORD(DWORD(defId)) : WORD(IDOK);
    // The id is set even when no control has it and the handle is 0.
    return GetDlgItem(dialog, short(*id));
}

std::vector<HWND> GroupOf(HWND control) {
    std::vector<HWND> all = ControlsOf(GetParent(control));
    std::size_t at = IndexOf(all, control);
    if (at == all.size()) return {};
    auto [first, end] = GroupAround(all, at);
    return {all.begin() + std::ptrdiff_t(first), all.begin() + std::ptrdiff_t(end)};
}

HWND NextInGroup(HWND dialog, HWND control, bool previous, bool radiosOnly) {
    std::vector<HWND> all = ControlsOf(dialog);
    std::size_t at = IndexOf(all, control);
    if (at == all.size()) return HWND();
    auto [first, end] = GroupAround(all, at);
    std::size_t size = end - first;
    for (std::size_t step = 1; step < size; ++step) {
        // Going back adds size - step, so the unsigned sum cannot drop below zero: from offset 1
        // of 4 the order is 0, 3, 2.
        std::size_t offset = (at - first + (previous ? size - step : step)) % size;
        HWND c = all[first + offset];
        if (CanTakeFocus(c) && (!radiosOnly || IsRadioButton(c))) return c;
    }
    return control;
}

HWND CheckedOfGroup(HWND dialog, HWND radio) {
    std::vector<HWND> all = ControlsOf(dialog);
    std::size_t at = IndexOf(all, radio);
    if (at == all.size()) return radio;
    auto [first, end] = GroupAround(all, at);
    for (std::size_t i = first; i < end; ++i)
        if (IsRadioButton(all[i]) && CanTakeFocus(all[i]) && SendMessage(all[i], BM_GETCHECK, 0, 0)) return all[i];
    return radio;
}

MnemonicHit FindMnemonic(HWND dialog, WORD code) {
    std::vector<HWND> all = ControlsOf(dialog);
    if (!code || all.empty()) return {};
    std::size_t start = IndexOf(all, GetFocus());
    // With the focus outside the list the search begins at the first control.
    if (start == all.size()) start = all.size() - 1;
    // The count includes the full size, so the focused control is tried last: with five controls
    // and the focus on 2 the order is 3, 4, 0, 1, 2.
    for (std::size_t step = 1; step <= all.size(); ++step) {
        std::size_t i = (start + step) % all.size();
        HWND c = all[i];
        if (!IsWindowVisible(c) || !IsWindowEnabled(c) || !HasMnemonicText(c) || MnemonicOfControl(c) != code) continue;
        if (!(DialogCodeOf(c) & DLGC_STATIC)) return {c, false};
        HWND named = Labelled(all, i);
        if (named && CanTakeFocus(named)) return {named, true};
    }
    return {};
}

void ActOnMnemonic(HWND dialog, const MnemonicHit& hit) {
    if (hit.byLabel) {
        // Into a radio group at its checked button.
        MoveDialogFocus(dialog, IsRadioButton(hit.control) ? CheckedOfGroup(dialog, hit.control) : hit.control);
        return;
    }
    // The focus moves before the click, whose handler may already act on the dialog.
    if (!IsPushButton(hit.control)) MoveDialogFocus(dialog, hit.control);
    SendMessage(hit.control, kClickButton, 0, 0);
}

}  // namespace plat::dialogs

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    using namespace plat::dialogs;
    std::vector<HWND> all = ControlsOf(dialog);
    std::size_t n = all.size(), at = IndexOf(all, control);
    if (n == 0 || (control && at == n)) return HWND();
    // The start is chosen so that the first step lands on an end of the list: n - 1 steps forward
    // to 0, and 0 steps back to n - 1.
    if (!control) at = previous ? 0 : n - 1;
    for (std::size_t step = 1; step <= n; ++step) {
        HWND c = all[previous ? (at + n - step) % n : (at + step) % n];
        if ((StyleOf(c) & WS_TABSTOP) && CanTakeFocus(c)) return c;
    }
    // With no tab stop a null control comes back as null, which RestoreDialogFocus turns into the
    // dialog itself.
    return control;
}
