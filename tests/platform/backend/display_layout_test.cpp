#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/backend/sdl/display_layout.h"
#include "platform/backend/sdl/display_scale.h"
#include "scoped_env.h"

namespace plat::test {
namespace {

TEST(DisplayLayout, RealPixelsOnTheLayersScreen) {
    // Two monitors side by side, the left one left of the desktop's origin.
    const auto layout = sdl::MakeDisplayLayout({{0, 0, 1920, 1080}, {-1280, 100, 0, 1124}}, 3);
    EXPECT_EQ(layout.bounds.left, -1280);
    EXPECT_EQ(layout.layerWidth(), 3200 / 3);
    EXPECT_EQ(layout.layerHeight(), 1124 / 3);
    struct Case {
        int real, layer;
    };
    const Case xs[] = {{-1280, 0}, {-1278, 0}, {-1277, 1}, {0, 426}, {1914, 1064}, {1915, 1065},
                       {1919, 1065}, {1920, 1065}, {-5000, 0}};  // the 2 real pixels past 1065 make no whole one
    for (const Case& c : xs) EXPECT_EQ(layout.toLayerX(c.real), c.layer) << "x " << c.real;
    const Case ys[] = {{0, 0}, {2, 0}, {3, 1}, {1121, 373}, {1123, 373}, {-3, 0}};
    for (const Case& c : ys) EXPECT_EQ(layout.toLayerY(c.real), c.layer) << "y " << c.real;
    // A layer pixel's corner maps back onto the same layer pixel.
    for (int x : {0, 1, 426, 1065}) EXPECT_EQ(layout.toLayerX(layout.toRealX(x)), x);
}

TEST(DisplayScale, ParsesWholeNumbersFromOneToSixteen) {
    struct Case {
        const char* text;
        int value;  // 0: refused
    };
    const Case cases[] = {{"1", 1}, {"2", 2}, {" 3 ", 3}, {"16", 16}, {"0", 0}, {"17", 0}, {"-2", 0},
                          {"2.5", 0}, {"x", 0}, {"", 0}, {"  ", 0}, {"100", 0}, {"2x", 0}};
    for (const Case& c : cases) EXPECT_EQ(sdl::ParseScale(c.text).value_or(0), c.value) << '"' << c.text << '"';
    EXPECT_FALSE(sdl::ParseScale(nullptr));
}

TEST(DisplayScale, AutomaticAndLargestFactors) {
    struct Case {
        int w, h, automatic, largest;
    };
    const Case cases[] = {{640, 480, 1, 2}, {1280, 720, 1, 3}, {1920, 1080, 1, 5}, {2560, 1440, 1, 7},
                          {3840, 2160, 2, 10}, {5120, 2880, 2, 14}, {7680, 4320, 4, 16}, {300, 150, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(sdl::AutomaticScale(c.w, c.h), c.automatic) << c.w << "x" << c.h;
        EXPECT_EQ(sdl::MaxScale(c.w, c.h), c.largest) << c.w << "x" << c.h;
    }
}

class ChooseScale : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("sorane-scale-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        windir_.emplace("SORANE_WINDIR", dir_.c_str());
    }
    void TearDown() override {
        windir_.reset();
        std::filesystem::remove_all(dir_);
    }
    void writeSetting(const char* text) { std::ofstream(dir_ / "display.ini") << text; }

    std::filesystem::path dir_;
    std::optional<ScopedEnv> windir_;
};

TEST_F(ChooseScale, EnvironmentBeatsSettingWhichBeatsAutomatic) {
    struct Case {
        const char* env;      // null: unset
        const char* setting;  // null: no file
        int w, h, expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, 3840, 2160, 2},
        {nullptr, "[Display]\nScale=3\n", 3840, 2160, 3},
        {nullptr, "[display]\nscale=0\n", 3840, 2160, 2},
        {nullptr, "[Display]\nScale=banana\n", 1920, 1080, 1},
        {"4", "[Display]\nScale=3\n", 3840, 2160, 4},
        {"nonsense", "[Display]\nScale=3\n", 3840, 2160, 3},
        {"16", nullptr, 1920, 1080, 5},      // cut down to what leaves 320 x 200
        {nullptr, "[Display]\nScale=9\n", 800, 600, 2},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "display.ini");
        if (c.setting) writeSetting(c.setting);
        ScopedEnv env("SORANE_SCALE", c.env);
        EXPECT_EQ(sdl::ChooseScale(c.w, c.h), c.expected)
            << "env " << (c.env ? c.env : "-") << " setting " << (c.setting ? c.setting : "-");
    }
}

}  // namespace
}  // namespace plat::test
