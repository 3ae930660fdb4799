// The fixture for tests that drive the layer: each test gets a fresh headless
// backend of the fixture's size, and at its end every object it made must be
// gone (plat::LiveObjects() as at the start) before the layer is reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/kernel/objects.h"
#include "platform/user/user.h"

namespace sorane::testing {

class LayerTest : public ::testing::Test {
protected:
    explicit LayerTest(int screenWidth = 640, int screenHeight = 480);

    void SetUp() override;
    void TearDown() override;

    plat::HeadlessBackend& backend() { return *backend_; }
    std::uint32_t now() { return backend_->now(); }

    // Dispatches what is there now (posted messages, input already due,
    // painting, due timers) without moving the clock. True when it met the
    // quit message, which it takes.
    bool RunUntilIdle();
    // Runs the message loop while the virtual clock moves on by `ms`; stops
    // early at the quit message (and then returns true).
    bool RunFor(std::uint32_t ms);
    // Runs the message loop until the quit message; its exit code.
    int RunUntilQuit();

    // Input as the user gives it, due now.
    void PressKey(int key, const std::string& text = "", bool alt = false);
    void MoveMouse(int x, int y);
    void Click(int x, int y, int button = 0);

private:
    plat::HeadlessBackend* backend_ = nullptr;
    plat::ObjectCounts atStart_;
};

}  // namespace sorane::testing
