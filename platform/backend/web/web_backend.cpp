/*
 * Drives a canvas in the browser page through the sorane_web_* calls. Input that the page's
 * listeners queued is pulled out one event at a time by waitEvent, which yields to the browser
 * while the queue is empty. Drawing goes the other way: present composes the windows into screen_,
 * turns the changed rectangles into RGBA bytes and puts those on the canvas. Both directions
 * depend on width_ and height_, which fitToWindow sets at the start and again whenever a resize
 * event is taken.
 */
#include "platform/backend/web/web_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/pixel_scaler.h"
#include "platform/backend/web/web_page.h"

namespace plat {

namespace {

// The page's script numbers the kinds as InputEvent does.
static_assert(int(InputEvent::Kind::KeyDown) == 0 && int(InputEvent::Kind::Text) == 2 &&
              int(InputEvent::Kind::MouseMove) == 3 && int(InputEvent::Kind::ButtonUp) == 5 &&
              int(InputEvent::Kind::FocusLost) == 6 && int(InputEvent::Kind::FocusGained) == 7 &&
              int(InputEvent::Kind::ScreenResized) == 11);

// Bytes for one event's UTF-8 text, the terminating zero included, so at most 255 bytes of text
// arrive.
constexpr int kTextSize = 256;

}  // namespace

std::unique_ptr<Backend> OpenWebBackend(const ScaleForScreen& scaleFor, std::string& error) {
    if (!sorane_web_open()) {
        error = "the page has no canvas (an element with the id \"screen\")";
        return nullptr;
    }
    // Only after a successful open: the constructor already sizes the canvas, which needs the page
    // state that the open call creates.
    return std::make_unique<WebBackend>(scaleFor);
}

WebBackend::WebBackend(ScaleForScreen scaleFor) : scaleFor_(std::move(scaleFor)), start_(sorane_web_now()) {
    fitToWindow();
}

WebBackend::~WebBackend() { sorane_web_close(); }

void WebBackend::fitToWindow() {
    const int deviceWidth = sorane_web_device_width(), deviceHeight = sorane_web_device_height();
    const int scale = std::max(1, scaleFor_(deviceWidth, deviceHeight));
    // The division drops what doesn't fill a whole pixel: 1367 device pixels at scale 2 give a
    // width of 683. At least 1 remains, so the cursor's clamps below keep a valid range.
    width_ = std::max(1, deviceWidth / scale);
    height_ = std::max(1, deviceHeight / scale);
    sorane_web_size_canvas(width_, height_, scale);
    compositor_ = ScreenCompositor(width_, height_, 0);
    screen_ = Surface(width_, height_);
    cursorX_ = std::clamp(cursorX_, 0, width_ - 1);
    cursorY_ = std::clamp(cursorY_, 0, height_ - 1);
}

std::uint32_t WebBackend::now() { return std::uint32_t(std::llround(sorane_web_now() - start_)); }

std::optional<InputEvent> WebBackend::takeEvent() {
    int fields[9] = {};
    char text[kTextSize] = {};
    if (!sorane_web_take_event(fields, text, kTextSize)) return std::nullopt;
    InputEvent event;
    event.kind = InputEvent::Kind(fields[0]);
    event.key = fields[1];
    event.repeat = fields[2] != 0;
    event.shift = fields[3] != 0;
    event.ctrl = fields[4] != 0;
    event.alt = fields[5] != 0;
    // A captured pointer can report places outside the canvas during a drag; they are pulled to
    // the nearest edge.
    event.x = std::clamp(fields[6], 0, width_ - 1);
    event.y = std::clamp(fields[7], 0, height_ - 1);
    event.button = fields[8];
    event.text = text;
    switch (event.kind) {
        case InputEvent::Kind::MouseMove:
        case InputEvent::Kind::ButtonDown:
        case InputEvent::Kind::ButtonUp:
            cursorX_ = event.x;
            cursorY_ = event.y;
            break;
        // Done before the event is returned, so whoever handles it already reads the new screen
        // size.
        case InputEvent::Kind::ScreenResized: fitToWindow(); break;
        default: break;
    }
    return event;
}

std::optional<InputEvent> WebBackend::waitEvent(std::optional<std::uint32_t> deadline) {
    for (;;) {
        if (auto event = takeEvent()) return event;
        const std::uint32_t time = now();
        // The signed difference keeps working when the 32-bit millisecond clock wraps: with a
        // deadline of 5 and a time of 0xFFFFFFFB it is 10, still ahead. An event already queued is
        // returned even when the deadline has passed.
        if (deadline && std::int32_t(*deadline - time) <= 0) return std::nullopt;
        sorane_web_wait(deadline ? double(*deadline - time) : -1.0);
    }
}

void WebBackend::warpCursor(int x, int y) {
    cursorX_ = std::clamp(x, 0, width_ - 1);
    cursorY_ = std::clamp(y, 0, height_ - 1);
}

void WebBackend::showCursor(bool visible) { sorane_web_show_cursor(visible); }

// Only the changed parts go to the canvas.
void WebBackend::present(std::span<const TopLevelView> bottomToTop) {
    const std::vector<PixelRect> parts = compositor_.compose(bottomToTop);
    const ScreenTarget target{PictureOf(screen_), 0, 0, 1};
    for (const PixelRect& part : parts) {
        const PixelRect real = compositor_.paint(part, target);
        if (real.width() <= 0 || real.height() <= 0) continue;
        rgba_.resize(std::size_t(real.width()) * std::size_t(real.height()) * 4);
        std::uint8_t* out = rgba_.data();
        for (int y = real.top; y < real.bottom; ++y) {
            const std::uint32_t* row = screen_.row(y);
            for (int x = real.left; x < real.right; ++x) {
                // 0x00123456 becomes the bytes 12 34 56 FF, always opaque.
                const std::uint32_t pixel = row[x];
                *out++ = std::uint8_t(pixel >> 16);
                *out++ = std::uint8_t(pixel >> 8);
                *out++ = std::uint8_t(pixel);
                *out++ = 0xFF;
            }
        }
        sorane_web_put(rgba_.data(), real.left, real.top, real.width(), real.height());
    }
}

void WebBackend::setTextInput(bool on) { sorane_web_text_input(on); }

bool WebBackend::playSound(const PcmSound& sound) {
    // Other formats are refused here. False also comes back while the page's audio isn't running,
    // whereas a sound without one whole frame counts as played.
    if ((sound.bitsPerSample != 8 && sound.bitsPerSample != 16) || (sound.channels != 1 && sound.channels != 2))
        return false;
    return sorane_web_play(sound.samples.data(), int(sound.samples.size()), sound.channels, sound.bitsPerSample,
                           sound.sampleRate) != 0;
}

void WebBackend::stopSound() { sorane_web_stop_sound(); }

}  // namespace plat
