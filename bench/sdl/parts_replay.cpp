// parts_replay FILE: the cheapest client that shows a scene's changes. It
// does no drawing and no comparing: 20 times a second it takes the next
// frame's parts from FILE (as `bench_damage --parts` wrote them, frame after
// frame, again from the start at the end), gives their pixels a new grey in a
// screen-sized MIT-SHM image and puts them on the root window in one request
// with the parts as the clip, as the saver's direct put does, then flushes.
// What it costs, itself and the X server, is the floor under a scene's cost
// that the wake and the sending of its changes set.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using Frame = std::vector<XRectangle>;

// Each frame: a count, then that many (left, top, right, bottom), all int32.
bool ReadFrames(const char* path, std::vector<Frame>& frames) {
    std::ifstream in(path, std::ios::binary);
    std::int32_t count = 0;
    while (in.read(reinterpret_cast<char*>(&count), sizeof count)) {
        if (count < 0 || count > 1 << 20) return false;
        Frame frame(std::size_t(count), XRectangle{});
        for (XRectangle& r : frame) {
            std::int32_t box[4];
            if (!in.read(reinterpret_cast<char*>(box), sizeof box)) return false;
            r = {short(box[0]), short(box[1]), (unsigned short)(box[2] - box[0]), (unsigned short)(box[3] - box[1])};
        }
        frames.push_back(std::move(frame));
    }
    return in.eof() && !frames.empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Frame> frames;
    if (argc != 2 || !ReadFrames(argv[1], frames)) {
        std::fprintf(stderr, "usage: parts_replay FILE (the parts bench_damage --parts wrote)\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "parts_replay: no X server with MIT-SHM\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    XShmSegmentInfo shm{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)),
                                    ZPixmap, nullptr, &shm, unsigned(width), unsigned(height));
    if (image && image->bits_per_pixel == 32)
        shm.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(height), IPC_CREAT | 0600);
    bool attached = false;
    if (image && image->bits_per_pixel == 32 && shm.shmid >= 0) {
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = True;
        attached = shm.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &shm);
        XSync(display, False);
        shmctl(shm.shmid, IPC_RMID, nullptr);
    }
    if (!attached) {
        std::fprintf(stderr, "parts_replay: no 32-bit shared image with the X server\n");
        return 1;
    }
    for (const Frame& frame : frames)
        for (const XRectangle& r : frame)
            if (r.x < 0 || r.y < 0 || r.x + r.width > width || r.y + r.height > height) {
                std::fprintf(stderr, "parts_replay: the parts are for a larger screen\n");
                return 1;
            }
    GC gc = XCreateGC(display, root, 0, nullptr);

    const auto tick = std::chrono::milliseconds(50);
    auto due = std::chrono::steady_clock::now() + tick;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (std::size_t n = 0;;) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
        if (poll(&connection, 1, int(std::max<long long>(wait.count(), 0))) > 0)
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
        if (std::chrono::steady_clock::now() < due) continue;
        due += tick;
        const Frame& frame = frames[n++ % frames.size()];
        if (frame.empty()) continue;
        const std::uint32_t grey = 0x010101u * std::uint32_t(n & 0xFF);
        int left = width, top = height, right = 0, bottom = 0;
        for (const XRectangle& r : frame) {
            for (int y = r.y; y < r.y + r.height; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(image->data + std::ptrdiff_t(y) * image->bytes_per_line);
                std::fill(row + r.x, row + r.x + r.width, grey);
            }
            left = std::min(left, int(r.x)), top = std::min(top, int(r.y));
            right = std::max(right, r.x + r.width), bottom = std::max(bottom, r.y + r.height);
        }
        XSetClipRectangles(display, gc, 0, 0, const_cast<XRectangle*>(frame.data()), int(frame.size()), YXBanded);
        XShmPutImage(display, root, gc, image, left, top, left, top, unsigned(right - left), unsigned(bottom - top),
                     False);
        XSetClipMask(display, gc, None);
        XFlush(display);
    }
}
