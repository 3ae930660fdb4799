#include "host/saver_main.h"

#include <stdio.h>

#include "host/scene_context.h"
#include "platform/dialogs/dialogs.h"
#include "scenes/scene_catalogue.h"
#include "settings/config_dialog.h"
#include "settings/profile_reads.h"
#include "settings/resource_strings.h"

char settingsSection[40];
UINT helpMessage;
HOOKPROC hookThunk;
HOOKPROC nextHook;
short runSceneId = -1;
short runSound = -1;
BOOL daemonRun;

namespace {

// The pen extension's RegisterPenApp(flags, register).
using PenRegistrationProc = void (*)(WORD flags, BOOL doRegister);

bool IsCommand(LPCSTR commandLine, LPCSTR slashForm, LPCSTR dashForm, LPCSTR bareForm)
{
    return lstrcmpi(commandLine, slashForm) == 0 || lstrcmpi(commandLine, dashForm) == 0 ||
           lstrcmpi(commandLine, bareForm) == 0;
}

int RunMessageLoop()
{
    MSG message;
    while (GetMessage(&message, HWND(), 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return message.wParam;
}

// A saver whose settings cannot be read might run unprotected where the
// user asked for a password, so it does not start; a run in a daemon's
// window never asks for one, so it runs on the defaults and says so.
int SaveScreen(HINSTANCE previousInstance)
{
    LoadResourceStrings();
    if (!ProfileReadable()) {
        if (!daemonRun) {
            SayReadFailure("the screen saver does not start");
            return 1;
        }
        SayReadFailure("running on the default settings");
    }
    return CreateSaverWindow(sceneContext.instance, previousInstance) ? RunMessageLoop() : 0;
}

}  // namespace

int SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, [[maybe_unused]] int showCommand)
{
    sceneContext.instance = instance;

    HINSTANCE penModule(WORD(GetSystemMetrics(SM_PENWINDOWS)));
    auto registerPenApp = reinterpret_cast<PenRegistrationProc>(GetProcAddress(penModule, "RegisterPenApp"));
    if (registerPenApp)
        registerPenApp(1, TRUE);

    LoadString(sceneContext.instance, IDS_SETTINGS_SECTION, settingsSection, sizeof settingsSection);
    helpMessage = RegisterWindowMessage(settingsSection);
    // Installed in both modes: the settings dialog wants F1 as much as the prompt.
    if (helpMessage) {
        hookThunk = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, sceneContext.instance);
        nextHook = SetWindowsHook(WH_MSGFILTER, hookThunk);
    }

    int result;
    if (IsCommand(commandLine, "/s", "-s", "s"))
        result = SaveScreen(previousInstance);
    else if (IsCommand(commandLine, "/c", "-c", "c"))
        result = ShowSettingsDialog(sceneContext.instance, TRUE);
    else
        result = ShowSettingsDialog(sceneContext.instance, FALSE);

    if (registerPenApp)
        registerPenApp(1, FALSE);
    if (helpMessage) {
        UnhookWindowsHook(WH_MSGFILTER, hookThunk);
        FreeProcInstance(hookThunk);
    }
    return result;
}

BOOL ShowSettingsDialog(HINSTANCE instance, BOOL withOwner)
{
    DLGPROC dialogProc = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance);
    if (!dialogProc)
        return 0;
    HWND owner = withOwner ? GetActiveWindow() : HWND();
    if (PrepareDialogClasses(instance) && SettingsReadable(owner)) {
        sceneContext.saverWindow = HWND();
        DialogBox(instance, MAKEINTRESOURCE(IDD_CONFIGURE), owner, dialogProc);
    }
    FreeProcInstance(dialogProc);
    return 1;
}

BOOL PrepareDialogClasses([[maybe_unused]] HINSTANCE instance)
{
    return 1;
}

int ChooseRunScene(LPCSTR shortName, int sound)
{
    daemonRun = 1;
    runSound = short(sound);
    if (!shortName || !*shortName)
        return 0;
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (scene.shortName && lstrcmpi(scene.shortName, shortName) == 0) {
            runSceneId = scene.sceneId;
            return 0;
        }
    }
    fprintf(stderr, "sorane: no scene is called %s; the scenes are:", shortName);
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (scene.shortName)
            fprintf(stderr, " %s", scene.shortName);
    }
    fprintf(stderr, "\n");
    return 2;
}

void ApplyRunChoices(SaverSettings* settings)
{
    if (runSceneId >= 0)
        settings->sceneId = runSceneId;
    if (runSound >= 0)
        settings->soundOn = runSound;
}
