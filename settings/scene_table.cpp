#include "settings/scene_table.h"

// clang-format off
const SceneTableRow sceneTable[sceneTableRows] = {
    {"カニとり合戦", CrabBattle},
    {"闇夜のうちあげ花火", Fireworks},
    {"ふうせんふわふわ", Balloons},
    {"ビットマップ劇場", PictureShow},
    {"ろくろ回し", SpinningCurve},
    {"くるくる日本列島", TumblingIslands},
};
// clang-format on
