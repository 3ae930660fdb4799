// Hack mode's preview window where the display has no X (Wayland): an
// ordinary resizable window of SDL's, titled, that closing ends. It takes no
// input; the picture goes through SDL's window surface.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/sdl/hack_window.h"
#include "platform/backend/sdl/sdl_window.h"

namespace plat::sdl {

class SdlPreviewWindow final : public HackWindow {
public:
    // Null, with the reason in `error`, when SDL finds no display.
    static std::unique_ptr<SdlPreviewWindow> Open(const std::string& titleUtf8, std::string& error);
    ~SdlPreviewWindow() override;
    SdlPreviewWindow(const SdlPreviewWindow&) = delete;
    SdlPreviewWindow& operator=(const SdlPreviewWindow&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    News take() override;
    void present(const PixelRect& bounds, std::span<const PixelRect> parts, int scale, const Painter& paint,
                 const TileMask* tiles) override;
    void wait(int timeoutMs, int signalFd) override;

private:
    SdlPreviewWindow() = default;

    std::unique_ptr<SdlWindow> window_;
    int width_ = 0, height_ = 0;
    bool ended_ = false;
};

}  // namespace plat::sdl
