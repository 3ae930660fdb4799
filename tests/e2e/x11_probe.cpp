// What the X server says about the pointer and keyboard, as another client
// sees them: whether the cursor shows anything, and whether the keyboard and
// pointer are grabbed by someone else. One line: "cursor=hidden keyboard=grabbed pointer=grabbed".
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_probe: no display\n");
        return 1;
    }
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
    XCloseDisplay(display);
    return 0;
}
