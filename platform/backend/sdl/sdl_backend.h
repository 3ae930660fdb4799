// The real desktop through SDL2. A top-most full-screen window becomes one
// borderless window per monitor, showing its part of the layer's screen with
// the windows above it composed in, the cursor hidden and keyboard and
// pointer grabbed, all of it held against other clients (screen_hold.h);
// every other top-level window is a borderless SDL window of its own (the
// layer draws the frame). Pictures are enlarged by the display scale and
// only changed rectangles are sent to the screen.
#pragma once

#include <SDL.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/screen_compositor.h"
#include "platform/backend/sdl/display_layout.h"
#include "platform/backend/sdl/event_pump.h"
#include "platform/backend/sdl/open_sdl_backend.h"
#include "platform/backend/sdl/screen_hold.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/sdl_window.h"

namespace plat {

class SdlBackend final : public Backend {
public:
    // Starts SDL's video and shows the layer's screen enlarged by what
    // `scaleFor` says for the primary monitor; null with the reason in
    // `error` when there is no display.
    static std::unique_ptr<SdlBackend> Open(const ScaleForMonitor& scaleFor, std::string& error);
    ~SdlBackend() override;

    int screenWidth() const override { return layout_.layerWidth(); }
    int screenHeight() const override { return layout_.layerHeight(); }
    std::uint32_t now() override { return SDL_GetTicks(); }
    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;
    int cursorX() override;
    int cursorY() override;
    void warpCursor(int x, int y) override;
    void showCursor(bool visible) override;
    void present(std::span<const TopLevelView> bottomToTop) override;
    void setTextInput(bool on) override;
    bool playSound(const PcmSound& sound) override { return audio_.play(sound); }
    void stopSound() override { audio_.stop(); }

    const sdl::DisplayLayout& layout() const { return layout_; }
    // The SDL windows that show a layer window, for tests: monitor i's part of
    // the full-screen picture, or a desktop window's own. Null when not shown.
    SDL_Window* monitorWindow(std::size_t monitor) const;
    SDL_Window* desktopWindow(std::uint16_t window) const;
    const sdl::SdlAudio& audio() const { return audio_; }

private:
    struct Point {
        int x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Desktop {
        std::uint16_t window;
        std::unique_ptr<sdl::SdlWindow> sdl;
    };

    // Ends SDL after every window and the audio device are gone.
    struct Session {
        Session() = default;
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        ~Session() { SDL_Quit(); }
    };

    explicit SdlBackend(sdl::DisplayLayout layout);
    void presentFullScreen(std::span<const TopLevelView> views);
    void presentDesktop(std::span<const TopLevelView> views);
    void openFullScreen(const TopLevelView& view);
    void closeFullScreen();
    void applyCursor();
    Point cursor();
    PixelRect realRectOf(const PixelRect& screen) const;

    // On X11, SDL reads the display only when something came (event_pump.h);
    // null before the first window, or elsewhere, where SDL's own wait serves.
    sdl::EventPump* eventPump();
    bool takeQueued();  // what SDL has queued, without letting it read more; true when an event is pending
    void translate(const SDL_Event& e);
    void translateKey(const SDL_KeyboardEvent& key);
    void translateWindowEvent(const SDL_WindowEvent& w);
    void pointer(InputEvent::Kind kind, Uint32 windowId, int x, int y, int button);
    sdl::SdlWindow* windowWithId(Uint32 id, std::uint16_t* handle);
    void emit(InputEvent e) { pending_.push_back(std::move(e)); }

    Session session_;  // first, so it ends last
    sdl::DisplayLayout layout_;
    ScreenCompositor compositor_;
    TileMask written_;  // the lone window's tiles for this present (kept: no allocation a frame)
    std::vector<std::unique_ptr<sdl::SdlWindow>> monitors_;  // while a full-screen window is up
    std::unique_ptr<sdl::ScreenHold> hold_;                  // over monitors_, while they are up
    std::uint16_t fullScreenWindow_ = 0;
    std::vector<Desktop> desktop_;  // bottom first
    sdl::SdlAudio audio_;
    std::deque<InputEvent> pending_;
    std::unique_ptr<sdl::EventPump> pump_;
    bool pumpTried_ = false;

    bool cursorWanted_ = true;
    bool cursorShown_ = true;
    bool textInput_ = false;
    bool focused_ = false;
    std::string keyText_;  // what the last key press typed, so SDL's text event does not type it again
    // Where the last pointer event or warp put the cursor. SDL's own global
    // state misses a pointer that another client moves to a place (an
    // absolute move: remote desktops, tablets, xdotool), so it is asked only
    // before the first event.
    std::optional<Point> cursor_;
};

}  // namespace plat
