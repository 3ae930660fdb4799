// Hack mode: the layer's screen shown in one window (a daemon's X window,
// the root window, or a preview window: of X's, or of SDL's on Wayland) that
// it follows in size, with sound through SDL audio. It takes no input, never touches the cursor and grabs nothing:
// the daemon that owns the window wakes and locks. The window going away,
// or SIGTERM, SIGINT or SIGHUP, asks the program to end.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/screen_compositor.h"
#include "platform/backend/sdl/end_signals.h"
#include "platform/backend/sdl/hack_window.h"
#include "platform/backend/sdl/open_sdl_backend.h"
#include "platform/backend/sdl/sdl_audio.h"

namespace plat {

class HackBackend final : public Backend {
public:
    // Null, with the reason in `error`, when there is no display, the target
    // is no window, or it is an X window and SDL would take Wayland. The display scale is what `scaleFor` says for the
    // window's size at the start.
    static std::unique_ptr<HackBackend> Open(const HackTarget& target, const ScaleForMonitor& scaleFor,
                                             std::string& error);

    int screenWidth() const override { return layerWidth_; }
    int screenHeight() const override { return layerHeight_; }
    std::uint32_t now() override;
    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;
    int cursorX() override { return 0; }
    int cursorY() override { return 0; }
    void warpCursor(int, int) override {}
    void showCursor(bool) override {}
    void present(std::span<const TopLevelView> bottomToTop) override;
    void setTextInput(bool) override {}
    bool playSound(const PcmSound& sound) override { return audio_.play(sound); }
    void stopSound() override { audio_.stop(); }

private:
    HackBackend(std::unique_ptr<sdl::HackWindow> window, int scale);
    void takeNews();
    void emit(InputEvent::Kind kind);
    void fitLayer();

    std::uint64_t startMs_;
    sdl::EndSignals signals_;
    std::unique_ptr<sdl::HackWindow> window_;
    int scale_;
    int layerWidth_ = 1, layerHeight_ = 1;
    ScreenCompositor compositor_;
    TileMask written_;  // the lone window's tiles for this present (kept: no allocation a frame)
    sdl::SdlAudio audio_;
    std::deque<InputEvent> pending_;
    bool endAsked_ = false;
};

}  // namespace plat
