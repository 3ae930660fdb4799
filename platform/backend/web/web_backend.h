// The browser as the desktop: one canvas filling the page's window, whose
// pixels are the layer's screen (integer-scaled by the browser, crisp, to
// the device's pixels), the page's keyboard, mouse, focus and size, and Web
// Audio. The page's script side lives in web_page.cpp (EM_JS).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/screen_compositor.h"
#include "platform/backend/web/open_web_backend.h"

namespace plat {

class WebBackend final : public Backend {
public:
    explicit WebBackend(ScaleForScreen scaleFor);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    std::uint32_t now() override;
    // Yields to the browser (Asyncify) until an event comes or the deadline.
    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;
    int cursorX() override { return cursorX_; }
    int cursorY() override { return cursorY_; }
    void warpCursor(int x, int y) override;  // a page cannot move the pointer: only ours
    void showCursor(bool visible) override;
    void present(std::span<const TopLevelView> bottomToTop) override;
    void setTextInput(bool on) override;
    bool playSound(const PcmSound& sound) override;
    void stopSound() override;

private:
    void fitToWindow();  // the screen's size and scale from the window's
    std::optional<InputEvent> takeEvent();

    ScaleForScreen scaleFor_;
    int width_ = 1, height_ = 1;
    int cursorX_ = 0, cursorY_ = 0;
    double start_ = 0;
    ScreenCompositor compositor_{1, 1, 0};
    Surface screen_{1, 1};            // the canvas's pixels as last presented
    std::vector<std::uint8_t> rgba_;  // one part's pixels as the canvas takes them
};

}  // namespace plat
