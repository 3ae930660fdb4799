// A fill of the whole surface with the colour it was last wholly filled with
// rewrites only what was written since. Thousands of seeded steps of fills,
// drawing, copies and writes from outside must leave the surface exactly as
// plain fills leave a reference, mark every pixel that changed, and keep the
// whole-frame copy of it to a screen exact.
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "gdi_fixture.h"

namespace {

using FillTrackingTest = GdiTest;

constexpr int kW = 61, kH = 37;

struct Colour {
    COLORREF colour;
    std::uint32_t pixel;
};
// Mostly black, as the scenes clear their frames.
constexpr Colour kColours[] = {{RGB(0, 0, 0), 0},
                               {RGB(0, 0, 0), 0},
                               {RGB(0, 0, 0), 0},
                               {RGB(255, 255, 255), 0xFFFFFF},
                               {RGB(0x12, 0x34, 0x56), 0x123456}};

// The reference: each pixel set by hand, behind the surface's back.
void PlainFill(plat::Surface& s, const RECT& r, std::uint32_t pixel) {
    const plat::PixelRect area = plat::PixelRect{r.left, r.top, r.right, r.bottom}.intersect(s.bounds());
    std::uint32_t* pixels = s.data();
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) pixels[y * s.width() + x] = pixel;
    s.markDirty(area);
}

// Lines of kW pixels, 32 bits each, counted from the bottom.
int SetLines(HDC dc, HBITMAP bitmap, UINT start, const std::vector<std::uint32_t>& bits) {
    const BITMAPINFOHEADER header{40, kW, kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return SetDIBits(dc, bitmap, start, UINT(bits.size() / kW), bits.data(),
                     reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
}

TEST_F(FillTrackingTest, EveryStepEqualsPlainFillsAndMarksWhatChanged) {
    Canvas tracked(kW, kH), plain(kW, kH), other(kW, kH), screen(kW, kH);
    std::mt19937 rng(20240616);
    {
        std::uint32_t* pixels = other.surface().data();
        for (int i = 0; i < kW * kH; ++i) pixels[i] = rng() & 0xFFFFFF;
        other.surface().markAllDirty();
    }
    auto coord = [&](int n) { return int(rng() % unsigned(n + 10)) - 5; };  // sometimes off the edge
    int wholeFills = 0, cheapFills = 0;
    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE(step);
        tracked.surface().takeDamage();
        const std::vector<std::uint32_t> before = Pixels(tracked.surface());
        const unsigned op = rng() % 12;
        bool whole = false;
        if (op < 4) {  // fills, half of them of the whole surface
            const Colour c = kColours[rng() % std::size(kColours)];
            whole = op < 2;
            const int grow = whole ? int(rng() % 4) : 0;
            RECT r{};
            if (whole) {
                r = RECT{short(-grow), short(-grow), short(kW + grow), short(kH + grow)};
            } else {
                const int x = coord(kW), y = coord(kH);
                r = RECT{short(x), short(y), short(x + int(rng() % 24)), short(y + int(rng() % 16))};
            }
            HBRUSH brush = CreateSolidBrush(c.colour);
            FillRect(tracked.dc(), &r, brush);
            DeleteObject(brush);
            PlainFill(plain.surface(), r, c.pixel);
        } else if (op == 11) {  // pixels set behind the surfaces' backs, marked or not
            const int x = int(rng() % kW), y = int(rng() % kH);
            const std::uint32_t pixel = rng() & 0xFFFFFF;
            const bool mark = rng() % 2;
            for (Canvas* c : {&tracked, &plain}) {
                plat::Surface& s = c->surface();
                if (mark) {
                    s.row(y)[x] = pixel;
                    s.markDirty({x, y, x + 1, y + 1});
                } else {
                    s.data()[y * kW + x] = pixel;
                }
            }
            if (!mark) SetPixel(screen.dc(), 0, 0, 0);  // an unmarked write is no copy's to follow
        } else {
            const COLORREF colour = RGB(rng() % 256, rng() % 256, rng() % 256);
            const int x0 = coord(kW), y0 = coord(kH), x1 = coord(kW), y1 = coord(kH);
            const int w = int(rng() % (kW + 1)), h = int(rng() % (kH + 1));
            const UINT start = rng() % kH;
            std::vector<std::uint32_t> bits(std::size_t(kW) * (1 + rng() % 4));
            for (std::uint32_t& b : bits) b = rng() & 0xFFFFFF;
            if (rng() % 3 == 0) SetPixel(other.dc(), coord(kW), coord(kH), colour);
            for (Canvas* c : {&tracked, &plain}) {
                HDC dc = c->dc();
                switch (op) {
                    case 4: SetPixel(dc, x0, y0, colour); break;
                    case 5: {
                        HPEN pen = CreatePen(PS_SOLID, 1, colour);
                        HPEN old = SelectObject(dc, pen);
                        MoveTo(dc, x0, y0);
                        LineTo(dc, x1, y1);
                        SelectObject(dc, old);
                        DeleteObject(pen);
                        break;
                    }
                    case 6: BitBlt(dc, x0, y0, w, h, other.dc(), x1, y1, SRCCOPY); break;
                    case 7: BitBlt(dc, x0, y0, w, h, other.dc(), x1, y1, SRCPAINT); break;
                    case 8: StretchBlt(dc, x0, y0, w, h, other.dc(), x1, y1, w / 2 + 1, h / 3 + 1, SRCCOPY); break;
                    case 9: BitBlt(dc, x0 % 4, y0 % 4, kW, kH, dc, 0, 0, SRCCOPY); break;  // a scroll
                    default: SetLines(dc, c->bitmap(), start, bits); break;
                }
            }
        }
        const std::vector<std::uint32_t> after = Pixels(tracked.surface());
        ASSERT_EQ(after, Pixels(plain.surface())) << "op " << op;
        const plat::TileMask tiles = tracked.surface().tiles();
        const plat::Damage marked = tracked.surface().takeDamage();
        if (op != 11) {
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    if (before[std::size_t(y * kW + x)] != after[std::size_t(y * kW + x)]) {
                        ASSERT_TRUE(Marked(marked, x, y)) << "changed but not marked: " << x << ", " << y;
                        ASSERT_TRUE(tiles.marked(x / plat::TileMask::kTile, y / plat::TileMask::kTile))
                            << "changed in a tile not marked: " << x << ", " << y;
                    }
        }
        if (whole) {
            ++wholeFills;
            cheapFills += marked.bounds() != tracked.surface().bounds();
        }
        if (rng() % 3 == 0) {
            ASSERT_TRUE(BitBlt(screen.dc(), 0, 0, kW, kH, tracked.dc(), 0, 0, SRCCOPY));
            ASSERT_EQ(Pixels(screen.surface()), after) << "the frame's copy";
        }
    }
    EXPECT_GT(cheapFills, wholeFills / 5) << "a fill of a cleared frame should touch less than the whole";
}

// After a whole fill, clearing again touches only what was drawn since, and
// a write it cannot see makes it clear everything.
TEST_F(FillTrackingTest, AClearedFrameIsClearedWhereItWasDrawn) {
    Canvas canvas(kW, kH);
    const RECT all{0, 0, kW, kH};
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    canvas.surface().takeDamage();
    FillRect(canvas.dc(), &all, black);
    EXPECT_TRUE(canvas.surface().takeDamage().empty()) << "a new bitmap is black already";

    SetPixel(canvas.dc(), 5, 7, RGB(255, 0, 0));
    canvas.surface().takeDamage();
    FillRect(canvas.dc(), &all, black);
    EXPECT_EQ(canvas.surface().takeDamage().bounds(), (plat::PixelRect{5, 7, 6, 8}));
    EXPECT_EQ(canvas.at(5, 7), 0u);

    canvas.surface().data()[3] = 0xFFFFFF;
    FillRect(canvas.dc(), &all, black);
    EXPECT_EQ(canvas.surface().takeDamage().bounds(), canvas.surface().bounds());
    EXPECT_EQ(canvas.at(3, 0), 0u);
}

// New pixels are black however they are reached: memory that held another
// picture just before must not show through a new surface, its copy or a move.
TEST_F(FillTrackingTest, NewSurfacesReadBlackEveryWay) {
    constexpr int w = 64, h = 48;
    const std::vector<std::uint32_t> black(std::size_t(w) * h, 0);
    for (int round = 0; round < 3; ++round) {
        {
            plat::Surface used(w, h);
            std::fill_n(used.data(), std::size_t(w) * h, 0xABCDEFu);
        }
        plat::Surface fresh(w, h);
        const plat::Surface copy(fresh);
        plat::Surface moved(std::move(fresh));
        EXPECT_EQ(Pixels(copy), black);
        EXPECT_EQ(Pixels(moved), black);
        EXPECT_EQ(Pixels(fresh), std::vector<std::uint32_t>{});
        moved.resize(w, h);
        EXPECT_EQ(moved.row(h - 1)[w - 1], 0u);
        moved.fill({1, 1, 3, 3}, 0x00FF00);
        EXPECT_EQ(moved.row(0)[0], 0u);
        EXPECT_EQ(moved.row(2)[2], 0x00FF00u);
    }
    plat::Surface whole(w, h);
    whole.fill(whole.bounds(), 0x123456);
    EXPECT_EQ(Pixels(whole), std::vector<std::uint32_t>(std::size_t(w) * h, 0x123456));
}

}  // namespace
