// A whole-frame BitBlt compares only what the source changed since the
// destination last got a copy from it. Thousands of seeded ticks of drawing,
// with other writes into the destination now and then, must give every frame
// exactly as a naive copy does, and mark every pixel that changed.
#include <random>
#include <vector>

#include "gdi_fixture.h"

namespace {

using CopyTrackingTest = GdiTest;

constexpr int kW = 67, kH = 43;

// Draws something small with the context's own calls, somewhere.
void Scribble(std::mt19937& rng, HDC dc) {
    auto coord = [&](int n) { return int(rng() % unsigned(n + 8)) - 4; };  // sometimes off the edge
    const COLORREF colour = PALETTEINDEX(WORD(rng() % 20));
    switch (rng() % 4) {
        case 0: SetPixel(dc, coord(kW), coord(kH), colour); break;
        case 1: {
            HPEN pen = CreatePen(PS_SOLID, 1, colour);
            HPEN old = SelectObject(dc, pen);
            MoveTo(dc, coord(kW), coord(kH));
            LineTo(dc, coord(kW), coord(kH));
            SelectObject(dc, old);
            DeleteObject(pen);
            break;
        }
        case 2: {
            HBRUSH brush = CreateSolidBrush(colour);
            const int x = coord(kW), y = coord(kH);
            const RECT r{short(x), short(y), short(x + int(rng() % 9)), short(y + int(rng() % 9))};
            FillRect(dc, &r, brush);
            DeleteObject(brush);
            break;
        }
        default:  // many pixels at once, at opposite corners
            SetPixel(dc, 0, 0, colour);
            SetPixel(dc, kW - 1, kH - 1, colour);
    }
}

TEST_F(CopyTrackingTest, EveryFrameEqualsANaiveCopyAndMarksWhatChanged) {
    Canvas back(kW, kH), screen(kW, kH), other(kW, kH), spare(kW, kH);
    std::mt19937 rng(20240615);
    int incremental = 0;
    for (int tick = 0; tick < 4000; ++tick) {
        SCOPED_TRACE(tick);
        for (int n = int(rng() % 6); n-- > 0;) Scribble(rng, back.dc());
        switch (rng() % 16) {  // now and then something else writes the screen
            case 0: Scribble(rng, screen.dc()); break;
            case 1:
                Scribble(rng, other.dc());
                BitBlt(screen.dc(), int(rng() % 9), int(rng() % 9), 20, 20, other.dc(), 0, 0, SRCCOPY);
                break;
            case 2:
                BitBlt(screen.dc(), 3, 2, kW - 6, kH - 4, back.dc(), 1, 1, SRCCOPY);  // same pair, other geometry
                break;
            case 3: StretchBlt(screen.dc(), 0, 0, kW, kH, other.dc(), 0, 0, kW / 2, kH / 2, SRCCOPY); break;
            case 4: BitBlt(screen.dc(), 0, 0, kW, kH, other.dc(), 0, 0, SRCPAINT); break;
            case 5:
                BitBlt(spare.dc(), 0, 0, kW, kH, back.dc(), 0, 0, SRCCOPY);  // a second destination of the source
                ASSERT_EQ(Pixels(spare.surface()), Pixels(back.surface()));
                break;
            case 6:
                BitBlt(back.dc(), 0, 0, kW, kH, screen.dc(), 0, 0, SRCCOPY);  // the screen copied back
                break;
            case 7:
            case 8: {  // a part of the frame's copy, at its offset: the next whole one grows from it
                const int x = int(rng() % kW), y = int(rng() % kH);
                BitBlt(screen.dc(), x, y, int(rng() % unsigned(kW - x)) + 1, int(rng() % unsigned(kH - y)) + 1,
                       back.dc(), x, y, SRCCOPY);
                if (rng() % 2) Scribble(rng, back.dc());
                break;
            }
            default: break;
        }
        const std::vector<std::uint32_t> before = Pixels(screen.surface());
        screen.surface().takeDamage();
        ASSERT_TRUE(BitBlt(screen.dc(), 0, 0, kW, kH, back.dc(), 0, 0, SRCCOPY));
        const std::vector<std::uint32_t> after = Pixels(screen.surface());
        ASSERT_EQ(after, Pixels(back.surface())) << "the frame differs from a naive copy";
        const plat::TileMask tiles = screen.surface().tiles();
        const plat::Damage marked = screen.surface().takeDamage();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (before[std::size_t(y * kW + x)] != after[std::size_t(y * kW + x)]) {
                    ASSERT_TRUE(Marked(marked, x, y)) << "changed but not marked: " << x << ", " << y;
                    ASSERT_TRUE(tiles.marked(x / plat::TileMask::kTile, y / plat::TileMask::kTile))
                        << "changed in a tile not marked: " << x << ", " << y;
                }
        incremental += marked.bounds().width() < kW || marked.bounds().height() < kH;
    }
    EXPECT_GT(incremental, 2000) << "most frames should present less than the whole screen";
}

// Surfaces come and go: a new one at the address of the last, or a copy of
// one, is never taken for the surface the destination last got a copy from.
TEST_F(CopyTrackingTest, ANewSourceIsComparedWhole) {
    Canvas screen(kW, kH);
    for (int round = 0; round < 3; ++round) {
        Canvas back(kW, kH);
        SetPixel(back.dc(), round * 5, round * 3, 0x00FFFFFF);
        ASSERT_TRUE(BitBlt(screen.dc(), 0, 0, kW, kH, back.dc(), 0, 0, SRCCOPY));
        EXPECT_EQ(Pixels(screen.surface()), Pixels(back.surface())) << round;
    }
    plat::Surface original(4, 4);
    original.watchFor(screen.surface().id());
    const plat::Surface copy = original;
    EXPECT_NE(copy.id(), original.id());
    EXPECT_EQ(copy.changedFor(screen.surface().id()), nullptr) << "a copy knows nothing of the original's copies";
}

}  // namespace
