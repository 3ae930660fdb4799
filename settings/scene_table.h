// The scenes offered by name, in the order of the scene registry's rows that
// have a name; the settings dialog lists them. Row 0 is the default: the
// stored name's default, and the scene of a name that matches no row.
#pragma once

#include <array>

#include "scenes/scene_catalogue.h"

struct SceneTableRow {
    char name[21];  // at most 20 bytes of Shift-JIS text
    SceneId sceneId;
};

constexpr int OfferedSceneCount()
{
    int offered = 0;
    for (const SceneCatalogueRow& scene : sceneCatalogue)
        offered += scene.name != nullptr;
    return offered;
}

inline constexpr int sceneTableRows = OfferedSceneCount();

// The offered rows of the registry; a name too long for its row does not compile.
constexpr std::array<SceneTableRow, sceneTableRows> OfferedScenes()
{
    std::array<SceneTableRow, sceneTableRows> table{};
    int row = 0;
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (!scene.name)
            continue;
        int length = 0;
        while (scene.name[length]) {
            if (length == int(sizeof table[row].name) - 1)
                throw "a scene's name has more than 20 bytes";
            table[row].name[length] = scene.name[length];
            ++length;
        }
        table[row].sceneId = scene.sceneId;
        ++row;
    }
    return table;
}

inline constexpr std::array<SceneTableRow, sceneTableRows> sceneTable = OfferedScenes();

// A name offered twice would leave the later row unreachable.
constexpr bool NamesDiffer()
{
    for (int a = 0; a < sceneTableRows; ++a) {
        for (int b = a + 1; b < sceneTableRows; ++b) {
            int i = 0;
            while (sceneTable[a].name[i] && sceneTable[a].name[i] == sceneTable[b].name[i])
                ++i;
            if (sceneTable[a].name[i] == sceneTable[b].name[i])
                return false;
        }
    }
    return true;
}

static_assert(NamesDiffer(), "every offered name is another");
static_assert(sceneTable[0].sceneId == CrabBattle, "the crab battle is row 0, the default");
static_assert(sceneTable[1].sceneId == Fireworks, "the fireworks are row 1");
