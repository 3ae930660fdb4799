#include <gtest/gtest.h>

#include <cstdlib>

#include "scene_test.h"
#include "scenes/scene_catalogue.h"

namespace {

struct ScreenCase {
    int width, height;
    int ticks;
};

void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height;
}

// What is alive besides the pictures in the context's slots, which a scene
// may replace (the picture show keeps its current picture there).
plat::ObjectCounts ObjectsBesidesSlots()
{
    plat::ObjectCounts counts = plat::LiveObjects();
    for (HBITMAP picture : sceneContext.pictureSlots) {
        if (picture)
            --counts.live[std::size_t(plat::ObjectKind::Bitmap)];
    }
    return counts;
}

// Screens smaller than a scene's random ranges, and the largest one.
class ScreenSizes : public ModuleSceneTest, public ::testing::WithParamInterface<ScreenCase> {};

// Every scene with its own pictures, sounds on.
TEST_P(ScreenSizes, ScenesRunWithoutFaultsAndWithoutLeavingObjects)
{
    const ScreenCase& c = GetParam();
    SaverSettings settings{};
    settings.soundOn = 1;
    settings.balloonSpeed = 2;
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (!scene.tick)
            continue;
        SCOPED_TRACE(scene.sceneId);
        screen.emplace(c.width, c.height, instance);
        screen->loadPictures(scene.sceneId);
        plat::ObjectCounts open = ObjectsBesidesSlots();
        srand(1);
        for (int tick = 0; tick < c.ticks; ++tick)
            scene.tick(HWND(), settings);
        EXPECT_EQ(ObjectsBesidesSlots(), open) << ObjectsBesidesSlots().describe();
        screen.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizes,
                         ::testing::Values(ScreenCase{1, 1, 400}, ScreenCase{100, 100, 400}, ScreenCase{200, 150, 400},
                                           ScreenCase{256, 256, 400}, ScreenCase{257, 257, 400},
                                           ScreenCase{7680, 4320, 40}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
