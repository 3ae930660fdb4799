#include "platform/backend/sdl/x_direct_put.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "platform/backend/changed_parts.h"
#include "platform/backend/sdl/x_image_buffer.h"

namespace plat::sdl {

// Only the GC is owned here. Display and window belong to SDL, so this must be destroyed while
// SDL's connection is still open.
struct XDirectPut::X {
    Display* display;
    Window window;
    Visual* visual;
    int depth;
    GC gc;
};

std::unique_ptr<XDirectPut> XDirectPut::For(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of the struct the caller was built with, so it
    // must be filled in before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, info.info.x11.window, &a) || !a.visual) return nullptr;
    // ZPixmap at 32 bits a pixel with these masks is the layer's own format.
    if ((a.depth != 24 && a.depth != 32) || a.visual->red_mask != 0xFF0000 || a.visual->green_mask != 0xFF00 ||
        a.visual->blue_mask != 0xFF)
        return nullptr;
    int count = 0;
    bool thirtyTwoBits = false;
    if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
        // The depth alone does not tell the size in memory: a server may store depth 24 in 24 or
        // in 32 bits, and only the latter matches the layer's words.
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == a.depth) thirtyTwoBits = formats[i].bits_per_pixel == 32;
        XFree(formats);
    }
    // A 32-bit visual would read the layer's zero top byte as transparent.
    if (!thirtyTwoBits || a.depth == 32 || ImageByteOrder(display) != LSBFirst) return nullptr;
    GC gc = XCreateGC(display, info.info.x11.window, 0, nullptr);
    if (!gc) return nullptr;
    return std::unique_ptr<XDirectPut>(
        new XDirectPut(std::make_unique<X>(X{display, info.info.x11.window, a.visual, a.depth, gc})));
}

XDirectPut::XDirectPut(std::unique_ptr<X> x) : x_(std::move(x)) {}

XDirectPut::~XDirectPut() {
    shared_.reset();
    XFreeGC(x_->display, x_->gc);
}

XImageBuffer* XDirectPut::sharedFor(const Surface& source) {
    if (!sharing_) return nullptr;
    if (shared_ && shared_->image()->width == source.width() && shared_->image()->height == source.height())
        return shared_.get();
    shared_.reset();
    shared_ = XImageBuffer::Make(x_->display, x_->visual, x_->depth, source.width(), source.height());
    fresh_ = true;  // it holds nothing of what the window shows
    if (shared_ && shared_->shared() && shared_->image()->bits_per_pixel == 32) return shared_.get();
    shared_.reset();
    sharing_ = false;
    return nullptr;
}

void XDirectPut::put(const Surface& source, std::span<const PixelRect> rects, bool shownBefore, const TileMask* tiles) {
    if (rects.empty() || source.width() <= 0 || source.height() <= 0) return;
    if (XImageBuffer* shared = sharedFor(source)) {
        // The segment holds what was put last: against it, a thin trace's
        // box shrinks to the pixels that changed. The server reads the
        // segment when it gets to the request, maybe while the next frame is
        // copied in: it then shows a newer pixel, which that frame puts again.
        XImage* image = shared->image();
        const int pitch = image->bytes_per_line / 4;
        auto* pixels = reinterpret_cast<std::uint32_t*>(image->data);
        shownBefore = shownBefore && !fresh_;
        fresh_ = false;
        std::vector<PixelRect> changed;
        if (shownBefore) {
            changed = ChangedParts(pixels, pitch, source, rects, tiles);
            rects = changed;
        }
        for (const PixelRect& rect : rects) shared->copyIn(source.data(), source.width(), rect);
        shared->put(x_->window, x_->gc, rects, shownBefore);
        return;
    }
    // The image only lends the surface's pixels to Xlib, which reads them.
    XImage image{};
    image.width = source.width();
    image.height = source.height();
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(source.data()));
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = x_->depth;
    image.bytes_per_line = source.width() * 4;
    image.bits_per_pixel = 32;
    image.red_mask = x_->visual->red_mask;
    image.green_mask = x_->visual->green_mask;
    image.blue_mask = x_->visual->blue_mask;
    if (!XInitImage(&image)) return;
    PutImageRects(x_->display, x_->window, x_->gc, &image, false, rects);
    // XPutImage has taken the pixels along: the surface may change from here.
    // They go out when the backend next waits (event_pump.h), which sends
    // what Xlib holds: a flush here would read the connection once more.
}

}  // namespace plat::sdl
