// Reading the settings from the profile file, and, for the settings dialog,
// filling its scene list or taking the scene chosen there.
#pragma once

#include "module/saver_settings.h"
#include "platform/win16.h"
#include "resources/resource_ids.h"

enum SettingsMode : short {
    ProfileOnly = 0,
    FillSceneList = 1,
    TakeSceneChoice = 2,
};

// Keys of the settings section (settingsSection); the protection key's name
// is a string of the module, protectKey.
inline constexpr char sceneNameKey[] = "スクリーン設定";
inline constexpr char soundKey[] = "サウンド";
inline constexpr char pictureDirKey[] = "ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ";
inline constexpr char balloonSpeedKey[] = "Balloonのｽﾋﾟｰﾄﾞ";
inline constexpr char defaultPictureDir[] = "\\windows\\";

// Needs settingsSection, profileFile and protectKey loaded. `dialog` is 0 for
// ProfileOnly; the two other modes work on its scene list.
void LoadSettings(SettingsMode mode, HWND dialog, SaverSettings* settings);
