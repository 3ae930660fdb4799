// parts_replay FILE: the cheapest client that shows a scene's changes. It
// does no drawing and no comparing: 20 times a second it takes the next
// frame's parts from FILE (as `bench_damage --parts` wrote them, frame after
// frame, again from the start at the end), gives their pixels a new grey in
// the saver's own screen-sized shared image and puts them on the root window
// the way its direct put does (one request, the parts as the clip), then
// flushes. What it costs, itself and the X server, is the floor under a
// scene's cost that the wake and the sending of its changes set.
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/backend/sdl/x_image_buffer.h"

namespace {

using Frame = std::vector<plat::PixelRect>;

// Each frame: a count, then that many (left, top, right, bottom), all int32.
bool ReadFrames(const char* path, std::vector<Frame>& frames) {
    std::ifstream in(path, std::ios::binary);
    std::int32_t count = 0;
    while (in.read(reinterpret_cast<char*>(&count), sizeof count)) {
        if (count < 0 || count > 1 << 20) return false;
        Frame frame(static_cast<std::size_t>(count));
        for (plat::PixelRect& r : frame) {
            std::int32_t box[4];
            if (!in.read(reinterpret_cast<char*>(box), sizeof box) || box[0] >= box[2] || box[1] >= box[3])
                return false;
            r = {box[0], box[1], box[2], box[3]};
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
    const auto buffer = plat::sdl::XImageBuffer::Make(display, DefaultVisual(display, screen),
                                                      DefaultDepth(display, screen), width, height);
    if (!buffer || !buffer->shared() || buffer->image()->bits_per_pixel != 32) {
        std::fprintf(stderr, "parts_replay: no 32-bit shared image with the X server\n");
        return 1;
    }
    const plat::PixelRect screenRect{0, 0, width, height};
    for (const Frame& frame : frames)
        for (const plat::PixelRect& r : frame)
            if (!screenRect.contains(r)) {
                std::fprintf(stderr, "parts_replay: the parts are for a larger screen\n");
                return 1;
            }
    XImage* image = buffer->image();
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
        for (const plat::PixelRect& r : frame)
            for (int y = r.top; y < r.bottom; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(image->data + std::ptrdiff_t(y) * image->bytes_per_line);
                std::fill(row + r.left, row + r.right, grey);
            }
        buffer->put(root, gc, frame, true);
        XFlush(display);
    }
}
