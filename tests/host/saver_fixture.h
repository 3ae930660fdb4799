// The saver's tests: the layer's fixture (a fresh headless screen, every
// counted object gone at the end) with an empty Windows directory of the
// test's own, the module loaded with its strings, and all of the saver's
// module-wide state back at zero.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win16.h"
#include "tests/support/layer_test.h"

class SaverTest : public sorane::testing::LayerTest {
protected:
    static constexpr int screenWidth = 640;
    static constexpr int screenHeight = 480;

    explicit SaverTest(int width = screenWidth, int height = screenHeight) : LayerTest(width, height) {}

    void SetUp() override;
    void TearDown() override;
    // For a table of cases that each want a fresh start. The headless screen
    // stays: its clock, cursor and sound log go on.
    void Restart()
    {
        TearDown();
        SetUp();
    }

    HINSTANCE instance() const { return instance_; }
    const std::filesystem::path& windowsDirectory() const { return windowsDirectory_; }

    // A key of the settings section, written as the settings dialog would.
    void WriteSetting(LPCSTR key, LPCSTR value);
    // The password stored in its scrambled form, as the change dialog would.
    void StorePassword(std::string password);
    // For a test that runs the program's loops: once `ms` of virtual time have
    // passed, the next timer message throws out of them, so that a program
    // that never closes fails the test instead of hanging it.
    void GiveUpAfter(std::uint32_t ms);

private:
    HINSTANCE instance_;
    std::filesystem::path windowsDirectory_;
    UINT watchdog_ = 0;
};
