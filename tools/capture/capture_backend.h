// A headless backend that saves a picture of its screen when the first input
// event comes out of it: the frame the saver showed just before it woke.
#pragma once

#include <string>

#include "platform/backend/headless/headless_backend.h"

namespace capture {

class CaptureBackend final : public plat::Backend {
public:
    CaptureBackend(int width, int height, std::string pngPath);

    // Scripted input for the saver, as on the headless backend.
    void pushInput(plat::InputEvent event, std::uint32_t atTime) { screen_.pushInput(std::move(event), atTime); }
    enum class Shot { NotTaken, Written, Failed };
    Shot shot() const { return shot_; }

    int screenWidth() const override { return screen_.screenWidth(); }
    int screenHeight() const override { return screen_.screenHeight(); }
    std::uint32_t now() override { return screen_.now(); }
    std::optional<plat::InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;
    int cursorX() override { return screen_.cursorX(); }
    int cursorY() override { return screen_.cursorY(); }
    void warpCursor(int x, int y) override { screen_.warpCursor(x, y); }
    void showCursor(bool visible) override { screen_.showCursor(visible); }
    void present(std::span<const plat::TopLevelView> bottomToTop) override { screen_.present(bottomToTop); }
    void setTextInput(bool on) override { screen_.setTextInput(on); }
    bool playSound(const plat::PcmSound& sound) override { return screen_.playSound(sound); }
    void stopSound() override { screen_.stopSound(); }

private:
    plat::HeadlessBackend screen_;
    std::string pngPath_;
    Shot shot_ = Shot::NotTaken;
};

}  // namespace capture
