/*
 * Makes an X image and puts rectangles of it on a drawable. Make() tries a segment shared with the
 * server and falls back to plain memory; shared_ records which, and both the put and the
 * destructor go by it. The error trap keeps its state in file-wide variables, so two attaches must
 * not run at once.
 */
#include "platform/backend/sdl/x_image_buffer.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat::sdl {
namespace {

// A server elsewhere refuses the attach; its error is ours to take, every
// other goes on to the handler there was.
unsigned long attachSerial = 0;
bool attachRefused = false;
XErrorHandler beforeAttach = nullptr;

// Xlib gives an error the serial of the request that caused it, which tells a refused attach from
// a late error of some other request.
int TrapAttach(Display* display, XErrorEvent* error) {
    if (error->serial == attachSerial) {
        attachRefused = true;
        return 0;
    }
    return beforeAttach ? beforeAttach(display, error) : 0;
}

// The image's data in a segment the server has attached, or false.
bool Share(Display* display, XImage* image, XShmSegmentInfo& shm) {
    shm.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(image->height), IPC_CREAT | 0600);
    if (shm.shmid < 0) return false;
    shm.shmaddr = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    bool attached = false;
    if (shm.shmaddr != reinterpret_cast<char*>(-1)) {
        shm.readOnly = True;
        // Brings in the errors of earlier requests while the old handler is still in place.
        XSync(display, False);
        beforeAttach = XSetErrorHandler(TrapAttach);
        attachRefused = false;
        // The attach must be the very next request, or the serial would belong to another one.
        attachSerial = NextRequest(display);
        // The attach only queues a request; the sync waits for the server's answer while the trap
        // is still set.
        attached = XShmAttach(display, &shm) && (XSync(display, False), !attachRefused);
        XSetErrorHandler(beforeAttach);
        if (!attached) shmdt(shm.shmaddr);
    }
    // Must follow the sync, when the server has its own hold on the segment. After a failure
    // nobody holds it and it goes at once.
    shmctl(shm.shmid, IPC_RMID, nullptr);  // gone with its last user, however the process ends
    if (attached) image->data = shm.shmaddr;
    return attached;
}

}  // namespace

void PutImageRects(Display* display, Drawable to, GC gc, XImage* image, bool shared, std::span<const PixelRect> rects,
                   bool banded) {
    const PixelRect all{0, 0, image->width, image->height};
    std::vector<XRectangle> clip;
    PixelRect bounds;
    for (const PixelRect& rect : rects) {
        const PixelRect r = rect.intersect(all);
        if (r.empty()) continue;
        if (!shared) {
            XPutImage(display, to, gc, image, r.left, r.top, r.left, r.top, unsigned(r.width()), unsigned(r.height()));
            continue;
        }
        clip.push_back({short(r.left), short(r.top), (unsigned short)r.width(), (unsigned short)r.height()});
        bounds = bounds.unite(r);
    }
    // Also the way out for an unshared image, whose rectangles have already been sent one by one.
    if (clip.empty()) return;
    // One rectangle equals its bounds and needs no clip. For two of 10x10 in opposite corners of
    // 100x100, the bounds are all of it and the clip lets 200 pixels through.
    const bool clipped = clip.size() > 1;
    if (clipped) XSetClipRectangles(display, gc, 0, 0, clip.data(), int(clip.size()), banded ? YXBanded : Unsorted);
    XShmPutImage(display, to, gc, image, bounds.left, bounds.top, bounds.left, bounds.top, unsigned(bounds.width()),
                 unsigned(bounds.height()), False);
    // The GC is the caller's and is used again: a clip left in it would cut later puts.
    if (clipped) XSetClipMask(display, gc, None);
}

std::unique_ptr<XImageBuffer> XImageBuffer::Make(Display* display, Visual* visual, int depth, int width, int height) {
    std::unique_ptr<XImageBuffer> b(new XImageBuffer(display));
    if (XShmQueryExtension(display)) {
        b->image_ = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &b->shm_, unsigned(width),
                                    unsigned(height));
        if (b->image_ && Share(display, b->image_, b->shm_)) {
            b->shared_ = true;
            std::memset(b->image_->data, 0, std::size_t(b->image_->bytes_per_line) * std::size_t(height));
            return b;
        }
        if (b->image_) XDestroyImage(b->image_);
    }
    b->image_ =
        XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(width), unsigned(height), 32, 0);
    if (!b->image_) return nullptr;
    // Xlib works out the row length when it makes the image, so the memory comes after. It is from
    // calloc because XDestroyImage() releases it with free().
    b->image_->data = static_cast<char*>(std::calloc(std::size_t(b->image_->bytes_per_line), std::size_t(height)));
    if (!b->image_->data) return nullptr;
    return b;
}

void XImageBuffer::copyIn(const std::uint32_t* pixels, int pitch, const PixelRect& rect) const {
    // Clipped to the image only, so `pixels` must reach as far as the clipped rectangle does.
    const PixelRect r = rect.intersect({0, 0, image_->width, image_->height});
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(image_->data + std::ptrdiff_t(y) * image_->bytes_per_line + std::ptrdiff_t(r.left) * 4,
                    pixels + std::ptrdiff_t(y) * pitch + r.left, std::size_t(r.width()) * 4);
}

XImageBuffer::~XImageBuffer() {
    if (!image_) return;
    if (shared_) {
        XShmDetach(display_, &shm_);
        XSync(display_, False);  // the server lets go of the segment before it is unmapped
        shmdt(shm_.shmaddr);
        image_->data = nullptr;
    }
    XDestroyImage(image_);  // frees the data of an unshared image
}

}  // namespace plat::sdl
