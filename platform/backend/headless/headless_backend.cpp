/*
 * Stands in for a real display, clock, input queue and sound device, all in memory. Input waits in
 * script_, ordered by due time, and waitEvent hands it out while moving clock_ forward, so time
 * passes without sleeping. present lets the compositor find the changed parts and paints just
 * those onto monitor_, which therefore has to keep its contents from one call to the next. Sounds
 * are logged with the virtual time instead of being played.
 */
#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <stdexcept>

#include "platform/backend/headless/png_writer.h"
#include "platform/backend/pixel_scaler.h"

namespace plat {

namespace {

// 64-bit FNV-1a: XOR first, then multiply, with unsigned wrap-around intended.
std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// The compositor and monitor are built from the clamped members, which works because width_,
// height_ and scale_ are declared before them.
HeadlessBackend::HeadlessBackend(int width, int height, int scale)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_(std::max(scale, 1)),
      compositor_(width_, height_, kDesktopColour),
      monitor_(width_ * scale_, height_ * scale_) {
    // The compositor reports only changes, so bare desktop would never be painted if it were not
    // filled in here.
    FillScaled(compositor_.bounds(), PictureOf(monitor_), 0, 0, scale_, kDesktopColour);
}

void HeadlessBackend::resizeScreen(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // A fresh compositor remembers no windows, so the next present repaints each one onto the new,
    // blank monitor.
    compositor_ = ScreenCompositor(width_, height_, kDesktopColour);
    monitor_ = Surface(width_ * scale_, height_ * scale_);
    FillScaled(compositor_.bounds(), PictureOf(monitor_), 0, 0, scale_, kDesktopColour);
    InputEvent resized;
    resized.kind = InputEvent::Kind::ScreenResized;
    pushInputNow(std::move(resized));
}

std::optional<InputEvent> HeadlessBackend::waitEvent(std::optional<std::uint32_t> deadline) {
    for (;;) {
        if (!script_.empty()) {
            auto next = script_.begin();
            // An overdue event leaves the clock alone: with the clock at 100, an event for 80 is
            // delivered at 100.
            if (next->first <= clock_) return take(next);
            // With the clock at 100 and a deadline of 150, an event for 130 moves the clock to
            // 130; one for 170 stays queued and the clock stops at 150.
            if (!deadline || next->first <= *deadline) {
                clock_ = next->first;
                return take(next);
            }
        }
        if (deadline) {
            // The maximum keeps a deadline already past from turning the clock back.
            clock_ = std::max(clock_, *deadline);
            return std::nullopt;
        }
        // Reached only with an empty script and no deadline, as any scripted event would have been
        // taken above.
        if (!idle_ || !idle_()) throw std::runtime_error("headless: waiting for input that will never come");
        // The handler may have posted a message instead of scripting input:
        // let the caller look again.
        if (script_.empty()) return std::nullopt;
    }
}

InputEvent HeadlessBackend::take(std::multimap<std::uint32_t, InputEvent>::iterator it) {
    InputEvent event = std::move(it->second);
    script_.erase(it);
    if (event.kind == InputEvent::Kind::MouseMove || event.kind == InputEvent::Kind::ButtonDown ||
        event.kind == InputEvent::Kind::ButtonUp) {
        // Clamped on delivery, not when scripted, so the limits are those of the screen's size at
        // that moment. The cursor likewise moves only once the event is taken.
        event.x = std::clamp(event.x, 0, width_ - 1);
        event.y = std::clamp(event.y, 0, height_ - 1);
        cursorX_ = event.x;
        cursorY_ = event.y;
    }
    return event;
}

void HeadlessBackend::pushInput(InputEvent event, std::uint32_t atTime) { script_.emplace(atTime, std::move(event)); }

void HeadlessBackend::warpCursor(int x, int y) {
    cursorX_ = std::clamp(x, 0, width_ - 1);
    cursorY_ = std::clamp(y, 0, height_ - 1);
}

// The monitor gets what the SDL backend would send it: the changed parts alone.
void HeadlessBackend::present(std::span<const TopLevelView> bottomToTop) {
    // compose takes the surfaces' dirty parts, so each part returned must be painted now; it will
    // not be reported again.
    const std::vector<PixelRect> parts = compositor_.compose(bottomToTop);
    const ScreenTarget target{PictureOf(monitor_), 0, 0, scale_};
    for (const PixelRect& part : parts) compositor_.paint(part, target);
    lastViews_.assign(bottomToTop.begin(), bottomToTop.end());
    if (!parts.empty()) ++presents_;
}

// Takes monitor pixels: at scale 2, layer pixel (3, 1) fills x 6 to 7 and y 2 to 3.
std::uint32_t HeadlessBackend::screenPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= monitor_.width() || y >= monitor_.height()) return 0xFFFFFFFFu;
    return monitor_.row(y)[x];
}

bool HeadlessBackend::writePng(const std::string& path) const { return WritePng(monitor_, path); }

bool HeadlessBackend::playSound(const PcmSound& sound) {
    if (!audioAvailable_) return false;
    SoundEntry entry;
    entry.time = clock_;
    entry.channels = sound.channels;
    entry.bitsPerSample = sound.bitsPerSample;
    entry.sampleRate = sound.sampleRate;
    entry.size = sound.samples.size();
    // The samples are lent for this call only, so the log keeps their size and hash instead of a
    // pointer.
    entry.hash = Fnv1a(sound.samples);
    sounds_.push_back(entry);
    return true;
}

void HeadlessBackend::stopSound() {
    SoundEntry entry;
    entry.time = clock_;
    entry.stopped = true;
    sounds_.push_back(std::move(entry));
}

}  // namespace plat
