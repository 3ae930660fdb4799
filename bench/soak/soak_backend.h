// The headless backend for a long run: the same virtual screen and clock,
// but sounds are only counted. The headless backend logs every sound, and
// over a million ticks that log alone would look like a leak.
#pragma once

#include <cstdint>

#include "platform/backend/headless/headless_backend.h"

namespace soak {

class SoakBackend final : public plat::Backend {
public:
    SoakBackend(int width, int height) : screen_(width, height) {}

    void pushInput(plat::InputEvent event, std::uint32_t atTime) { screen_.pushInput(std::move(event), atTime); }
    int presentCount() const { return screen_.presentCount(); }
    std::uint64_t soundsPlayed() const { return soundsPlayed_; }

    int screenWidth() const override { return screen_.screenWidth(); }
    int screenHeight() const override { return screen_.screenHeight(); }
    std::uint32_t now() override { return screen_.now(); }
    std::optional<plat::InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override {
        return screen_.waitEvent(deadline);
    }
    int cursorX() override { return screen_.cursorX(); }
    int cursorY() override { return screen_.cursorY(); }
    void warpCursor(int x, int y) override { screen_.warpCursor(x, y); }
    void showCursor(bool visible) override { screen_.showCursor(visible); }
    void present(std::span<const plat::TopLevelView> bottomToTop) override { screen_.present(bottomToTop); }
    void setTextInput(bool on) override { screen_.setTextInput(on); }
    bool playSound(const plat::PcmSound&) override {
        ++soundsPlayed_;
        return true;
    }
    void stopSound() override {}

private:
    plat::HeadlessBackend screen_;
    std::uint64_t soundsPlayed_ = 0;
};

}  // namespace soak
