// What the graphics tests share: a fixture that proves each test leaves no
// object behind, and a memory context with a bitmap of its own to draw on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/objects.h"

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { before_ = plat::LiveObjects(); }
    void TearDown() override {
        EXPECT_EQ(plat::LiveObjects(), before_)
            << "now " << plat::LiveObjects().describe() << ", before " << before_.describe();
    }

private:
    plat::ObjectCounts before_;
};

// A memory context holding a black bitmap of the given size.
class Canvas {
public:
    Canvas(int width, int height)
        : dc_(CreateCompatibleDC({})),
          bitmap_(CreateCompatibleBitmap(dc_, width, height)),
          old_(SelectObject(dc_, bitmap_)) {}
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    plat::Surface& surface() const { return *plat::gdi::TargetOf(dc_)->surface; }
    std::uint32_t at(int x, int y) const { return surface().row(y)[x]; }

    // One text row per line: '.' for black, '#' for any other colour.
    std::string art() const {
        std::string out;
        const plat::Surface& s = surface();
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) out += s.row(y)[x] ? '#' : '.';
            out += '\n';
        }
        return out;
    }

    void fill(std::uint32_t pixel) const {
        plat::Surface& s = surface();
        std::fill(s.data(), s.data() + std::size_t(s.width()) * s.height(), pixel);
        s.markAllDirty();
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HBITMAP old_;
};

// Art rows joined by newlines, written as one string per row in the tests.
inline std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) (out += r) += '\n';
    return out;
}

// Every pixel of a surface, row after row.
inline std::vector<std::uint32_t> Pixels(const plat::Surface& s) {
    return {s.data(), s.data() + std::size_t(s.width()) * std::size_t(s.height())};
}

inline bool Marked(const plat::Damage& d, int x, int y) {
    for (const plat::PixelRect& r : d.rects())
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}
