// Where the picture show puts a picture: anywhere that keeps it whole on the
// screen, from one draw across and one down. The seeds' draws are large, so
// that only the right range gives the place foreseen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "scene_test.h"
#include "scenes/picture_show.h"

namespace {

constexpr int screenWidth = 640, screenHeight = 480;
constexpr int birdWidth = 400, birdHeight = 200;

using PicturePlacementTest = ModuleSceneTest;

TEST_F(PicturePlacementTest, TheBirdGoesWhereItsTwoDrawsSayInsideTheScreen)
{
    screen.emplace(screenWidth, screenHeight, instance);
    const int across = screenWidth - birdWidth, down = screenHeight - birdHeight;
    const unsigned seeds[] = {
        SeedWhere([](ClassicRand& r) { return r.next() > 30000 && r.next() > 30000; }),
        // The far corner: the last place in both ranges.
        SeedWhere([&](ClassicRand& r) { return r.rnd(across) == across - 1 && r.rnd(down) == down - 1; }),
    };
    for (unsigned seed : seeds) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        ClassicRand draws(seed);
        const int x = draws.rnd(across), y = draws.rnd(down);
        srand(seed);
        pictureShowState.revealPhase = 0;
        PictureShowTick(HWND(), sceneContext.screenDc, sceneContext.bufferDc, 0, 0, screenWidth, screenHeight, "",
                        instance);
        EXPECT_EQ(pictureShowState.pictureWidth, birdWidth);
        EXPECT_EQ(pictureShowState.placeX, x);
        EXPECT_EQ(pictureShowState.placeY, y);
    }
}

}  // namespace
