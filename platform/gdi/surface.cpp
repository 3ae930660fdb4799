/*
 * Keeps a block of 32-bit pixels together with records of where it changed, so that presenting,
 * copying and refilling can be limited to those parts. A marked rectangle is clipped to the
 * bounds, then added to the damage, to the watch of each remembered destination and, after a whole
 * fill, to the list of parts written since. Code that writes through row() must mark what it
 * wrote, or these records go stale. New pixels stay uninitialised until something first reaches
 * them.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

namespace plat {
namespace {

// Ids start at 1, so the default source of 0 in Received matches no surface.
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The memory is uninitialised and must be released with free, as FreePixels does; a zero width or
// height gives null.
std::uint32_t* Allocate(int width, int height) {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (count == 0) return nullptr;
    auto* p = static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

PixelRect PixelRect::intersect(const PixelRect& o) const {
    PixelRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.empty() ? PixelRect{} : r;
}

// An empty side is skipped, since its coordinates, often all 0, would stretch the result to the
// origin.
PixelRect PixelRect::unite(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

Surface::Surface() : id_(NextId()) {}

Surface::Surface(int width, int height) : id_(NextId()) { resize(width, height); }

Surface::Surface(const Surface& other)
    : width_(other.width_),
      height_(other.height_),
      pixels_(Allocate(other.width_, other.height_)),
      uncleared_(other.uncleared_),
      damage_(other.damage_),
      tiles_(other.tiles_),
      id_(NextId()),
      solid_(other.solid_) {
    // Uncleared pixels hold nothing worth copying: the flag is copied instead, and each surface
    // clears its own when reached.
    if (pixels_ && !uncleared_)
        std::memcpy(pixels_.get(), other.pixels_.get(), std::size_t(width_) * std::size_t(height_) * 4);
}

// The copy is complete before the move, so a failed allocation leaves this surface as it was.
Surface& Surface::operator=(const Surface& other) {
    if (this != &other) *this = Surface(other);
    return *this;
}

Surface::Surface(Surface&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      pixels_(std::move(other.pixels_)),
      uncleared_(std::exchange(other.uncleared_, false)),
      damage_(std::move(other.damage_)),
      tiles_(std::move(other.tiles_)),
      id_(other.id_),
      writes_(other.writes_),
      watches_(std::move(other.watches_)),
      received_(other.received_),
      solid_(std::move(other.solid_)) {
    other.width_ = other.height_ = 0;
    other.damage_.clear();
    other.tiles_ = TileMask();
    // The id went with the pixels, so the emptied surface needs another to keep ids unique.
    other.id_ = NextId();
    other.watches_.clear();
    other.received_.reset();
    other.solid_.reset();
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = std::move(other.pixels_);
    uncleared_ = std::exchange(other.uncleared_, false);
    damage_ = std::move(other.damage_);
    tiles_ = std::move(other.tiles_);
    id_ = other.id_;
    writes_ = other.writes_;
    watches_ = std::move(other.watches_);
    received_ = other.received_;
    solid_ = std::move(other.solid_);
    other.width_ = other.height_ = 0;
    other.damage_.clear();
    other.tiles_ = TileMask();
    other.id_ = NextId();
    other.watches_.clear();
    other.received_.reset();
    other.solid_.reset();
    return *this;
}

void Surface::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.reset(Allocate(width_, height_));
    uncleared_ = pixels_ != nullptr;
    damage_.clear();
    damage_.add(bounds());
    tiles_.resize(width_, height_);
    tiles_.mark(bounds());
    // Watches and the received copy describe the old size and content.
    forgetCopies();
    solid_ = Solid{0, {}};
}

std::uint32_t* Surface::data() {
    solid_.reset();
    return pixels();
}

void Surface::clear() const {
    std::memset(pixels_.get(), 0, std::size_t(width_) * std::size_t(height_) * sizeof(std::uint32_t));
    uncleared_ = false;
}

void Surface::forgetCopies() {
    ++writes_;
    watches_.clear();
    received_.reset();
}

void Surface::markDirty(const PixelRect& r) { markBox(r, true); }

void Surface::markDirtyAround(const PixelRect& box) { markBox(box, false); }

void Surface::markBox(const PixelRect& r, bool tiles) {
    const PixelRect part = r.intersect(bounds());
    if (part.empty()) return;
    markChanged(part, tiles);
    if (solid_) solid_->writtenSince.add(part);
}

// Leaves solid_ alone, because fill calls this while walking the writtenSince list.
void Surface::markChanged(const PixelRect& part, bool tiles) {
    ++writes_;
    damage_.add(part);
    if (tiles) tiles_.mark(part);
    for (Watch& w : watches_) w.changed.add(part);
}

void Surface::fillRows(const PixelRect& part, std::uint32_t pixel) {
    for (int y = part.top; y < part.bottom; ++y) std::fill_n(row(y) + part.left, part.width(), pixel);
}

void Surface::fill(const PixelRect& r, std::uint32_t pixel) {
    const PixelRect area = r.intersect(bounds());
    if (area.empty()) return;
    const bool whole = area == bounds();
    // If one 10 x 10 part was written since a 640 x 480 surface was filled, the same fill again
    // writes 100 pixels, not 307200.
    if (solid_ && solid_->pixel == pixel) {
        // Parts within what was written since stay within it: the list is unchanged.
        for (const PixelRect& written : solid_->writtenSince.rects()) {
            const PixelRect part = written.intersect(area);
            if (part.empty()) continue;
            fillRows(part, pixel);
            markChanged(part);
        }
        if (whole) solid_->writtenSince.clear();
        return;
    }
    // Must precede fillRows, whose first row() would otherwise clear pixels about to be
    // overwritten.
    if (whole) willOverwriteAll();
    fillRows(area, pixel);
    markDirty(area);
    // Set after markDirty, which would otherwise list the whole area as written since.
    if (whole) solid_ = Solid{pixel, {}};
}

PixelRect Surface::takeDirty() { return takeDamage().bounds(); }

// Watches and the solid record are kept: they are measured from a copy or a fill, not from a take.
Damage Surface::takeDamage() {
    Damage taken = std::move(damage_);
    damage_.clear();
    tiles_.clear();
    return taken;
}

void Surface::watchFor(std::uint64_t destination) const {
    // Renewing a watch starts it with no changes and moves it to the back, so the front is the
    // least recently renewed.
    std::erase_if(watches_, [&](const Watch& w) { return w.destination == destination; });
    if (watches_.size() == kMaxWatches)
        watches_.erase(watches_.begin());  // the oldest copy falls back to a full compare
    watches_.push_back({destination, {}});
}

// An empty Damage means nothing changed, while null means unknown; the pointer holds only until
// the watches are next altered.
const Damage* Surface::changedFor(std::uint64_t destination) const {
    for (const Watch& w : watches_)
        if (w.destination == destination) return &w.changed;
    return nullptr;
}

}  // namespace plat
