#include "scenes/scene_kit.h"

#include <gtest/gtest.h>

#include "scene_test.h"

namespace {

class SelectedObjectTest : public SceneTest {};

// Selecting it anywhere succeeds only if no context holds it.
bool SelectedNowhere(HBITMAP bitmap)
{
    HDC probe = CreateCompatibleDC(HDC());
    HBITMAP previous = SelectObject(probe, bitmap);
    if (previous)
        SelectObject(probe, previous);
    DeleteDC(probe);
    return bool(previous);
}

TEST_F(SelectedObjectTest, PutsThePreviousObjectBackAndRefusesABitmapHeldElsewhere)
{
    screen.emplace(4, 4);
    HDC dc = sceneContext.bufferDc;
    HBITMAP picture = CreateCompatibleBitmap(sceneContext.screenDc, 2, 2);
    {
        SelectedObject selected(dc, picture);
        EXPECT_TRUE(selected);
        EXPECT_FALSE(SelectedNowhere(picture));
        // A bitmap goes into one context at a time.
        SelectedObject refused(sceneContext.spriteDc, picture);
        EXPECT_FALSE(refused);
    }
    EXPECT_TRUE(SelectedNowhere(picture));
    DeleteObject(picture);
}

}  // namespace
