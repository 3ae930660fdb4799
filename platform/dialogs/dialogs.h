// The dialog manager: modal dialogs from templates, their controls, message
// boxes, the system menu and help.
#pragma once

#include "platform/types.h"
#include "platform/user/user.h"

using DLGPROC = BOOL (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Command ids
inline constexpr int IDOK = 1;
// CancelFromClose posts this id for WM_CLOSE with or without a button that has it, so a dialog
// procedure should handle the command even if its template has no Cancel button.
inline constexpr int IDCANCEL = 2;

// Dialog styles
inline constexpr DWORD DS_ABSALIGN = 0x01;
inline constexpr DWORD DS_SYSMODAL = 0x02;
inline constexpr DWORD DS_LOCALEDIT = 0x20;
// The template then carries a point size and a face name after its caption.
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_NOIDLEMSG = 0x100;

// Dialog messages
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
// The new id goes in wParam. SetDefaultId stores it and restyles the push buttons to match.
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// Sits in the high word of the DM_GETDEFID answer, with the id in the low word, so that a real
// answer can be told from a plain 0.
inline constexpr WORD DC_HASDEFID = 0x534B;

// Button styles, messages and notifications
inline constexpr DWORD BS_PUSHBUTTON = 0x00;
// The button kinds up to BS_AUTORADIOBUTTON are numbers in the low four bits, not flags, so mask
// and compare them. BS_AUTOCHECKBOX, 3, would pass a bit test for this one.
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
inline constexpr DWORD BS_CHECKBOX = 0x02;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x03;
inline constexpr DWORD BS_RADIOBUTTON = 0x04;
inline constexpr DWORD BS_3STATE = 0x05;
inline constexpr DWORD BS_AUTO3STATE = 0x06;
inline constexpr DWORD BS_GROUPBOX = 0x07;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
// A true flag, combined with one of the kinds above.
inline constexpr DWORD BS_LEFTTEXT = 0x20;
// Control messages are numbered from WM_USER separately for each class. This value is also
// EM_GETSEL, CB_GETEDITSEL, STM_SETICON and DM_GETDEFID, so be sure of the receiver's class before
// sending one.
inline constexpr UINT BM_GETCHECK = WM_USER + 0;
inline constexpr UINT BM_SETCHECK = WM_USER + 1;
inline constexpr UINT BM_GETSTATE = WM_USER + 2;
inline constexpr UINT BM_SETSTATE = WM_USER + 3;
// The new kind goes in wParam and the redraw flag in lParam, as SetDefaultId sends them.
inline constexpr UINT BM_SETSTYLE = WM_USER + 4;
// Notification codes travel in the high word of WM_COMMAND's lParam, with the control's handle in
// the low word and its id in wParam.
inline constexpr WORD BN_CLICKED = 0;

// Static styles and messages
inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
// Equals SS_CENTER | SS_RIGHT, so it has to be compared under the mask 0x0F, not tested as a bit.
inline constexpr DWORD SS_ICON = 0x03;
// An ampersand in the text is then shown as it is and names no mnemonic.
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr UINT STM_SETICON = WM_USER + 0;
inline constexpr UINT STM_GETICON = WM_USER + 1;

// Edit styles, messages and notifications
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
// Read when the field is created. Later changes of the mask go through EM_SETPASSWORDCHAR.
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
// Keeps the selection painted while the field is without the focus.
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_OEMCONVERT = 0x0400;
inline constexpr UINT EM_GETSEL = WM_USER + 0;
// The range is packed in lParam, start low and end high; wParam is not read by EditProc.
inline constexpr UINT EM_SETSEL = WM_USER + 1;
// The caller puts the buffer's size in its first word before sending, and must end the text itself
// by the count returned.
inline constexpr UINT EM_GETLINE = WM_USER + 20;
inline constexpr UINT EM_LIMITTEXT = WM_USER + 21;
inline constexpr UINT EM_REPLACESEL = WM_USER + 18;
inline constexpr UINT EM_SETPASSWORDCHAR = WM_USER + 28;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
// Sent after the field has asked for its redraw, while EN_UPDATE comes before it.
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_ERRSPACE = 0x0500;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// Combo box styles, messages and notifications
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
// Has the bits of both CBS_SIMPLE and CBS_DROPDOWN, so the kind must be compared under the mask 3.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr UINT CB_GETEDITSEL = WM_USER + 0;
inline constexpr UINT CB_LIMITTEXT = WM_USER + 1;
inline constexpr UINT CB_SETEDITSEL = WM_USER + 2;
inline constexpr UINT CB_ADDSTRING = WM_USER + 3;
inline constexpr UINT CB_DELETESTRING = WM_USER + 4;
inline constexpr UINT CB_GETCOUNT = WM_USER + 6;
inline constexpr UINT CB_GETCURSEL = WM_USER + 7;
inline constexpr UINT CB_GETLBTEXT = WM_USER + 8;
inline constexpr UINT CB_GETLBTEXTLEN = WM_USER + 9;
inline constexpr UINT CB_INSERTSTRING = WM_USER + 10;
inline constexpr UINT CB_RESETCONTENT = WM_USER + 11;
inline constexpr UINT CB_FINDSTRING = WM_USER + 12;
inline constexpr UINT CB_SELECTSTRING = WM_USER + 13;
inline constexpr UINT CB_SETCURSEL = WM_USER + 14;
inline constexpr UINT CB_SHOWDROPDOWN = WM_USER + 15;
inline constexpr UINT CB_GETDROPPEDSTATE = WM_USER + 23;
inline constexpr LRESULT CB_ERR = -1;
// Becomes 0xFFFF as a WORD, so compare it with a WORD and not with -1.
inline constexpr WORD CBN_ERRSPACE = WORD(-1);
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;

// WM_GETDLGCODE answers
inline constexpr UINT DLGC_WANTARROWS = 0x0001;
inline constexpr UINT DLGC_WANTTAB = 0x0002;
inline constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS, so an answer cannot tell the two apart.
inline constexpr UINT DLGC_WANTMESSAGE = 0x0004;
// Tells MoveDialogFocus that the control understands EM_SETSEL and can have its text selected.
inline constexpr UINT DLGC_HASSETSEL = 0x0008;
inline constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr UINT DLGC_RADIOBUTTON = 0x0040;
inline constexpr UINT DLGC_WANTCHARS = 0x0080;
// Keeps a control from taking the focus. Its mnemonic passes to the control after it.
inline constexpr UINT DLGC_STATIC = 0x0100;
inline constexpr UINT DLGC_BUTTON = 0x2000;

// Message boxes
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
// The icons are values of one field, not flags: 0x30 contains the bits of both MB_ICONHAND and
// MB_ICONQUESTION, so mask with 0xF0 before comparing.
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;

// Menus
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
// MF_ENABLED is 0, so a state is enabled when neither this bit nor MF_DISABLED is set.
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;

// Help
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;

// Dialogs. DialogBox returns the EndDialog value, -1 when the dialog cannot be made.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
// The result becomes the return value of DialogBox. A result of -1 would look like a dialog that
// could not be made.
void EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
// A null control starts the search at the first tab stop, or at the last with `previous`.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Nonzero means the message has been dealt with and must not be translated or dispatched again.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// Message boxes: sized to the text, centred, modal.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// The system menu
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags);  // the previous state, -1 for no such item

// Help: nonzero when the help window opened (HELP_CONTEXT) or closed (HELP_QUIT).
BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD data);
