// The one seam to the outside world. The window manager asks the backend for
// the clock, input and the display, and hands it the windows' pictures to show.
// Coordinates are the layer's screen pixels (the real display divided by the
// display scale).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/backend/pcm_sound.h"
#include "platform/gdi/surface.h"

namespace plat {

struct InputEvent {
    enum class Kind {
        KeyDown,  // key: virtual-key code; repeat set for auto-repeat
        KeyUp,
        Text,        // text: UTF-8 characters typed (after the input method)
        MouseMove,   // x, y: cursor position on the layer's screen
        ButtonDown,  // button: 0 left, 1 right, 2 middle; x, y as for a move
        ButtonUp,
        FocusLost,  // the program as a whole lost the desktop's focus
        FocusGained,
        CloseRequest,   // the desktop asks a top-level window to close (window)
        DisplayLost,    // the display went away; the program must end
        EndRequest,     // the program is asked to end (a signal): every window closes
        ScreenResized,  // the layer's screen has the size screenWidth/Height now give
    };
    Kind kind = Kind::MouseMove;
    int key = 0;
    bool repeat = false;
    bool shift = false, ctrl = false, alt = false;
    std::string text;
    int x = 0, y = 0;
    int button = 0;
    std::uint16_t window = 0;  // top-level window the event arrived in, 0 unknown
};

// A top-level window as the backend shows it: its whole picture (frame and
// caption included) at a place on the layer's screen.
struct TopLevelView {
    std::uint16_t window = 0;  // the window's handle value
    std::uint16_t owner = 0;   // owner's handle value, 0 none
    const Surface* surface = nullptr;
    PixelRect screen;                // where it stands, in screen pixels
    bool topmostFullScreen = false;  // covers the whole screen and is top-most
    std::string titleUtf8;
};

// What a backend must do, hook by hook. The layer (windows, cursor, text
// input, sound) calls every hook on the system's one thread; a backend never
// calls back up into it.
class Backend {
public:
    virtual ~Backend() = default;

    // Width and height of the layer's screen in pixels; change only as a
    // ScreenResized event, which comes before anything drawn at the new size
    // is wanted.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    // Milliseconds on a monotonic clock that starts near 0.
    virtual std::uint32_t now() = 0;

    // Returns the next input event, waiting for one until the clock reaches
    // `deadline` (no deadline: wait as long as it takes). Returns nothing at
    // the deadline. Never busy-waits.
    virtual std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) = 0;

    // The cursor's position on the layer's screen, where the last mouse event
    // returned (or the last warp) left it.
    virtual int cursorX() = 0;
    virtual int cursorY() = 0;
    // Moves the cursor there, clamped to the screen; no mouse event comes of it.
    virtual void warpCursor(int x, int y) = 0;
    // Shows or hides the cursor over the program's windows.
    virtual void showCursor(bool visible) = 0;

    // Shows the top-level windows, bottom first; presents only what changed
    // (each surface's dirty part, which the backend takes) and what moved.
    virtual void present(std::span<const TopLevelView> bottomToTop) = 0;

    // Characters from the input method are wanted (an edit field has the focus).
    virtual void setTextInput(bool on) = 0;

    // Plays the samples at once, cutting off any sound before; false when
    // they cannot be played (a format the device cannot take, no audio
    // device). The samples are needed only during the call.
    virtual bool playSound(const PcmSound& sound) = 0;
    // Silences whatever plays; nothing when nothing does.
    virtual void stopSound() = 0;
};

// The backend in use; chosen at start-up, replaced by tests.
Backend& CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);
bool HasBackend();

}  // namespace plat
