// The X server as another client sees it, for the end-to-end tests. One
// line each:
//   x11_probe           "cursor=hidden keyboard=grabbed pointer=grabbed": whether the
//                       cursor shows anything, and whether someone else holds the grabs
//   x11_probe top       "top=0x... 1024x768+0+0 focus=0x...": the top-most visible window,
//                       its size and place, and who has the keyboard focus
//   x11_probe intruder  maps a window of its own in kIntruderColour, says
//                       "window 0x..." once it is shown, then a line for every
//                       focus change and key it gets ("focus in", "key 38"), until killed
//   x11_probe hold MS   grabs the keyboard and pointer, says "grabbed", lets them go
//                       after MS milliseconds and says "released"
//   x11_probe host W H  maps a W x H window at 0,0 in kIntruderColour for a hack to
//                       draw into, as a daemon does, says "window 0x..." once shown,
//                       then obeys lines on standard input: "resize W H" (answers
//                       "resized W H" once the server says so), "watch" (answers
//                       "drawn MS" when the window first shows a pixel that is neither
//                       black nor its own colour, MS after the command), "cover"
//                       (answers "covered MS" when the window's centre is no longer
//                       its own colour: a first frame, even a black one), "destroy"
//                       (answers "destroyed" and ends)
//   x11_probe close ID  asks window ID to close as a window manager does (WM_DELETE_WINDOW)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned long kIntruderColour = 0x123456;

int Grabs(Display* display) {
    bool visible = true;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        visible = false;
        for (int i = 0; i < image->width * image->height; ++i)
            if ((image->pixels[i] >> 24) & 0xFF) visible = true;
        XFree(image);
    }
    const Window root = DefaultRootWindow(display);
    const int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    const int pointer =
        XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
    std::printf("cursor=%s keyboard=%s pointer=%s\n", visible ? "visible" : "hidden",
                keyboard == AlreadyGrabbed ? "grabbed" : "free", pointer == AlreadyGrabbed ? "grabbed" : "free");
    return 0;
}

int Top(Display* display) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 1;
    Window top = None;
    XWindowAttributes a{};
    for (unsigned i = count; i-- > 0 && top == None;)  // the list is bottom first
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable) top = children[i];
    if (children) XFree(children);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    std::printf("top=0x%lx %dx%d+%d+%d focus=0x%lx\n", top, top ? a.width : 0, top ? a.height : 0, top ? a.x : 0,
                top ? a.y : 0, focus);
    return 0;
}

int Intruder(Display* display) {
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, 320, 200, 0,
                                              kIntruderColour, kIntruderColour);
    XSelectInput(display, window, KeyPressMask | FocusChangeMask | ExposureMask);
    XMapRaised(display, window);
    bool announced = false;
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == Expose && !announced) {
            announced = true;
            std::printf("window 0x%lx\n", window);
        } else if (e.type == FocusIn || e.type == FocusOut) {
            std::printf("focus %s\n", e.type == FocusIn ? "in" : "out");
        } else if (e.type == KeyPress) {
            std::printf("key %u\n", e.xkey.keycode);
        }
        std::fflush(stdout);
    }
}

int Hold(Display* display, int ms) {
    const Window root = DefaultRootWindow(display);
    if (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess ||
        XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) !=
            GrabSuccess) {
        std::fprintf(stderr, "x11_probe: the grabs are taken\n");
        return 1;
    }
    std::printf("grabbed\n");
    std::fflush(stdout);
    const timespec held{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&held, nullptr);
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    std::printf("released\n");
    return 0;
}

long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// Something is drawn in the window: a pixel neither black nor the window's own.
bool Drawn(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return false;
    bool drawn = false;
    for (int y = 0; y < height && !drawn; y += 2)
        for (int x = 0; x < width && !drawn; x += 2) {
            const unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
            drawn = p != 0 && p != kIntruderColour;
        }
    XDestroyImage(image);
    return drawn;
}

// The first frame has come: the window's centre is no longer its own colour.
bool Covered(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, width / 2, height / 2, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const bool covered = (XGetPixel(image, 0, 0) & 0xFFFFFF) != kIntruderColour;
    XDestroyImage(image);
    return covered;
}

int Host(Display* display, int width, int height) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, unsigned(width),
                                              unsigned(height), 0, kIntruderColour, kIntruderColour);
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    XMapRaised(display, window);
    bool announced = false;
    long watchFrom = -1;
    bool (*watched)(Display*, Window, int, int) = Drawn;
    int wantW = width, wantH = height;
    for (;;) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == Expose && !announced) {
                announced = true;
                std::printf("window 0x%lx\n", window);
            } else if (e.type == ConfigureNotify && e.xconfigure.width == wantW && e.xconfigure.height == wantH &&
                       (width != wantW || height != wantH)) {
                width = wantW;
                height = wantH;
                std::printf("resized %d %d\n", width, height);
            }
            std::fflush(stdout);
        }
        if (watchFrom >= 0 && watched(display, window, width, height)) {
            std::printf("%s %ld\n", watched == Drawn ? "drawn" : "covered", NowMs() - watchFrom);
            std::fflush(stdout);
            watchFrom = -1;
        }
        pollfd fds[] = {{ConnectionNumber(display), POLLIN, 0}, {0, POLLIN, 0}};
        poll(fds, 2, watchFrom >= 0 ? 2 : -1);
        if (!(fds[1].revents & (POLLIN | POLLHUP))) continue;
        char line[64];
        if (!std::fgets(line, sizeof line, stdin)) return 0;
        if (std::sscanf(line, "resize %d %d", &wantW, &wantH) == 2) {
            XResizeWindow(display, window, unsigned(wantW), unsigned(wantH));
        } else if (std::strncmp(line, "watch", 5) == 0 || std::strncmp(line, "cover", 5) == 0) {
            watched = line[0] == 'w' ? Drawn : Covered;
            watchFrom = NowMs();
        } else if (std::strncmp(line, "destroy", 7) == 0) {
            XDestroyWindow(display, window);
            XSync(display, False);
            std::printf("destroyed\n");
            return 0;
        }
        XFlush(display);
    }
}

int Close(Display* display, Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
    XSync(display, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_probe: no display\n");
        return 1;
    }
    const char* mode = argc > 1 ? argv[1] : "";
    const int code = !*mode                                       ? Grabs(display)
                     : std::strcmp(mode, "top") == 0              ? Top(display)
                     : std::strcmp(mode, "intruder") == 0         ? Intruder(display)
                     : std::strcmp(mode, "hold") == 0 && argc > 2 ? Hold(display, std::atoi(argv[2]))
                     : std::strcmp(mode, "host") == 0 && argc > 3
                         ? Host(display, std::atoi(argv[2]), std::atoi(argv[3]))
                     : std::strcmp(mode, "close") == 0 && argc > 2 ? Close(display, std::strtoul(argv[2], nullptr, 0))
                                                                   : 2;
    if (code == 2) std::fprintf(stderr, "x11_probe: no mode %s\n", mode);
    XCloseDisplay(display);
    return code;
}
