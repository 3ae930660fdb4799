#include "settings/config_dialog.h"

#include <cstring>

#include "module/module.h"
#include "module/profile_reads.h"
#include "module/profile_writes.h"
#include "module/resource_strings.h"
#include "password/change_password.h"
#include "platform/dialogs/dialogs.h"
#include "scenes/picture_show.h"
#include "scenes/scene_catalogue.h"
#include "settings/balloon_dialog.h"
#include "settings/load_settings.h"

SaverSettings dialogSettings;
HWND balloonButton;
HWND soundCheck;
HWND pictureDirEdit;
HWND okButton;
BOOL settingsHelpOpened;

namespace {

constexpr char checkCaption[] = "ソラネ設定";

void StartConfiguring(HWND dialog)
{
    LoadResourceStrings();
    LoadSettings(FillSceneList, dialog, &dialogSettings);
    SendDlgItemMessage(dialog, IDC_PROTECT, BM_SETCHECK, dialogSettings.passwordProtected != 0, 0);
    EnableWindow(GetDlgItem(dialog, IDC_SET_PASSWORD), dialogSettings.passwordProtected != 0);
    SendDlgItemMessage(dialog, IDC_SOUND, BM_SETCHECK, dialogSettings.soundOn != 0, 0);
    SendDlgItemMessage(dialog, IDC_PICTURE_DIR, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(dialogSettings.pictureDir));
    balloonButton = GetDlgItem(dialog, IDC_BALLOON_SETTINGS);
    soundCheck = GetDlgItem(dialog, IDC_SOUND);
    pictureDirEdit = GetDlgItem(dialog, IDC_PICTURE_DIR);
    okButton = GetDlgItem(dialog, IDOK);
}

// Each scene's own settings are open only while that scene is chosen.
void ApplyEnablingRules(short sceneId)
{
    EnableWindow(balloonButton, sceneId == Balloons);
    EnableWindow(soundCheck, ScenePlaysSound(sceneId));
    EnableWindow(pictureDirEdit, sceneId == PictureShow);
}

void OpenSettingsHelp(HWND dialog)
{
    if (WinHelp(dialog, helpFile, HELP_CONTEXT, settingsHelpContext))
        settingsHelpOpened = TRUE;
    else
        MessageBox(dialog, helpMemoryText, "ソラネ", MB_OK);
}

// The help window is no one's: it goes with the dialog that opened it.
void EndConfiguring(HWND dialog, int result)
{
    EndDialog(dialog, result);
    if (settingsHelpOpened)
        WinHelp(dialog, helpFile, HELP_QUIT, 0);
}

BOOL TakeSettings(HWND dialog)
{
    if (dialogSettings.sceneId == PictureShow && CheckPictureDir(dialog, dialogSettings.pictureDir) != 0)
        return 0;
    LRESULT item = SendDlgItemMessage(dialog, IDC_SCENE_LIST, CB_GETCURSEL, 0, 0);
    if (item != CB_ERR)
        SendDlgItemMessage(dialog, IDC_SCENE_LIST, CB_GETLBTEXT, WPARAM(item),
                           reinterpret_cast<LPARAM>(dialogSettings.sceneName));
    dialogSettings.passwordProtected = short(IsDlgButtonChecked(dialog, IDC_PROTECT));
    dialogSettings.soundOn = short(IsDlgButtonChecked(dialog, IDC_SOUND));
    // The writes stop at the first that fails, and the dialog stays open with
    // what it shows, for the next OK to try again.
    BOOL someStored = WriteProfileValue(settingsSection, sceneNameKey, dialogSettings.sceneName);
    BOOL stored = someStored && WriteSettingNumber(protectKey, dialogSettings.passwordProtected) &&
                  WriteSettingNumber(soundKey, dialogSettings.soundOn) &&
                  WriteProfileValue(settingsSection, pictureDirKey, dialogSettings.pictureDir);
    if (!stored) {
        TellSettingsFailure(dialog, someStored);
        return 0;
    }
    EndConfiguring(dialog, 1);
    return 1;
}

// A switch read back from a hand-edited profile may hold any number; as a
// flag it flips between 0 and 1, so that a stored 2 can still be switched off.
short Flipped(short flag)
{
    return flag ? 0 : 1;
}

void FlipProtection(HWND dialog)
{
    dialogSettings.passwordProtected = Flipped(dialogSettings.passwordProtected);
    CheckDlgButton(dialog, IDC_PROTECT, dialogSettings.passwordProtected);
    EnableWindow(GetDlgItem(dialog, IDC_SET_PASSWORD), dialogSettings.passwordProtected);
}

// Runs a sub-dialog owned by this one and hands the focus back to OK; false
// when its procedure instance cannot be made, and nothing happened.
bool RunSubDialog(HWND dialog, int templateId, DLGPROC proc)
{
    DLGPROC thunk = MakeProcInstance(proc, moduleInstance);
    if (!thunk)
        return false;
    DialogBox(moduleInstance, MAKEINTRESOURCE(templateId), dialog, thunk);
    FreeProcInstance(thunk);
    SendMessage(dialog, WM_NEXTDLGCTL, okButton.value, 1);
    return true;
}

BOOL Command(HWND dialog, WPARAM id)
{
    switch (id) {
    case IDOK:
        return TakeSettings(dialog);
    case IDCANCEL:
        // What the sub-dialogs wrote stays written.
        EndConfiguring(dialog, 0);
        return 1;
    case IDC_PROTECT:
        FlipProtection(dialog);
        return 0;
    case IDC_SET_PASSWORD:
        RunSubDialog(dialog, IDD_CHANGE_PASSWORD, DLGCHANGEPASSWORD);
        return 0;
    case IDC_HELP_COMMAND:
        OpenSettingsHelp(dialog);
        return 0;
    case IDC_SOUND:
        // The automatic check box shows the change by itself.
        dialogSettings.soundOn = Flipped(dialogSettings.soundOn);
        return 0;
    case IDC_BALLOON_SETTINGS:
        // The balloon dialog starts from the sound box as it is shown, which
        // the record may no longer say; its OK may switch the sound, and
        // after its Cancel the box stays as it was.
        dialogSettings.soundOn = short(IsDlgButtonChecked(dialog, IDC_SOUND));
        if (RunSubDialog(dialog, IDD_BALLOON_SETTINGS, BalloonDialogProc))
            CheckDlgButton(dialog, IDC_SOUND, dialogSettings.soundOn != 0);
        return 0;
    default:
        // The scene list's and the directory field's notifications: the
        // stored settings again, the scene from the selection, and the rules.
        LoadSettings(TakeSceneChoice, dialog, &dialogSettings);
        ApplyEnablingRules(dialogSettings.sceneId);
        return 0;
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Blanks typed around the directory are dropped: the profile keeps none around
// a value, so the directory looked in is the one that is read back. No trail
// byte is a blank. The text's new length.
int TrimBlanks(LPSTR text, int length)
{
    int first = 0;
    while (first < length && IsBlank(text[first]))
        ++first;
    while (length > first && IsBlank(text[length - 1]))
        --length;
    length -= first;
    std::memmove(text, text + first, std::size_t(length));
    text[length] = 0;
    return length;
}

// The last character decides, not the last byte: "ソ" ends in 0x5C too. A
// host path typed with its own '/' at the end keeps it as it is.
bool EndsInSeparator(LPCSTR text, LPCSTR end)
{
    LPCSTR last = AnsiPrev(text, end);
    return last + 1 == end && (*last == '\\' || *last == '/');
}

void TellDirTooLong(HWND dialog)
{
    MessageBox(dialog, "フォルダーの名前が長すぎます。\n区切りの\\を含めて255バイトまでにしてください。", checkCaption,
               MB_OK);
}

}  // namespace

BOOL SettingsReadable(HWND owner)
{
    LoadResourceStrings();
    if (ProfileReadable())
        return 1;
    TellReadFailure(owner, checkCaption);
    return 0;
}

BOOL WriteSettingNumber(LPCSTR key, UINT value)
{
    char text[8];
    wsprintf(text, "%u", value);
    return WriteProfileValue(settingsSection, key, text);
}

void TellSettingsFailure(HWND dialog, BOOL someStored)
{
    TellWriteFailure(dialog, someStored ? IDS_SETTINGS_NOT_ALL_SAVED : IDS_SETTINGS_NOT_SAVED, checkCaption);
}

int CheckPictureDir(HWND dialog, LPSTR pictureDir)
{
    // The settings read back 255 bytes: a longer directory would come back
    // cut, and the show would search another one.
    const int longestDir = 255;
    WORD size = longestDir + 1;  // EM_GETLINE finds the buffer's size in its first word
    std::memcpy(pictureDir, &size, sizeof size);
    int copied = int(SendDlgItemMessage(dialog, IDC_PICTURE_DIR, EM_GETLINE, 0, reinterpret_cast<LPARAM>(pictureDir)));
    copied = TrimBlanks(pictureDir, copied);
    if (GetWindowTextLength(GetDlgItem(dialog, IDC_PICTURE_DIR)) > longestDir + 1) {
        TellDirTooLong(dialog);
        return -1;
    }
    if (copied == 0) {
        MessageBox(dialog, "このスクリーンセーバーのビットマップを表示します。", checkCaption, MB_OK);
        return 0;
    }

    BOOL separated = EndsInSeparator(pictureDir, pictureDir + copied);
    if (copied + (separated ? 0 : 1) > longestDir) {
        TellDirTooLong(dialog);
        return -1;
    }
    if (!separated)
        lstrcat(pictureDir, "\\");

    char pattern[256 + sizeof picturePatterns];
    wsprintf(pattern, "%s%s", pictureDir, picturePatterns);
    find_t found;
    if (_dos_findfirst(pattern, _A_NORMAL, &found) != 0) {
        char message[256 + 45 + 1];
        wsprintf(message, "%sには\nビットマップファイル(.bmp)はありません。", pictureDir);
        MessageBox(dialog, message, checkCaption, MB_OK);
        return -1;
    }
    _dos_findclose(&found);
    return 0;
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, [[maybe_unused]] LPARAM lParam)
{
    // The help hook's message has no fixed number; 0 means it was not registered.
    if (helpMessage && message == helpMessage) {
        OpenSettingsHelp(dialog);
        return 0;
    }
    switch (message) {
    case WM_INITDIALOG:
        StartConfiguring(dialog);
        return 1;
    case WM_COMMAND:
        return Command(dialog, wParam);
    default:
        return 0;
    }
}
