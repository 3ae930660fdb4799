#include "scenes/scene_catalogue.h"

#include "scenes/balloons.h"
#include "scenes/crab_battle.h"
#include "scenes/fireworks.h"
#include "scenes/picture_show.h"
#include "scenes/spinning_curve.h"
#include "scenes/tumbling_islands.h"

const SceneCatalogueRow sceneCatalogue[sceneCatalogueRows] = {
    {
        .sceneId = CrabBattle,
        .shortName = "crab",
        .tick = [](HWND window, const SaverSettings& settings) { CrabBattleTick(window, settings.soundOn); },
        .reset = [] { crabBattleState = {}; },
        .end = nullptr,
        .playsSound = true,
        .pictures = {formationPictureA, formationPictureB, urchinPicture},
        .waves = {"Sound1", "Sound2"},
    },
    {
        .sceneId = Balloons,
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
        .sceneId = Fireworks,
        .shortName = "fireworks",
        .tick = [](HWND window, const SaverSettings&) { FireworksTick(window); },
        .reset = [] { fireworksState = {}; },
        .end = nullptr,
        .playsSound = false,
        .pictures = {},
        .waves = {},
    },
    {
        .sceneId = SpinningCurve,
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
        .shortName = "islands",
        .tick = [](HWND window, const SaverSettings&) { TumblingIslandsTick(window); },
        .reset = [] { tumblingIslandsState = {}; },
        .end = nullptr,
        .playsSound = false,
        .pictures = {},
        .waves = {},
    },
    {
        .sceneId = PictureShow,
        .shortName = "pictures",
        .tick =
            [](HWND window, const SaverSettings& settings) {
                const RECT& screen = sceneContext.screenRect;
                PictureShowTick(window, sceneContext.screenDc, sceneContext.bufferDc, screen.left, screen.top,
                                screen.right, screen.bottom, settings.pictureDir, sceneContext.instance);
            },
        .reset = [] { pictureShowState = {}; },
        .end = PictureShowEnd,
        .playsSound = false,
        // Its picture is the file of the moment, put into slot 0 by the scene.
        .pictures = {},
        .waves = {},
    },
};

const SceneCatalogueRow* FindScene(short sceneId)
{
    // Every number outside the other scenes' runs the picture show.
    if (sceneId < CrabBattle || sceneId > TumblingIslands)
        sceneId = PictureShow;
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (scene.sceneId == sceneId)
            return &scene;
    }
    return nullptr;
}

bool ScenePlaysSound(short sceneId)
{
    const SceneCatalogueRow* scene = FindScene(sceneId);
    return scene && scene->playsSound;
}

void ResetSceneStates()
{
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (scene.reset)
            scene.reset();
    }
}
