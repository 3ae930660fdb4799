// Every scene of the saver, one row each: what the scene host loads for it
// and runs on each timer message, whether the settings dialog offers its
// sound switch, how its state goes back to the start, and the short name the
// capture tool knows it by. Nothing else lists the scenes.
#pragma once

#include "host/scene_context.h"
#include "platform/win16.h"
#include "settings/saver_settings.h"

struct SceneCatalogueRow {
    SceneId sceneId;
    LPCSTR shortName;  // for sorane-capture's --scene; null: not offered there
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

inline constexpr int sceneCatalogueRows = 6;

extern const SceneCatalogueRow sceneCatalogue[sceneCatalogueRows];

// The row of a scene number; numbers outside 1 to 5 are the picture show's.
// Null for a number with no row, which loads and draws nothing.
const SceneCatalogueRow* FindScene(short sceneId);

// Whether the scene plays sounds: only then does the sound switch apply, and
// only then is its sound stopped when the saver closes.
bool ScenePlaysSound(short sceneId);

// Every scene's state back to the start, as at program start.
void ResetSceneStates();
