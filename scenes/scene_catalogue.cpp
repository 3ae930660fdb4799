/*
 * Walks the scene table for lookups and resets, so a new row needs no change here.
 */
#include "scenes/scene_catalogue.h"

const SceneCatalogueRow* FindScene(short sceneId)
{
    // Numbers such as -1 or 6 become 0; the table's static_assert then ensures a match.
    if (sceneId < firstOtherScene || sceneId > lastOtherScene)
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
