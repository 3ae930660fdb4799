// The X window that hack mode draws into, through a connection of its own:
// a window someone else made (only its size, its exposures and its end are
// asked for: no input, so the daemon keeps the keyboard and the pointer), or
// a preview window of our own. The picture is drawn in a frame of our own;
// what changed of it is copied into an image as large as the window, in
// shared memory where the server offers it, and sent.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/backend/pixel_scaler.h"
#include "platform/backend/sdl/hack_target.h"
#include "platform/backend/sdl/hack_window.h"
#include "platform/backend/sdl/x_image_buffer.h"

namespace plat::sdl {

class XTargetWindow final : public HackWindow {
public:
    // Null, with the reason in `error`, when there is no display or the
    // target is no window.
    static std::unique_ptr<XTargetWindow> Open(const HackTarget& target, std::string& error);
    ~XTargetWindow() override;
    XTargetWindow(const XTargetWindow&) = delete;
    XTargetWindow& operator=(const XTargetWindow&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    News take() override;
    void present(const PixelRect& bounds, std::span<const PixelRect> parts, int scale, const Painter& paint,
                 const TileMask* tiles) override;
    void wait(int timeoutMs, int signalFd) override;

private:
    // The picture to draw into (0x00RRGGBB), with the bits that make a pixel
    // opaque for the window's visual; send() puts what changed of real
    // rectangles of it on screen (`shownBefore`: the window shows what was
    // put last; an exposure has lost it; with `tiles`, only they are read).
    RealPicture picture();
    std::uint32_t opaqueBits() const { return depth_ == 32 ? 0xFF000000u : 0u; }
    void send(std::span<const PixelRect> rects, bool shownBefore, const TileMask* tiles = nullptr);

    XTargetWindow(Display* display, Window window, bool own);
    bool watch(std::string& error);
    void makeImage();
    void convert(const PixelRect& r);

    Display* display_;
    Window window_;
    bool own_;
    Atom deleteWindow_ = None;
    Visual* visual_ = nullptr;
    int depth_ = 24;
    int width_ = 0, height_ = 0;
    GC gc_ = nullptr;
    std::unique_ptr<XImageBuffer> buffer_;
    bool direct_ = false;                 // the image's pixels are 0x00RRGGBB: copied, not converted
    std::vector<std::uint32_t> staging_;  // drawn here, and sent from here into the image
    bool fresh_ = true;                   // the image was just made: it holds nothing shown
    bool ended_ = false;
    bool stirred_ = true;  // the last wait found the connection readable (or there was none yet)
};

}  // namespace plat::sdl
