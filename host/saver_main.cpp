#include "host/saver_main.h"

#include "module/profile_reads.h"
#include "module/resource_strings.h"
#include "platform/dialogs/dialogs.h"
#include "scenes/scene_catalogue.h"
#include "scenes/scene_context.h"
#include "settings/config_dialog.h"

HOOKPROC hookThunk;
HOOKPROC nextHook;
short runSceneId = -1;
short runSound = -1;
BOOL daemonRun;

namespace {

// The pen extension's RegisterPenApp(flags, register).
using PenRegistrationProc = void (*)(WORD flags, BOOL doRegister);

// The whole command line must equal one form, case aside: "/S" matches "/s", but "/s x" matches
// nothing and opens the settings dialog without owner.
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
    // GetMessage returned 0 on WM_QUIT, whose wParam is the exit code; SaverDefaultProc posts 0.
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
    return CreateSaverWindow(moduleInstance, previousInstance) ? RunMessageLoop() : 0;
}

}  // namespace

int SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, [[maybe_unused]] int showCommand)
{
    moduleInstance = instance;

    HINSTANCE penModule(WORD(GetSystemMetrics(SM_PENWINDOWS)));
    auto registerPenApp = reinterpret_cast<PenRegistrationProc>(GetProcAddress(penModule, "RegisterPenApp"));
    if (registerPenApp)
        registerPenApp(1, TRUE);

    LoadString(moduleInstance, IDS_SETTINGS_SECTION, settingsSection, sizeof settingsSection);
    helpMessage = RegisterWindowMessage(settingsSection);
    // Installed in both modes: the settings dialog wants F1 as much as the prompt.
    if (helpMessage) {
        hookThunk = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, moduleInstance);
        nextHook = SetWindowsHook(WH_MSGFILTER, hookThunk);
    }

    int result;
    if (IsCommand(commandLine, "/s", "-s", "s"))
        result = SaveScreen(previousInstance);
    else if (IsCommand(commandLine, "/c", "-c", "c"))
        result = ShowSettingsDialog(moduleInstance, TRUE);
    else
        result = ShowSettingsDialog(moduleInstance, FALSE);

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
    char message[1024];
    wsprintf(message, "sorane: no scene is called %s; the scenes are: %s\n", shortName, RunSceneNames());
    OutputDebugString(message);
    return 2;
}

LPCSTR RunSceneNames()
{
    static char names[256];
    names[0] = '\0';
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (!scene.shortName)
            continue;
        if (names[0])
            lstrcat(names, " ");
        lstrcat(names, scene.shortName);
    }
    return names;
}

void ApplyRunChoices(SaverSettings* settings)
{
    // Only a negative value means no choice: a sound of 0 replaces a stored 1 and mutes the run.
    if (runSceneId >= 0)
        settings->sceneId = runSceneId;
    if (runSound >= 0)
        settings->soundOn = runSound;
}
