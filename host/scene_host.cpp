#include "host/scene_host.h"

#include "host/saver_default_proc.h"
#include "host/scene_context.h"
#include "scenes/crab_battle.h"
#include "scenes/fireworks.h"
#include "settings/load_settings.h"
#include "settings/resource_strings.h"

namespace {

// The module's pictures and sounds that a scene finds in the context's slots.
struct SceneResources {
    SceneId sceneId;
    LPCSTR pictures[pictureSlotCount];
    LPCSTR waves[waveSlotCount];
};

const SceneResources sceneResources[] = {
    {CrabBattle, {"ｲﾝﾍﾞｰﾀﾞｰG", "ｲﾝﾍﾞｰﾀﾞｰH", "ｳﾆ"}, {"Sound1", "Sound2"}},
    {Balloons, {"ﾌｳｾﾝ", "ﾌｳｾﾝ1", "ﾌｳｾﾝ2", "ﾌｳｾﾝ3", "ﾌｳｾﾝ4"}, {"Sound3"}},
};

// Unchecked: a picture or sound that is missing leaves its slot empty, and
// the scene skips what needs it.
void LoadSceneResources(short sceneId)
{
    for (const SceneResources& scene : sceneResources) {
        if (scene.sceneId != sceneId)
            continue;
        for (int slot = 0; slot < pictureSlotCount; ++slot) {
            if (scene.pictures[slot])
                sceneContext.pictureSlots[slot] = LoadBitmap(sceneContext.instance, scene.pictures[slot]);
        }
        for (int slot = 0; slot < waveSlotCount; ++slot) {
            if (!scene.waves[slot])
                continue;
            WaveSlot& wave = sceneContext.waveSlots[slot];
            HRSRC found = FindResource(sceneContext.instance, scene.waves[slot], "WAVE");
            wave.resource = LoadResource(sceneContext.instance, found);
            if (wave.resource)
                wave.data = LockResource(wave.resource);
        }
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
    LoadSceneResources(sceneContext.settings.sceneId);
    sceneContext.timerId = SetTimer(window, sceneTimerId, UINT(sceneContext.settings.tickInterval), nullptr);
}

void ReleaseSceneContext(HWND window)
{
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
    short sceneId = sceneContext.settings.sceneId;
    if (sceneId == CrabBattle || sceneId == Balloons)
        sndPlaySound(nullptr, 0);
    for (WaveSlot& wave : sceneContext.waveSlots) {
        if (wave.data)
            GlobalUnlock(wave.resource);
        if (wave.resource)
            FreeResource(wave.resource);
    }
}

// One frame of the current scene. The balloons, the spinning curve, the
// tumbling islands and the picture show (scene 0 and any number outside 1
// to 5) join this switch as their scenes arrive; until then their tick
// draws nothing.
void RunSceneTick(HWND window)
{
    const SaverSettings& settings = sceneContext.settings;
    switch (settings.sceneId) {
    case CrabBattle:
        CrabBattleTick(window, settings.soundOn);
        break;
    case Fireworks:
        FireworksTick(window);
        break;
    default:
        break;
    }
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
    case WM_TIMER:
        RunSceneTick(window);
        break;
    }
    return SaverDefaultProc(window, message, wParam, lParam);
}
