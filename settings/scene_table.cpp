#include "settings/scene_table.h"

const SceneTableRow sceneTable[sceneTableRows] = {
    {"カニとり合戦", CrabBattle},
    {"闇夜のうちあげ花火", Fireworks},
    {"ビットマップ劇場", PictureShow},
};
