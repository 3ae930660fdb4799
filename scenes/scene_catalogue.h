// The scene registry: every scene of the saver, one row each, and nothing
// else lists them. A row says the scene's number, the name the settings list
// offers, the short name of the capture tool and hack mode, what the scene
// host loads for it and runs on each timer message, whether it plays sound
// and how its state goes back to the start. The settings' scene table, the
// numbers the picture show takes and the sound switch's rule come from here.
#pragma once

#include <iterator>

#include "module/saver_settings.h"
#include "platform/win16.h"
#include "scenes/balloons.h"
#include "scenes/crab_battle.h"
#include "scenes/fireworks.h"
#include "scenes/picture_show.h"
#include "scenes/scene_context.h"
#include "scenes/spinning_curve.h"
#include "scenes/tumbling_islands.h"

enum SceneId : short {
    PictureShow = 0,
    CrabBattle = 1,
    Balloons = 2,
    Fireworks = 3,
    SpinningCurve = 4,
    TumblingIslands = 5,
};

struct SceneCatalogueRow {
    SceneId sceneId;
    // In the settings' scene list, at most 20 bytes; null: not offered. The
    // offered rows keep their order here in the scene table, whose row 0 is
    // the default.
    LPCSTR name;
    LPCSTR shortName;  // for sorane-capture's and hack mode's --scene; null: not offered there
    // One frame, with the arguments the scene takes; null: draws nothing yet.
    void (*tick)(HWND window, const SaverSettings& settings);
    // Its module-wide state as at program start; null: it keeps none.
    void (*reset)();
    // What it holds beyond the context let go, when the saver window is
    // destroyed; null: nothing.
    void (*end)();
    bool playsSound;
    // Module resources by name for the context's slots; null: the slot stays empty.
    LPCSTR pictures[pictureSlotCount];
    LPCSTR waves[waveSlotCount];
};

inline constexpr SceneCatalogueRow sceneCatalogue[] = {
    {
        .sceneId = CrabBattle,
        .name = "カニとり合戦",
        .shortName = "crab",
        .tick = [](HWND window, const SaverSettings& settings) { CrabBattleTick(window, settings.soundOn); },
        .reset = [] { crabBattleState = {}; },
        .end = nullptr,
        .playsSound = true,
        .pictures = {formationPictureA, formationPictureB, urchinPicture},
        .waves = {"Sound1", "Sound2"},
    },
    {
        .sceneId = Fireworks,
        .name = "闇夜のうちあげ花火",
        .shortName = "fireworks",
        .tick = [](HWND window, const SaverSettings&) { FireworksTick(window); },
        .reset = [] { fireworksState = {}; },
        .end = nullptr,
        .playsSound = false,
        .pictures = {},
        .waves = {},
    },
    {
        .sceneId = Balloons,
        .name = "ふうせんふわふわ",
        .shortName = "balloons",
        .tick = [](HWND window,
                   const SaverSettings& settings) { BalloonsTick(window, settings.soundOn, settings.balloonSpeed); },
        .reset = [] { balloonsState = {}; },
        .end = nullptr,
        .playsSound = true,
        .pictures = {"ﾌｳｾﾝ", "ﾌｳｾﾝ1", "ﾌｳｾﾝ2", "ﾌｳｾﾝ3", "ﾌｳｾﾝ4"},
        .waves = {"Sound3"},
    },
    {
        .sceneId = PictureShow,
        .name = "ビットマップ劇場",
        .shortName = "pictures",
        .tick =
            [](HWND window, const SaverSettings& settings) {
                const RECT& screen = sceneContext.screenRect;
                PictureShowTick(window, sceneContext.screenDc, sceneContext.bufferDc, screen.left, screen.top,
                                screen.right, screen.bottom, settings.pictureDir, moduleInstance);
            },
        .reset = [] { pictureShowState = {}; },
        .end = PictureShowEnd,
        .playsSound = false,
        // Its picture is the file of the moment, put into slot 0 by the scene.
        .pictures = {},
        .waves = {},
    },
    {
        .sceneId = SpinningCurve,
        .name = "ろくろ回し",
        .shortName = "curve",
        .tick = [](HWND window, const SaverSettings&) { SpinningCurveTick(window); },
        .reset = [] { spinningCurveState = {}; },
        .end = nullptr,
        .playsSound = false,
        .pictures = {},
        .waves = {},
    },
    {
        .sceneId = TumblingIslands,
        .name = "くるくる日本列島",
        .shortName = "islands",
        .tick = [](HWND window, const SaverSettings&) { TumblingIslandsTick(window); },
        .reset = [] { tumblingIslandsState = {}; },
        .end = nullptr,
        .playsSound = false,
        .pictures = {},
        .waves = {},
    },
};

inline constexpr int sceneCatalogueRows = int(std::size(sceneCatalogue));

// The lowest and the highest number of the scenes other than the picture
// show, which takes every number outside them.
constexpr short OtherScenesBound(bool highest)
{
    short bound = highest ? -32768 : 32767;
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (scene.sceneId != PictureShow && (highest ? scene.sceneId > bound : scene.sceneId < bound))
            bound = scene.sceneId;
    }
    return bound;
}

inline constexpr short firstOtherScene = OtherScenesBound(false);
inline constexpr short lastOtherScene = OtherScenesBound(true);

// One row for each number from 0 to the last scene's: the picture show's
// share is then simply the numbers outside the others.
constexpr bool EveryNumberHasOneRow()
{
    for (int sceneId = 0; sceneId <= lastOtherScene; ++sceneId) {
        int rows = 0;
        for (const SceneCatalogueRow& scene : sceneCatalogue)
            rows += scene.sceneId == sceneId;
        if (rows != 1)
            return false;
    }
    return firstOtherScene == 1 && lastOtherScene == sceneCatalogueRows - 1;
}
static_assert(EveryNumberHasOneRow(), "scene numbers run from 0, the picture show, without gaps or repeats");

// The row of a scene number; numbers outside firstOtherScene to
// lastOtherScene are the picture show's.
const SceneCatalogueRow* FindScene(short sceneId);

// Whether the scene plays sounds: only then does the sound switch apply, and
// only then is its sound stopped when the saver closes.
bool ScenePlaysSound(short sceneId);

// Every scene's state back to the start, as at program start.
void ResetSceneStates();
