#include "host/scene_host.h"

#include "host/saver_default_proc.h"
#include "host/saver_main.h"
#include "module/resource_strings.h"
#include "scenes/scene_catalogue.h"
#include "scenes/scene_context.h"
#include "settings/load_settings.h"

namespace {

// The scene's pictures and sounds into the context's slots; a scene with no
// row has none. Unchecked: a picture or sound that is missing leaves its slot
// empty, and the scene skips what needs it.
void LoadSceneResources(const SceneCatalogueRow* scene)
{
    if (!scene)
        return;
    for (int slot = 0; slot < pictureSlotCount; ++slot) {
        if (scene->pictures[slot])
            sceneContext.pictureSlots[slot] = LoadBitmap(moduleInstance, scene->pictures[slot]);
    }
    for (int slot = 0; slot < waveSlotCount; ++slot) {
        if (!scene->waves[slot])
            continue;
        WaveSlot& wave = sceneContext.waveSlots[slot];
        HRSRC found = FindResource(moduleInstance, scene->waves[slot], "WAVE");
        wave.resource = LoadResource(moduleInstance, found);
        if (wave.resource)
            wave.data = LockResource(wave.resource);
    }
}

void CreateSceneContext(HWND window)
{
    srand(WORD(time(nullptr)));
    sceneContext.screenDc = GetDC(window);
    GetClientRect(window, &sceneContext.screenRect);
    sceneContext.bufferDc = CreateCompatibleDC(sceneContext.screenDc);
    sceneContext.bufferBitmap =
        CreateCompatibleBitmap(sceneContext.screenDc, sceneContext.screenRect.right, sceneContext.screenRect.bottom);
    sceneContext.spriteDc = CreateCompatibleDC(sceneContext.screenDc);
    // The profile's name and keys come from the string table.
    LoadResourceStrings();
    LoadSettings(ProfileOnly, HWND(), &sceneContext.settings);
    ApplyRunChoices(&sceneContext.settings);
    LoadSceneResources(FindScene(sceneContext.settings.sceneId));
    sceneContext.timerId = SetTimer(window, sceneTimerId, UINT(sceneContext.settings.tickInterval), nullptr);
}

void ReleaseSceneContext(HWND window)
{
    const SceneCatalogueRow* scene = FindScene(sceneContext.settings.sceneId);
    if (scene && scene->end)
        scene->end();
    DeleteDC(sceneContext.spriteDc);
    DeleteObject(sceneContext.bufferBitmap);
    DeleteDC(sceneContext.bufferDc);
    ReleaseDC(window, sceneContext.screenDc);
    if (sceneContext.timerId)
        KillTimer(window, sceneTimerId);
    for (HBITMAP picture : sceneContext.pictureSlots) {
        if (picture)
            DeleteObject(picture);
    }
    if (ScenePlaysSound(sceneContext.settings.sceneId))
        sndPlaySound(nullptr, 0);
    for (WaveSlot& wave : sceneContext.waveSlots) {
        if (wave.data)
            GlobalUnlock(wave.resource);
        if (wave.resource)
            FreeResource(wave.resource);
    }
}

// The window took a new size (a daemon's window was resized): a back buffer
// as large as it, and the scene starts again over the new screen.
void FollowWindowSize(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    if (client.right == sceneContext.screenRect.right && client.bottom == sceneContext.screenRect.bottom)
        return;
    sceneContext.screenRect = client;
    DeleteObject(sceneContext.bufferBitmap);
    sceneContext.bufferBitmap = CreateCompatibleBitmap(sceneContext.screenDc, client.right, client.bottom);
    ResetSceneStates();
}

// One frame of the current scene; a scene without a tick yet draws nothing.
void RunSceneTick(HWND window)
{
    const SceneCatalogueRow* scene = FindScene(sceneContext.settings.sceneId);
    if (scene && scene->tick)
        scene->tick(window, sceneContext.settings);
}

}  // namespace

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        CreateSceneContext(window);
        break;
    case WM_DESTROY:
        ReleaseSceneContext(window);
        break;
    case WM_ERASEBKGND:
        FillRect(HDC(wParam), &sceneContext.screenRect, GetStockObject(BLACK_BRUSH));
        return 0;
    case WM_SIZE:
        FollowWindowSize(window);
        break;
    case WM_TIMER:
        RunSceneTick(window);
        break;
    }
    return SaverDefaultProc(window, message, wParam, lParam);
}
