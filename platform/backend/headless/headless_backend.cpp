#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <stdexcept>

#include "platform/backend/headless/png_writer.h"

namespace plat {

namespace {

std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

HeadlessBackend::HeadlessBackend(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), screen_(width_, height_) {
    std::fill(screen_.data(), screen_.data() + std::size_t(width_) * std::size_t(height_), kDesktopColour);
}

std::optional<InputEvent> HeadlessBackend::waitEvent(std::optional<std::uint32_t> deadline) {
    for (;;) {
        if (!script_.empty()) {
            auto next = script_.begin();
            if (next->first <= clock_) return take(next);
            if (!deadline || next->first <= *deadline) {
                clock_ = next->first;
                return take(next);
            }
        }
        if (deadline) {
            clock_ = std::max(clock_, *deadline);
            return std::nullopt;
        }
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

bool HeadlessBackend::sameViews(std::span<const TopLevelView> views) const {
    if (views.size() != lastViews_.size()) return false;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const TopLevelView& a = views[i];
        const TopLevelView& b = lastViews_[i];
        if (a.window != b.window || a.surface != b.surface || a.screen.left != b.screen.left ||
            a.screen.top != b.screen.top || a.screen.right != b.screen.right || a.screen.bottom != b.screen.bottom ||
            a.topmostFullScreen != b.topmostFullScreen || a.titleUtf8 != b.titleUtf8 || a.owner != b.owner)
            return false;
        if (a.surface && !a.surface->dirty().empty()) return false;
    }
    return true;
}

void HeadlessBackend::present(std::span<const TopLevelView> bottomToTop) {
    if (sameViews(bottomToTop)) return;
    compose(bottomToTop);
    lastViews_.assign(bottomToTop.begin(), bottomToTop.end());
    ++presents_;
}

void HeadlessBackend::compose(std::span<const TopLevelView> bottomToTop) {
    std::fill(screen_.data(), screen_.data() + std::size_t(width_) * std::size_t(height_), kDesktopColour);
    for (const TopLevelView& view : bottomToTop) {
        if (!view.surface) continue;
        const Surface& s = *view.surface;
        PixelRect placed{view.screen.left, view.screen.top, view.screen.left + s.width(), view.screen.top + s.height()};
        PixelRect shown = placed.intersect(screen_.bounds());
        for (int y = shown.top; y < shown.bottom; ++y) {
            const std::uint32_t* from = s.row(y - placed.top) + (shown.left - placed.left);
            std::copy(from, from + shown.width(), screen_.row(y) + shown.left);
        }
    }
    screen_.markAllDirty();
}

std::uint32_t HeadlessBackend::screenPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
    return screen_.row(y)[x];
}

bool HeadlessBackend::writePng(const std::string& path) const { return WritePng(screen_, path); }

bool HeadlessBackend::playSound(std::span<const std::uint8_t> wave) {
    if (!audioAvailable_) return false;
    SoundEntry entry;
    entry.time = clock_;
    entry.size = wave.size();
    entry.hash = Fnv1a(wave);
    entry.head.assign(wave.begin(), wave.begin() + std::min<std::size_t>(wave.size(), 16));
    sounds_.push_back(std::move(entry));
    return true;
}

void HeadlessBackend::stopSound() {
    SoundEntry entry;
    entry.time = clock_;
    entry.stopped = true;
    sounds_.push_back(std::move(entry));
}

}  // namespace plat
