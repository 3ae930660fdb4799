// The fixture of the scene tests: the headless backend, a scene screen, and
// at the end the check that every object is gone, the screen's first.
#pragma once

#include <optional>

#include "platform/kernel/module.h"
#include "scene_screen.h"
#include "sorane_resources.h"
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

// With the module itself loaded, for the scenes' own pictures.
class ModuleSceneTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = plat::LoadModuleImage(kSoraneModule);
        ASSERT_TRUE(instance);
    }
    void TearDown() override
    {
        screen.reset();
        plat::FreeModuleImage(instance);
        SceneTest::TearDown();
    }

    HINSTANCE instance;
};
