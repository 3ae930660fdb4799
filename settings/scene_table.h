// The scenes offered by name, in the order the settings dialog lists them.
// Row 0 is the default: the stored name's default, and the scene of a name
// that matches no row.
#pragma once

#include "module/saver_settings.h"

struct SceneTableRow {
    char name[21];  // at most 20 bytes of Shift-JIS text
    SceneId sceneId;
};

inline constexpr int sceneTableRows = 6;

extern const SceneTableRow sceneTable[sceneTableRows];
