// The in-memory backend every test runs on: a virtual display of any size, a
// virtual clock that only moves when the layer waits (so timers fire without
// sleeping), scripted input, a log of the sounds played and a monitor's
// picture, composed and enlarged as the SDL backend does it, which tests
// read pixel by pixel or save as a PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/screen_compositor.h"

namespace plat {

class HeadlessBackend final : public Backend {
public:
    // What the screen shows where no window is.
    static constexpr std::uint32_t kDesktopColour = 0x008080;

    // One call of playSound (stopped false) or stopSound (stopped true).
    struct SoundEntry {
        std::uint32_t time = 0;
        int channels = 0, bitsPerSample = 0, sampleRate = 0;
        std::size_t size = 0;    // bytes of the samples
        std::uint64_t hash = 0;  // FNV-1a of all of them
        bool stopped = false;
    };

    // A layer's screen of width x height pixels on a monitor `scale` times
    // as large each way.
    HeadlessBackend(int width, int height, int scale = 1);

    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    std::uint32_t now() override { return clock_; }
    // Scripted input due by now comes first; otherwise the clock jumps to the
    // next scripted event or the deadline, whichever is earlier. With neither,
    // the idle handler may script more (true) or declare the end (false), and
    // then waiting can never end: that throws std::runtime_error.
    std::optional<InputEvent> waitEvent(std::optional<std::uint32_t> deadline) override;
    int cursorX() override { return cursorX_; }
    int cursorY() override { return cursorY_; }
    void warpCursor(int x, int y) override;  // clamped; makes no mouse event
    void showCursor(bool visible) override { cursorVisible_ = visible; }
    void present(std::span<const TopLevelView> bottomToTop) override;
    void setTextInput(bool on) override { textInput_ = on; }
    bool playSound(const PcmSound& sound) override;
    void stopSound() override;

    // Scripting. An event for a time already past is delivered at the next wait.
    void pushInput(InputEvent event, std::uint32_t atTime);
    void pushInputNow(InputEvent event) { pushInput(std::move(event), clock_); }
    bool hasPendingInput() const { return !script_.empty(); }
    void advanceClock(std::uint32_t ms) { clock_ += ms; }
    // The display takes a new size, as a daemon's window does that is
    // resized; the layer hears of it at its next wait.
    void resizeScreen(int width, int height);
    void setIdleHandler(std::function<bool()> handler) { idle_ = std::move(handler); }
    void setAudioAvailable(bool available) { audioAvailable_ = available; }

    // Observation: the monitor's picture, in its own pixels (the layer's
    // screen pixels times the scale).
    const Surface& screen() const { return monitor_; }
    std::uint32_t screenPixel(int x, int y) const;  // 0xFFFFFFFF outside the monitor
    bool writePng(const std::string& path) const;
    bool cursorVisible() const { return cursorVisible_; }
    bool textInputOn() const { return textInput_; }
    const std::vector<SoundEntry>& soundLog() const { return sounds_; }
    int presentCount() const { return presents_; }  // presents that changed the screen
    // The windows as last presented; their surface pointers are for comparing only.
    const std::vector<TopLevelView>& lastViews() const { return lastViews_; }

private:
    InputEvent take(std::multimap<std::uint32_t, InputEvent>::iterator it);

    int width_, height_, scale_;
    std::uint32_t clock_ = 0;
    std::multimap<std::uint32_t, InputEvent> script_;  // equal times keep their order
    std::function<bool()> idle_;
    int cursorX_ = 0, cursorY_ = 0;
    bool cursorVisible_ = true;
    bool textInput_ = false;
    bool audioAvailable_ = true;
    ScreenCompositor compositor_;
    Surface monitor_;
    std::vector<TopLevelView> lastViews_;
    int presents_ = 0;
    std::vector<SoundEntry> sounds_;
};

}  // namespace plat
