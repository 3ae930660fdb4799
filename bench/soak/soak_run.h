// One scene's soak: the real saver ("/s") on the soak backend at 1920 x 1080,
// its scene chosen in a fresh settings folder, run for a number of ticks of
// the virtual clock and then woken with a key, as a user ends it.
#pragma once

#include <cstdint>

#include "scenes/scene_catalogue.h"

namespace soak {

// The scene's name in the soak's output: its short name, else its number.
const char* SceneLabel(const SceneCatalogueRow& scene);

// Prints the figures as they come and the verdict; 0 when the object counts
// and the memory stayed flat after the warm-up and the saver released
// everything when it closed, 1 otherwise. Once per process: the saver's
// module-wide state is not reset.
int SoakScene(const SceneCatalogueRow& scene, std::uint64_t ticks);

}  // namespace soak
