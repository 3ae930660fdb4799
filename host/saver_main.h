// Start-up: the program's main routine, which saves the screen or runs the
// settings dialog as the command line says, the saver window, and the F1
// help hook of the program's dialogs.
#pragma once

#include "module/module.h"
#include "module/saver_settings.h"
#include "platform/win16.h"
#include "resources/resource_ids.h"

// The hook's procedure instance, and the next hook of the message-filter chain.
extern HOOKPROC hookThunk;
extern HOOKPROC nextHook;

// "/s", "-s" or "s" (any case) saves the screen: 0 when the saver ran and
// closed, or could not start; 1, said on standard error, when the profile
// is there but cannot be read (a daemon's run goes on with the defaults). "/c", "-c" or "c" runs the settings dialog
// owned by the active window, anything else without owner: 1, or 0 when the
// dialog could not be offered.
int SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// Registers "WindowsScreenSaverClass" and creates the top-most full-screen
// saver window; 0 when another copy runs or either step fails.
BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance);

// Runs IDD_CONFIGURE modally, unless the settings cannot be read (the user
// is told in a stop box); 0 when its procedure instance cannot be made.
BOOL ShowSettingsDialog(HINSTANCE instance, BOOL withOwner);

// Registers the window classes of the settings dialog's own controls. It
// uses none, so there is nothing to register: always 1, go ahead.
BOOL PrepareDialogClasses(HINSTANCE instance);

// The message-filter hook: F1 in any of the program's dialogs posts
// helpMessage to the dialog's top-level window and is consumed.
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int code, WPARAM wParam, LPARAM message);

// What a screen-saver daemon asked of this run beyond the settings: a scene
// (-1: the stored one) and the sound (-1: as stored, 0 off, 1 on). They
// replace the stored values for this run only; the profile is not written.
extern short runSceneId;
extern short runSound;
// 1 when a daemon started the run in its window (ChooseRunScene was asked).
extern BOOL daemonRun;

// The run's scene by the catalogue's short name, and its sound: 0, or 2
// with the known names said on standard error when no scene has that name.
int ChooseRunScene(LPCSTR shortName, int sound);

// The short names ChooseRunScene knows, separated by blanks.
LPCSTR RunSceneNames();

// The run's choices over the settings just loaded.
void ApplyRunChoices(SaverSettings* settings);
