// The fixture of the scene tests: the headless backend, a scene screen, and
// at the end the check that every object is gone, the screen's first.
#pragma once

#include <optional>

#include "scene_screen.h"
#include "tests/support/layer_test.h"

class SceneTest : public sorane::testing::LayerTest {
protected:
    void TearDown() override
    {
        screen.reset();
        LayerTest::TearDown();
    }

    std::optional<SceneScreen> screen;
};
