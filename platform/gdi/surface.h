// A rectangle of 32-bit pixels (0x00RRGGBB) that drawing goes to: a bitmap's
// pixels or a top-level window's picture. It remembers the parts that changed
// since the backend last presented it, and, for the surfaces it is copied to,
// what changed since each last received a copy (so that copying a whole frame
// costs what changed). Whoever writes pixels marks them with markDirty.
// After a fill of the whole of it, it knows it is of that one colour except
// where it was marked since, so that clearing a frame costs what was drawn.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/damage.h"
#include "platform/gdi/pixel_rect.h"
#include "platform/gdi/tile_mask.h"

namespace plat {

class Surface {
public:
    Surface();
    Surface(int width, int height);
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    ~Surface() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* row(int y) { return pixels() + std::size_t(y) * std::size_t(width_); }
    const std::uint32_t* row(int y) const { return pixels() + std::size_t(y) * std::size_t(width_); }
    // Writing through this pointer is out of sight: the surface forgets where
    // it is of one colour.
    std::uint32_t* data();
    const std::uint32_t* data() const { return pixels(); }
    // The caller writes every pixel before anything reads one, so a surface
    // not yet cleared since it was made need not be.
    void willOverwriteAll() { uncleared_ = false; }
    PixelRect bounds() const { return {0, 0, width_, height_}; }

    // Changed since the last take; clipped to the bounds.
    void markDirty(const PixelRect& r);
    // A thin trace: the writer marks the tile of each pixel it wrote, then
    // the box around them, which then goes to the damage alone.
    void markTileOf(int x, int y) { tiles_.markPixel(x, y); }
    void markDirtyAround(const PixelRect& box);
    // The tiles written since the last take, finer than the damage.
    const TileMask& tiles() const { return tiles_; }
    void markAllDirty() { markDirty(bounds()); }
    const Damage& damage() const { return damage_; }
    PixelRect dirty() const { return damage_.bounds(); }
    PixelRect takeDirty();  // the bounds of what changed
    Damage takeDamage();

    void resize(int width, int height);  // content becomes black

    // Sets the pixels of `area` (clipped to the bounds) and marks those that
    // may have changed: with the colour the whole surface was last filled
    // with, only the parts marked since.
    void fill(const PixelRect& area, std::uint32_t pixel);

    // Copy bookkeeping. Every surface has an id of its own (a copy gets a new
    // one, a move takes it along) and counts the writes made to it.
    std::uint64_t id() const { return id_; }
    std::uint64_t writes() const { return writes_; }
    // From now on, remember what changes here for the surface `destination`
    // (bookkeeping only: the pixels are not touched, hence const).
    void watchFor(std::uint64_t destination) const;
    // What changed since watchFor(destination), or null when not remembered.
    const Damage* changedFor(std::uint64_t destination) const;

    // The last plain copy this surface received whole from another: `area`
    // here showed the source from (sourceLeft, sourceTop), after `writes`.
    struct Received {
        std::uint64_t source = 0;
        PixelRect area;
        int sourceLeft = 0, sourceTop = 0;
        std::uint64_t writes = 0;
    };
    const std::optional<Received>& received() const { return received_; }
    void setReceived(const Received& r) { received_ = r; }

private:
    struct FreePixels {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    struct Watch {
        std::uint64_t destination;
        Damage changed;
    };
    static constexpr std::size_t kMaxWatches = 4;

    // Every pixel outside `writtenSince` is `pixel`.
    struct Solid {
        std::uint32_t pixel;
        Damage writtenSince;
    };

    void forgetCopies();
    void markBox(const PixelRect& r, bool tiles);
    void markChanged(const PixelRect& part, bool tiles = true);  // part lies within the bounds
    void fillRows(const PixelRect& part, std::uint32_t pixel);
    std::uint32_t* pixels() const {
        if (uncleared_) clear();
        return pixels_.get();
    }
    void clear() const;

    int width_ = 0, height_ = 0;
    // A new surface is black, but its pixels are cleared only when first
    // reached: a picture made to be overwritten whole is written once.
    std::unique_ptr<std::uint32_t[], FreePixels> pixels_;
    mutable bool uncleared_ = false;
    Damage damage_;
    TileMask tiles_;
    std::uint64_t id_;
    std::uint64_t writes_ = 0;
    mutable std::vector<Watch> watches_;
    std::optional<Received> received_;
    std::optional<Solid> solid_;
};

}  // namespace plat
