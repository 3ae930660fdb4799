/*
 * Fills a settings record from the profile file and, depending on the mode, ties it to the
 * dialog's scene list. The common values are read first in every mode; the scene name is then
 * turned into a scene id, on which the reading of the balloon speed depends. Filling the list
 * returns before that last part.
 */
#include "settings/load_settings.h"

#include <cstring>

#include "module/module.h"
#include "module/resource_strings.h"
#include "platform/dialogs/dialogs.h"
#include "settings/scene_table.h"

namespace {

// The first row whose name equals the text byte for byte; row 0 when none does.
SceneId SceneOfName(LPCSTR name)
{
    for (const SceneTableRow& row : sceneTable) {
        if (std::strcmp(name, row.name) == 0)
            return row.sceneId;
    }
    return sceneTable[0].sceneId;
}

// For CB_GETLBTEXT the text is the buffer the list writes into, despite its const type.
LRESULT SendToSceneList(HWND dialog, UINT message, WPARAM wParam, LPCSTR text)
{
    return SendDlgItemMessage(dialog, IDC_SCENE_LIST, message, wParam, reinterpret_cast<LPARAM>(text));
}

}  // namespace

void LoadSettings(SettingsMode mode, HWND dialog, SaverSettings* settings)
{
    GetPrivateProfileString(settingsSection, sceneNameKey, sceneTable[0].name, settings->sceneName,
                            sizeof settings->sceneName, profileFile);
    // A missing entry means sound on; for protection below, it means off.
    settings->soundOn = short(GetPrivateProfileInt(settingsSection, soundKey, 1, profileFile));
    settings->passwordProtected = short(GetPrivateProfileInt(settingsSection, protectKey, 0, profileFile));
    // 256 with the zero: the dialog may later put one byte more into the buffer.
    GetPrivateProfileString(settingsSection, pictureDirKey, defaultPictureDir, settings->pictureDir, 256, profileFile);

    switch (mode) {
    case ProfileOnly:
        break;
    case FillSceneList: {
        for (const SceneTableRow& row : sceneTable)
            SendToSceneList(dialog, CB_ADDSTRING, 0, row.name);
        // The name is not resolved in this mode: the id stays PictureShow until a TakeSceneChoice
        // call sets it.
        settings->sceneId = PictureShow;
        // CB_FINDSTRING matches beginnings and ignores case, with -1 searching from the top;
        // SceneOfName wants the exact name.
        LRESULT item = SendToSceneList(dialog, CB_FINDSTRING, WPARAM(-1), settings->sceneName);
        if (item == CB_ERR)
            item = 0;
        SendToSceneList(dialog, CB_SETCURSEL, WPARAM(item), nullptr);
        return;
    }
    case TakeSceneChoice: {
        LRESULT item = SendToSceneList(dialog, CB_GETCURSEL, 0, nullptr);
        // The chosen row replaces the name just read from the profile; with no selection the
        // stored name stands.
        if (item != CB_ERR)
            SendToSceneList(dialog, CB_GETLBTEXT, WPARAM(item), settings->sceneName);
        break;
    }
    default:
        return;
    }

    settings->sceneId = SceneOfName(settings->sceneName);
    settings->tickInterval = 50;
    // For other scenes the record keeps the balloon speed it had.
    if (settings->sceneId == Balloons)
        settings->balloonSpeed = short(GetPrivateProfileInt(settingsSection, balloonSpeedKey, 2, profileFile));
}
