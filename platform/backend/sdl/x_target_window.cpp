#include "platform/backend/sdl/x_target_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/backend/changed_parts.h"
#include "platform/backend/sdl/lost_display.h"

namespace plat::sdl {
namespace {

constexpr int kPreviewWidth = 640, kPreviewHeight = 480;

// The server's errors on our connection never end the program: one that
// names the target means it is gone (the daemon destroyed it between our
// requests), any other is let pass.
Display* ourDisplay = nullptr;
XID ourWindow = 0;
bool windowGone = false;
XErrorHandler otherDisplays = nullptr;

int Trapped(Display* display, XErrorEvent* error) {
    if (display != ourDisplay) return otherDisplays ? otherDisplays(display, error) : 0;
    if (error->resourceid == ourWindow && (error->error_code == BadWindow || error->error_code == BadDrawable))
        windowGone = true;
    return 0;
}

// Sets a UTF-8 text property, as desktops read window titles.
void SetUtf8(Display* display, Window window, const char* name, const std::string& text) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

// The name, class and protocols are set before the window is mapped, so a window manager finds
// them when it first sees it. Announcing WM_DELETE_WINDOW makes a close arrive as a ClientMessage,
// which take() compares with the atom given back here.
Window MakePreview(Display* display, const std::string& titleUtf8, Atom* deleteWindow) {
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kPreviewWidth, kPreviewHeight,
                                              0, BlackPixel(display, screen), BlackPixel(display, screen));
    SetUtf8(display, window, "WM_NAME", titleUtf8);
    SetUtf8(display, window, "_NET_WM_NAME", titleUtf8);
    XClassHint hint{const_cast<char*>("sorane"), const_cast<char*>("Sorane")};
    XSetClassHint(display, window, &hint);
    *deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, deleteWindow, 1);
    XMapWindow(display, window);
    return window;
}

// One channel of a visual: where its bits are and how many.
struct Channel {
    int shift = 0, bits = 0;
    // A mask of 0xF800 gives shift 11 and 5 bits. A zero mask must return early, as the first loop
    // would never find a set bit; with 0 bits put() then yields 0.
    explicit Channel(unsigned long mask) {
        if (!mask) return;
        while (!(mask & 1)) mask >>= 1, ++shift;
        while (mask & 1) mask >>= 1, ++bits;
    }
    // Narrow channels drop the low bits, wide ones leave theirs zero. For 0xF800, 255 becomes 31
    // and lands as 0xF800; for 10 bits at shift 20 it moves up by 22, which makes 1020 of 1023.
    unsigned long put(std::uint32_t value8) const {
        return bits >= 8 ? (unsigned long)value8 << (shift + bits - 8) : (unsigned long)(value8 >> (8 - bits)) << shift;
    }
};

}  // namespace

std::unique_ptr<XTargetWindow> XTargetWindow::Open(const HackTarget& target, std::string& error) {
    EndCleanlyWhenXGoes();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "no display (cannot open " + std::string(XDisplayName(nullptr)) + ")";
        return nullptr;
    }
    Window window = target.window;
    Atom deleteWindow = None;
    if (target.kind == HackTarget::Kind::Root) window = DefaultRootWindow(display);
    if (target.kind == HackTarget::Kind::Preview) window = MakePreview(display, target.titleUtf8, &deleteWindow);
    // From here the object owns the connection, so a failed watch() closes it through the
    // destructor. Only a preview is passed as our own window, to be destroyed at the end.
    std::unique_ptr<XTargetWindow> w(new XTargetWindow(display, window, target.kind == HackTarget::Kind::Preview));
    w->deleteWindow_ = deleteWindow;
    if (!w->watch(error)) return nullptr;
    return w;
}

XTargetWindow::XTargetWindow(Display* display, Window window, bool own)
    : display_(display), window_(window), own_(own) {
    ourDisplay = display;
    ourWindow = window;
    windowGone = false;
    XErrorHandler previous = XSetErrorHandler(Trapped);
    // A second target finds Trapped already installed; storing it as the other handler would make
    // it call itself without end.
    if (previous != Trapped) otherDisplays = previous;
}

XTargetWindow::~XTargetWindow() {
    buffer_.reset();
    if (gc_) XFreeGC(display_, gc_);
    if (own_) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
    ourDisplay = nullptr;
}

// The window's size and visual, and its changes and end from now on.
bool XTargetWindow::watch(std::string& error) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", window_);
    XWindowAttributes a{};
    // The query waits for the server's answer, so a bad window id has already reached Trapped()
    // when windowGone is read.
    if (!XGetWindowAttributes(display_, window_, &a) || windowGone) {
        error = std::string("window ") + id + " is not a window of this display";
        return false;
    }
    if (a.c_class != InputOutput) {
        error = std::string("window ") + id + " cannot be drawn into";
        return false;
    }
    // Only what concerns the window itself: the daemon keeps its input.
    XSelectInput(display_, window_, a.your_event_mask | StructureNotifyMask | ExposureMask);
    // XSelectInput gets no reply; the sync brings in any error it caused before windowGone is
    // checked.
    XSync(display_, False);
    if (windowGone) {
        error = std::string("window ") + id + " went away";
        return false;
    }
    visual_ = a.visual;
    depth_ = a.depth;
    width_ = std::max(a.width, 1);
    height_ = std::max(a.height, 1);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    makeImage();
    return true;
}

void XTargetWindow::makeImage() {
    buffer_.reset();  // the old segment goes before a new one is made
    buffer_ = XImageBuffer::Make(display_, visual_, depth_, width_, height_);
    const XImage* image = buffer_ ? buffer_->image() : nullptr;
    direct_ = image && image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
              image->blue_mask == 0xFF && image->byte_order == (ImageByteOrder(display_));
    staging_.assign(std::size_t(width_) * height_, 0);
    fresh_ = true;
}

void XTargetWindow::present(const PixelRect&, std::span<const PixelRect> parts, int scale, const Painter& paint,
                            const TileMask* tiles) {
    const ScreenTarget target{picture(), 0, 0, scale, opaqueBits()};
    std::vector<PixelRect> real;
    for (const PixelRect& part : parts) {
        const PixelRect r = paint(part, target);
        if (!r.empty()) real.push_back(r);
    }
    const bool fits = tiles && tiles->tilesWide() == (width_ + TileMask::kTile - 1) / TileMask::kTile &&
                      tiles->tilesHigh() == (height_ + TileMask::kTile - 1) / TileMask::kTile;
    send(real, true, fits ? tiles : nullptr);
}

void XTargetWindow::wait(int timeoutMs, int signalFd) {
    pollfd fds[] = {{ConnectionNumber(display_), POLLIN, 0}, {signalFd, POLLIN, 0}};
    stirred_ = poll(fds, signalFd >= 0 ? 2 : 1, timeoutMs) < 0 || fds[0].revents != 0;
}

XTargetWindow::News XTargetWindow::take() {
    News news;
    // The connection is read only when the wait found it stirred: anything
    // else that came is in Xlib's queue (a flush takes in what xcb read as it
    // wrote) or makes the next wait return at once. A read that finds nothing
    // costs failed system calls, and this is asked several times a tick.
    const bool look = std::exchange(stirred_, false) || XEventsQueued(display_, QueuedAlready) > 0;
    while (look && !ended_ && XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == ConfigureNotify && e.xconfigure.window == window_) {
            const int w = std::max(e.xconfigure.width, 1), h = std::max(e.xconfigure.height, 1);
            if (w != width_ || h != height_) {
                width_ = w;
                height_ = h;
                makeImage();
                news.resized = true;
            }
        } else if (e.type == Expose && e.xexpose.window == window_) {
            const PixelRect r{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height};
            send(std::span<const PixelRect>(&r, 1), false);
        } else if (e.type == DestroyNotify && e.xdestroywindow.window == window_) {
            ended_ = true;
        } else if (e.type == ClientMessage && own_ && Atom(e.xclient.data.l[0]) == deleteWindow_) {
            ended_ = true;
        }
    }
    ended_ = ended_ || windowGone;
    news.ended = ended_;
    return news;
}

RealPicture XTargetWindow::picture() { return {staging_.data(), width_, height_, width_}; }

// From the staging pixels into the image, in the visual's own format.
void XTargetWindow::convert(const PixelRect& r) {
    XImage* image = buffer_->image();
    const Channel red(visual_->red_mask), green(visual_->green_mask), blue(visual_->blue_mask);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t p = staging_[std::size_t(y) * width_ + x];
            XPutPixel(image, x, y, red.put((p >> 16) & 0xFF) | green.put((p >> 8) & 0xFF) | blue.put(p & 0xFF));
        }
}

void XTargetWindow::send(std::span<const PixelRect> rects, bool shownBefore, const TileMask* tiles) {
    if (ended_ || windowGone || !buffer_) return;
    XImage* image = buffer_->image();
    const PixelRect all{0, 0, width_, height_};
    // The image holds what was put last: against it, only what changed goes.
    const bool exact = direct_ && buffer_->shared() && shownBefore && !fresh_;
    fresh_ = false;
    std::vector<PixelRect> parts;
    if (exact) {
        parts = ChangedParts(reinterpret_cast<const std::uint32_t*>(image->data), image->bytes_per_line / 4,
                             staging_.data(), width_, all, rects, tiles);
    } else {
        for (const PixelRect& r : rects)
            if (const PixelRect part = r.intersect(all); !part.empty()) parts.push_back(part);
    }
    if (parts.empty()) return;
    for (const PixelRect& r : parts) {
        if (!direct_) {
            convert(r);
            continue;
        }
        buffer_->copyIn(staging_.data(), width_, r);
    }
    // The image changes only here, to what the window is to show: when the
    // server reads it late, it shows a newer pixel, which the next put sends
    // again, so the put needs no round trip.
    buffer_->put(window_, gc_, parts, exact);
    // Also moves into Xlib's queue what the connection held: xcb reads what
    // came while it writes, where the wait's poll no longer sees it.
    XFlush(display_);
}

}  // namespace plat::sdl
