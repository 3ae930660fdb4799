// An image in the X server's format, in shared memory where the server
// offers it (a local server that has MIT-SHM), else in our own memory, and
// the put of many of its rectangles at once.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/gdi/pixel_rect.h"

namespace plat::sdl {

// Puts `rects` of `image` at the same place in `to`. From shared memory they
// go as one request: they become the GC's clip and their bounds are put, so
// the server copies only them and a frame of a thousand small parts costs
// about what one of their pixels does. Otherwise each goes on its own, as
// every pixel of a plain put travels through the connection. `banded` rects
// are in the order ChangedParts gives (changed_parts.h), which the server
// then takes as it is instead of sorting them into a region.
void PutImageRects(Display* display, Drawable to, GC gc, XImage* image, bool shared, std::span<const PixelRect> rects,
                   bool banded = false);

class XImageBuffer {
public:
    // Null only when not even a plain image can be made.
    static std::unique_ptr<XImageBuffer> Make(Display* display, Visual* visual, int depth, int width, int height);
    ~XImageBuffer();
    XImageBuffer(const XImageBuffer&) = delete;
    XImageBuffer& operator=(const XImageBuffer&) = delete;

    XImage* image() const { return image_; }
    // Copies `rect` of a 0x00RRGGBB picture (`pitch` pixels a row, placed
    // as the image is) into a 32-bit image of that format.
    void copyIn(const std::uint32_t* pixels, int pitch, const PixelRect& rect) const;
    bool shared() const { return shared_; }
    void put(Drawable to, GC gc, std::span<const PixelRect> rects, bool banded = false) const {
        PutImageRects(display_, to, gc, image_, shared_, rects, banded);
    }

private:
    explicit XImageBuffer(Display* display) : display_(display) {}

    Display* display_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};  // the shared image points at it
    bool shared_ = false;
};

}  // namespace plat::sdl
