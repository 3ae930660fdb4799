/*
 * Checks which parts of the screen are redrawn when windows are drawn on, moved, removed or
 * reordered, and what the screen shows afterwards. The fixture keeps a picture of the screen and
 * paints into it just the parts compose returns, so a part left out shows up as a stale pixel.
 * Views are listed bottom first, and the compositor is expected to remember the last frame until
 * it is reset.
 */
#include "platform/backend/screen_compositor.h"

#include <gtest/gtest.h>

namespace plat::test {
namespace {

constexpr std::uint32_t kBackground = 0x008080;

Surface Filled(int w, int h, std::uint32_t colour) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = colour;
    return s;
}

// Keeps only a pointer to the surface, which must outlive the view. The size on the screen is the
// surface's own, at scale 1.
TopLevelView View(std::uint16_t window, const Surface& s, int x, int y) {
    TopLevelView v;
    v.window = window;
    v.surface = &s;
    v.screen = {x, y, x + s.width(), y + s.height()};
    return v;
}

// Goes pixel by pixel because several parts may share the area between them. Parts reaching beyond
// r are accepted, so this shows that enough was redrawn, not that no more was.
bool Covers(const std::vector<PixelRect>& parts, const PixelRect& r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            bool in = false;
            for (const PixelRect& p : parts) in = in || (x >= p.left && x < p.right && y >= p.top && y < p.bottom);
            if (!in) return false;
        }
    return true;
}

// The compositor drawing onto a picture of the screen's size, as the
// headless backend at scale 1 does.
class Compositor : public ::testing::Test {
protected:
    // The members declared below are already built when this body runs, so painting into the
    // picture is possible here.
    Compositor() { reset(); }

    // Parts come first, then the painting of each; the list is passed on so that tests can check
    // it.
    std::vector<PixelRect> compose(std::span<const TopLevelView> views) {
        auto parts = compositor.compose(views);
        for (const PixelRect& p : parts) compositor.paint(p, {PictureOf(shown)});
        return parts;
    }
    // Forgetting the last frame does not change the picture, so the whole screen is painted as
    // well to bring the two back in step.
    void reset() {
        compositor.reset();
        compositor.paint(compositor.bounds(), {PictureOf(shown)});
    }

    ScreenCompositor compositor{40, 30, kBackground};
    Surface shown{40, 30};
    Surface back = Filled(40, 30, 0x112233);
    Surface prompt = Filled(10, 6, 0xAABBCC);

    std::uint32_t at(int x, int y) const { return shown.row(y)[x]; }
};

TEST_F(Compositor, OwnedWindowIsDrawnOverTheFullScreenOne) {
    // The prompt is 10 by 6 at (5, 4), so (14, 9) is its last pixel and (15, 9) already belongs to
    // the window behind.
    const TopLevelView views[] = {View(1, back, 0, 0), View(2, prompt, 5, 4)};
    const auto parts = compose(views);
    EXPECT_TRUE(Covers(parts, {0, 0, 40, 30}));
    EXPECT_EQ(at(0, 0), 0x112233u);
    EXPECT_EQ(at(5, 4), 0xAABBCCu);
    EXPECT_EQ(at(14, 9), 0xAABBCCu);
    EXPECT_EQ(at(15, 9), 0x112233u);
    EXPECT_EQ(compositor.windowAt(6, 5), 2);
    EXPECT_EQ(compositor.windowAt(20, 20), 1);
    EXPECT_EQ(compositor.windowAt(40, 0), 0);
}

TEST_F(Compositor, UnchangedFrameSendsNothingAndDrawingSendsItsPart) {
    const TopLevelView views[] = {View(1, back, 0, 0)};
    compose(views);
    EXPECT_TRUE(compose(views).empty());
    back.row(7)[3] = 0xFF0000;
    // Names the one pixel changed, and the next frame must send just that pixel, not the whole
    // window.
    back.markDirty({3, 7, 4, 8});
    const auto parts = compose(views);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].width() * parts[0].height(), 1);
    EXPECT_EQ(at(3, 7), 0xFF0000u);
}

TEST_F(Compositor, MovedOrVanishedWindowUncoversWhatLayBeneath) {
    TopLevelView views[] = {View(1, back, 0, 0), View(2, prompt, 5, 4)};
    compose(views);
    // A move touches two places: the old one, where the lower window reappears, and the new one.
    // Both must be in the parts.
    views[1] = View(2, prompt, 20, 10);
    auto parts = compose(views);
    EXPECT_TRUE(Covers(parts, {5, 4, 15, 10}));
    EXPECT_TRUE(Covers(parts, {20, 10, 30, 16}));
    EXPECT_EQ(at(5, 4), 0x112233u);
    EXPECT_EQ(at(20, 10), 0xAABBCCu);
    // Passes only the first view, so the prompt is gone and its last place must be redrawn.
    parts = compose(std::span(views, 1));
    EXPECT_TRUE(Covers(parts, {20, 10, 30, 16}));
    EXPECT_EQ(at(20, 10), 0x112233u);
}

TEST_F(Compositor, TheBackgroundShowsWhereNoWindowIsAndAfterAReset) {
    EXPECT_EQ(at(0, 0), kBackground) << "before anything was composed";
    const TopLevelView views[] = {View(1, back, 0, 0), View(2, prompt, 5, 4)};
    compose(views);
    // Now the full-screen window is the one left out, and where the prompt does not lie the
    // background must come back.
    compose(std::span(views + 1, 1));
    EXPECT_EQ(at(0, 0), kBackground);
    EXPECT_EQ(at(5, 4), 0xAABBCCu);
    reset();
    EXPECT_EQ(at(5, 4), kBackground);
    EXPECT_EQ(at(39, 29), kBackground);
    EXPECT_EQ(compositor.windowAt(5, 4), 0);
    const auto parts = compose(std::span(views + 1, 1));
    EXPECT_TRUE(Covers(parts, {5, 4, 15, 10})) << "after a reset a window that stayed is drawn anew";
    EXPECT_EQ(at(5, 4), 0xAABBCCu);
}

// Windows and places stay the same and nothing is drawn, so the order of the list is the only
// thing that can cause the redraw.
TEST_F(Compositor, ChangedOrderRedrawsBoth) {
    const TopLevelView one[] = {View(1, back, 0, 0), View(2, prompt, 5, 4)};
    const TopLevelView swapped[] = {View(2, prompt, 5, 4), View(1, back, 0, 0)};
    compose(one);
    const auto parts = compose(swapped);
    EXPECT_TRUE(Covers(parts, {5, 4, 15, 10}));
    EXPECT_EQ(at(5, 4), 0x112233u);  // the big window now covers the small one
}

TEST_F(Compositor, WindowsPartlyOffTheScreenAreClipped) {
    // The prompt spans columns 35 to 44 and rows -3 to 2, of which columns 35 to 39 and rows 0 to
    // 2 are on the screen. So (39, 3) is just below it.
    const TopLevelView views[] = {View(1, back, 0, 0), View(2, prompt, 35, -3)};
    const auto parts = compose(views);
    for (const PixelRect& p : parts) {
        EXPECT_GE(p.left, 0);
        EXPECT_GE(p.top, 0);
        EXPECT_LE(p.right, 40);
        EXPECT_LE(p.bottom, 30);
    }
    EXPECT_EQ(at(39, 0), 0xAABBCCu);
    EXPECT_EQ(at(39, 3), 0x112233u);
}

TEST(MergeRects, JoinsOverlapsAndBoundsTheCount) {
    // The first two overlap and become one reaching to 6, the third stands apart, and the empty
    // one is dropped: two remain.
    auto merged = MergeRects({{0, 0, 4, 4}, {2, 2, 6, 6}, {20, 20, 22, 22}, {}});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].right, 6);
    std::vector<PixelRect> many;
    // None of these 20 touch, yet one rectangle comes back, since so long a list is replaced by
    // its bounds. The last starts at 190 and is 2 wide, hence 192.
    for (int i = 0; i < 20; ++i) many.push_back({i * 10, 0, i * 10 + 2, 2});
    merged = MergeRects(many);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].right, 192);
}

}  // namespace
}  // namespace plat::test
