// SDL's events as the layer's input events, in the layer's screen pixels.
#include <algorithm>

#include "platform/backend/sdl/key_map.h"
#include "platform/backend/sdl/sdl_backend.h"

namespace plat {
namespace {

// Compares where SDL now reports the window with the place the layer gave it; a difference in
// position or size alone is enough.
bool Displaced(const sdl::SdlWindow& window) {
    int left = 0, top = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window.get(), &left, &top);
    SDL_GetWindowSize(window.get(), &width, &height);
    const PixelRect& place = window.real();
    return left != place.left || top != place.top || width != place.width() || height != place.height();
}

InputEvent Event(InputEvent::Kind kind, std::uint16_t window = 0) {
    InputEvent e;
    e.kind = kind;
    e.window = window;
    return e;
}

// Each KMOD mask covers the left and the right key, so either one sets the flag.
void SetModifiers(InputEvent& e, Uint16 mod) {
    e.shift = (mod & KMOD_SHIFT) != 0;
    e.ctrl = (mod & KMOD_CTRL) != 0;
    e.alt = (mod & KMOD_ALT) != 0;
}

}  // namespace

// Hands out pending_ one event at a time and waits only while it is empty. An SDL event may
// translate to nothing or to an input event, hence the loop. Nothing is returned only once the
// caller's deadline has passed; without a deadline it goes on waiting.
std::optional<InputEvent> SdlBackend::waitEvent(std::optional<std::uint32_t> deadline) {
    while (pending_.empty()) {
        audio_.settle();
        // Waking to take the screen back is no event for the caller.
        std::optional<std::uint32_t> wake = deadline;
        // The earlier time wins: with a deadline of 1000 and a retry at 400 the wait ends at 400,
        // and the next turn of the loop calls keep() again. Without a deadline the retry alone
        // sets the time.
        if (const auto retry = hold_ ? hold_->keep(now()) : std::nullopt)
            wake = std::min(wake.value_or(*retry), *retry);
        if (sdl::EventPump* pump = eventPump()) {
            // What SDL has already queued must be taken before the wait, which is for new data
            // from the display and could sleep while these events lie there.
            if (takeQueued()) break;
            const std::uint32_t t = now();
            // The times are unsigned, so the difference is taken only while the wake time lies
            // ahead. A time already past still gets one look at the display before the deadline is
            // judged.
            if (wake && t >= *wake)
                pump->look();
            else
                pump->wait(wake ? int(*wake - t) : -1);
            if (takeQueued()) break;
            // Only the caller's deadline ends the call; a wake for the screen hold goes round
            // again.
            if (deadline && now() >= *deadline) return std::nullopt;
            continue;
        }
        SDL_Event e;
        int got;
        if (!wake) {
            got = SDL_WaitEvent(&e);
            if (!got) emit(Event(InputEvent::Kind::DisplayLost));  // SDL can no longer wait: the display is gone
        } else {
            const std::uint32_t t = now();
            got = t >= *wake ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, int(*wake - t));
            if (!got && deadline && now() >= *deadline) return std::nullopt;
        }
        if (got) translate(e);
    }
    InputEvent e = std::move(pending_.front());
    pending_.pop_front();
    return e;
}

// Made at most once: pumpTried_ remembers an attempt that gave null, so SDL's own wait serves from
// then on. A call before there is a window does not count as an attempt.
sdl::EventPump* SdlBackend::eventPump() {
    if (!pump_ && !pumpTried_) {
        // SDL's connection to the display is known from a window.
        SDL_Window* any = !monitors_.empty()  ? monitors_.front()->get()
                          : !desktop_.empty() ? desktop_.front().sdl->get()
                                              : nullptr;
        if (!any) return nullptr;
        pump_ = sdl::EventPump::For(any);
        pumpTried_ = true;
    }
    return pump_.get();
}

bool SdlBackend::takeQueued() {
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) translate(e);
    // Events that translated to nothing leave this false, and the caller goes on waiting.
    return !pending_.empty();
}

void SdlBackend::translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: emit(Event(InputEvent::Kind::DisplayLost)); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: translateKey(e.key); break;
        case SDL_TEXTINPUT: {
            if (!textInput_) break;
            // A key press that typed "a" has already carried it in its KeyDown, so the "a" that
            // follows here is dropped once. Text that differs from the key's own goes out as a
            // Text event.
            if (keyText_ == e.text.text) {
                keyText_.clear();  // already typed by the key press
                break;
            }
            InputEvent typed = Event(InputEvent::Kind::Text);
            typed.text = e.text.text;
            emit(std::move(typed));
            break;
        }
        case SDL_MOUSEMOTION: pointer(InputEvent::Kind::MouseMove, e.motion.windowID, e.motion.x, e.motion.y, 0); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            // Further buttons have no number in the layer and are dropped.
            if (button < 0) break;
            pointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp,
                    e.button.windowID, e.button.x, e.button.y, button);
            break;
        }
        case SDL_WINDOWEVENT: translateWindowEvent(e.window); break;
        case SDL_SYSWMEVENT:
            if (hold_) hold_->notice(e);
            break;
        default: break;
    }
}

void SdlBackend::translateKey(const SDL_KeyboardEvent& key) {
    const sdl::MappedKey mapped = sdl::MapKey(key.keysym.sym, key.keysym.mod);
    InputEvent e = Event(key.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
    e.key = mapped.vk;
    e.repeat = key.repeat != 0;
    SetModifiers(e, key.keysym.mod);
    windowWithId(key.windowID, &e.window);
    if (e.kind == InputEvent::Kind::KeyDown) {
        e.text = mapped.text;
        // Overwritten by every press, even with empty text, so an older key's text cannot swallow
        // a later text event.
        keyText_ = mapped.text;
    }
    emit(std::move(e));
}

void SdlBackend::translateWindowEvent(const SDL_WindowEvent& w) {
    std::uint16_t handle = 0;
    sdl::SdlWindow* window = windowWithId(w.windowID, &handle);
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!focused_) emit(Event(InputEvent::Kind::FocusGained));
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Focus that moves to another of our windows is no loss to the program.
            SDL_PumpEvents();
            // After the pump SDL knows whether another of its windows has gained the focus. If so,
            // focused_ stays true and that window's FOCUS_GAINED emits nothing either.
            if (focused_ && !SDL_GetKeyboardFocus()) {
                focused_ = false;
                emit(Event(InputEvent::Kind::FocusLost));
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (handle) emit(Event(InputEvent::Kind::CloseRequest, handle));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (window) window->refresh();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (window) window->invalidate();
            break;
        default: break;
    }
}

// Always writes the handle, 0 when no window matches. All monitor windows share the handle of the
// one full-screen window.
sdl::SdlWindow* SdlBackend::windowWithId(Uint32 id, std::uint16_t* handle) {
    for (const auto& m : monitors_)
        if (m->id() == id) {
            *handle = fullScreenWindow_;
            return m.get();
        }
    for (const Desktop& d : desktop_)
        if (d.sdl->id() == id) {
            *handle = d.window;
            return d.sdl.get();
        }
    *handle = 0;
    return nullptr;
}

// Window pixels are taken from where the layer placed the window, which is
// where the desktop shows it unless a window manager moved it on its own.
void SdlBackend::pointer(InputEvent::Kind kind, Uint32 windowId, int x, int y, int button) {
    InputEvent e = Event(kind);
    e.button = button;
    sdl::SdlWindow* window = windowWithId(windowId, &e.window);
    // A saver window that another client moved or resized (the screen hold
    // puts it back) gets the pointer clamped into where it is now: that is
    // no move of the pointer, and no wake.
    if (window && e.window == fullScreenWindow_ && !monitors_.empty() && Displaced(*window)) return;
    int realX = x, realY = y;
    if (window) {
        // The event counts from the window's corner: x = 100 in a window placed at 1920 is 2020 on
        // the real screen.
        realX += window->real().left;
        realY += window->real().top;
    } else {
        // Without a window there is no corner to count from, so SDL is asked for the screen
        // position.
        SDL_GetGlobalMouseState(&realX, &realY);
    }
    e.x = layout_.toLayerX(realX);
    e.y = layout_.toLayerY(realY);
    if (!monitors_.empty() && e.window == fullScreenWindow_) {
        // Windows composed over the full-screen one have no SDL window of their own here; the
        // compositor tells which of them lies under the pointer.
        if (const std::uint16_t above = compositor_.windowAt(e.x, e.y)) e.window = above;
    }
    const Point at{e.x, e.y};
    // Enlarged, several real pixels fall on one layer pixel. This also drops the move a warp
    // causes, as warpCursor() has set cursor_ already. Button events pass even at the same place.
    if (kind == InputEvent::Kind::MouseMove && cursor_ == at) return;  // no move on the layer's screen
    cursor_ = at;
    // SDL's mouse events carry no modifiers, so the current keyboard state is used.
    SetModifiers(e, Uint16(SDL_GetModState()));
    emit(std::move(e));
}

}  // namespace plat
