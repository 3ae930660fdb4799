// The headless backend: its clock, scripted input, cursor, screen and sounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/headless/png_writer.h"

namespace {

using ::testing::ElementsAre;
using plat::HeadlessBackend;
using plat::InputEvent;

// The tests give each move its own x, which then tells which event came out.
InputEvent Move(int x, int y) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.x = x;
    e.y = y;
    return e;
}

// Time here is simulated: a wait sets the clock forward to whichever comes first, the next event
// or the deadline.
TEST(HeadlessBackend, TheClockJumpsToTheNextEventOrTheDeadline) {
    HeadlessBackend b(100, 100);
    EXPECT_EQ(b.now(), 0u);
    // Scripted out of time order on purpose. They come out as 2, 3, 1: by time first, and for the
    // two at 100 by the order of pushing.
    b.pushInput(Move(1, 1), 300);
    b.pushInput(Move(2, 2), 100);
    b.pushInput(Move(3, 3), 100);
    EXPECT_FALSE(b.waitEvent(50)) << "the deadline comes first";
    EXPECT_EQ(b.now(), 50u);
    // The event at 100 comes before the deadline of 1000, so the clock stops at 100.
    auto e = b.waitEvent(1000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->x, 2) << "equal times in the order they were scripted";
    EXPECT_EQ(b.now(), 100u);
    // No deadline is given here. The second event at 100 is already due, and the one after it
    // takes the clock on to 300.
    EXPECT_EQ(b.waitEvent(std::nullopt)->x, 3);
    EXPECT_EQ(b.waitEvent(std::nullopt)->x, 1);
    EXPECT_EQ(b.now(), 300u);
    EXPECT_FALSE(b.waitEvent(200)) << "a deadline in the past returns at once";
    EXPECT_EQ(b.now(), 300u);
    // The clock goes from 300 to 310. The event scripted for 5 is handed out without turning the
    // clock back, so it still reads 310.
    b.advanceClock(10);
    b.pushInput(Move(4, 4), 5);  // already past: delivered at the next wait
    EXPECT_EQ(b.waitEvent(310)->x, 4);
    EXPECT_EQ(b.now(), 310u);
}

TEST(HeadlessBackend, WaitingForeverAsksTheIdleHandlerAndThenThrows) {
    HeadlessBackend b(100, 100);
    // With no event, no deadline and no handler nothing could ever end this wait, so it throws
    // instead of hanging.
    EXPECT_THROW(b.waitEvent(std::nullopt), std::runtime_error);
    int calls = 0;
    // Returning true means the wait may go on, false that there is nothing left to do. Call 1
    // scripts an event, call 2 returns true without one, and call 3 returns false.
    b.setIdleHandler([&] {
        ++calls;
        if (calls == 1) b.pushInput(Move(7, 7), 40);
        return calls < 3;
    });
    auto e = b.waitEvent(std::nullopt);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->x, 7);
    EXPECT_EQ(b.now(), 40u);
    // Call 2 added no input but returned true, so the wait ends without an event instead of
    // throwing.
    EXPECT_FALSE(b.waitEvent(std::nullopt)) << "the handler did something else: look again";
    EXPECT_THROW(b.waitEvent(std::nullopt), std::runtime_error);
    EXPECT_EQ(calls, 3);
}

TEST(HeadlessBackend, TheCursorFollowsMouseEventsAndWarpsWithoutAnEvent) {
    HeadlessBackend b(100, 50);
    // Clamped to the 100 by 50 screen: 500 becomes 99, the last column, and -5 becomes 0.
    b.warpCursor(500, -5);
    EXPECT_EQ(b.cursorX(), 99);
    EXPECT_EQ(b.cursorY(), 0);
    EXPECT_FALSE(b.hasPendingInput());
    b.pushInputNow(Move(20, 30));
    EXPECT_EQ(b.cursorX(), 99) << "not before the event is taken";
    // Taking the event is what moves the cursor. It was pushed for the current time, so a deadline
    // of 0 is enough to get it.
    b.waitEvent(0);
    EXPECT_EQ(b.cursorX(), 20);
    EXPECT_EQ(b.cursorY(), 30);
    b.showCursor(false);
    EXPECT_FALSE(b.cursorVisible());
}

TEST(HeadlessBackend, PresentComposesBottomFirstAndOnlyWhenSomethingChanged) {
    HeadlessBackend b(8, 4);
    plat::Surface lower(4, 4), upper(4, 2);
    std::fill(lower.data(), lower.data() + 16, 0x111111);
    std::fill(upper.data(), upper.data() + 8, 0x222222);
    std::vector<plat::TopLevelView> views(2);
    views[0].window = 1;
    views[0].surface = &lower;
    // Right and bottom are exclusive: this window covers columns 0 to 3, the upper one columns 2
    // to 5 in rows 1 and 2. They overlap at (3, 1), where the later view must win.
    views[0].screen = {0, 0, 4, 4};
    views[1].window = 2;
    views[1].surface = &upper;
    views[1].screen = {2, 1, 6, 3};
    b.present(views);
    EXPECT_EQ(b.presentCount(), 1);
    EXPECT_EQ(b.screenPixel(0, 0), 0x111111u);
    EXPECT_EQ(b.screenPixel(3, 1), 0x222222u);
    EXPECT_EQ(b.screenPixel(5, 2), 0x222222u);
    EXPECT_EQ(b.screenPixel(7, 0), HeadlessBackend::kDesktopColour);
    // Column 8 is the first one off the screen, and reading there gives all bits set instead of a
    // colour.
    EXPECT_EQ(b.screenPixel(8, 0), 0xFFFFFFFFu);
    // Empties the dirty areas, so the next call finds neither new drawing nor a moved window and
    // must not count as a present.
    lower.takeDirty();
    upper.takeDirty();
    b.present(views);
    EXPECT_EQ(b.presentCount(), 1) << "nothing changed";
    lower.row(0)[0] = 0x333333;
    lower.markDirty({0, 0, 1, 1});
    b.present(views);
    EXPECT_EQ(b.presentCount(), 2);
    EXPECT_EQ(b.screenPixel(0, 0), 0x333333u);
    // Nothing is redrawn here and the dirty areas are emptied below, so the move alone must cause
    // the present. Columns -2 to 1 leave two on the screen, and (3, 1) shows the lower window
    // again.
    views[1].screen = {-2, 0, 2, 2};  // moved, partly off the screen
    upper.takeDirty();
    lower.takeDirty();
    b.present(views);
    EXPECT_EQ(b.screenPixel(0, 0), 0x222222u);
    EXPECT_EQ(b.screenPixel(3, 1), 0x111111u);
}

TEST(HeadlessBackend, AScaledMonitorShowsEachLayerPixelAsASquare) {
    // A layer screen of 4 by 3 at scale 2 makes a real picture of 8 by 6.
    HeadlessBackend b(4, 3, 2);
    EXPECT_EQ(b.screenWidth(), 4);
    EXPECT_EQ(b.screenHeight(), 3);
    ASSERT_EQ(b.screen().width(), 8);
    ASSERT_EQ(b.screen().height(), 6);
    plat::Surface s(2, 2);
    const std::uint32_t colours[] = {0x010101, 0x020202, 0x030303, 0x040404};
    std::copy(std::begin(colours), std::end(colours), s.data());
    std::vector<plat::TopLevelView> views(1);
    views[0].surface = &s;
    views[0].screen = {1, 1, 3, 3};
    b.present(views);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // Each real pixel is traced back to its layer pixel. Real (5, 2) is layer (2, 1), the
            // window's second pixel in its first row, so colours[1] is expected.
            const int lx = x / 2, ly = y / 2;
            const bool inside = lx >= 1 && lx < 3 && ly >= 1 && ly < 3;
            EXPECT_EQ(b.screenPixel(x, y), inside ? colours[(ly - 1) * 2 + (lx - 1)] : HeadlessBackend::kDesktopColour)
                << x << "," << y;
        }
    EXPECT_EQ(b.screenPixel(8, 0), 0xFFFFFFFFu);
    // The cursor is limited in layer pixels, to column 3, whereas screenPixel above takes real
    // ones.
    b.warpCursor(100, 100);
    EXPECT_EQ(b.cursorX(), 3) << "the cursor stays on the layer's screen";
}

TEST(HeadlessBackend, SoundsAreLogged) {
    HeadlessBackend b(10, 10);
    std::vector<std::uint8_t> samples(40, 7);
    b.advanceClock(25);
    EXPECT_TRUE(b.playSound({2, 16, 22050, samples}));
    b.stopSound();
    ASSERT_EQ(b.soundLog().size(), 2u);
    const HeadlessBackend::SoundEntry& played = b.soundLog()[0];
    EXPECT_EQ(played.time, 25u);
    EXPECT_EQ(played.channels, 2);
    EXPECT_EQ(played.bitsPerSample, 16);
    EXPECT_EQ(played.sampleRate, 22050);
    EXPECT_EQ(played.size, 40u);
    EXPECT_FALSE(played.stopped);
    EXPECT_TRUE(b.soundLog()[1].stopped);
    std::vector<std::uint8_t> other = samples;
    // Only the last of the 40 bytes differs, so a hash that stopped short of the end would be
    // caught. Entry 1 is the stop, which makes this sound entry 2.
    other[39] = 8;
    b.playSound({2, 16, 22050, other});
    EXPECT_NE(b.soundLog()[2].hash, b.soundLog()[0].hash);
    // Without audio the call reports failure and logs nothing, so the count stays at 3.
    b.setAudioAvailable(false);
    EXPECT_FALSE(b.playSound({2, 16, 22050, samples}));
    EXPECT_EQ(b.soundLog().size(), 3u);
}

TEST(PngWriter, WritesWhatImageMagickReadsBack) {
    plat::Surface s(3, 2);
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    std::copy(std::begin(colours), std::end(colours), s.data());
    // The process id keeps test runs going on at the same time from writing to the same files.
    std::string base = ::testing::TempDir() + "sorane_png_" + std::to_string(getpid());
    std::string png = base + ".png", raw = base + ".rgb";
    ASSERT_TRUE(plat::WritePng(s, png));
    EXPECT_FALSE(plat::WritePng(s, "/nonexistent-dir/x.png"));
    EXPECT_FALSE(plat::WritePng(plat::Surface(), png + ".empty"));
    // Turns the PNG into bare RGB, three bytes a pixel and no header, so an independent reader
    // decides what the file holds.
    if (std::system(("convert '" + png + "' -depth 8 rgb:'" + raw + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "ImageMagick's convert is not available";
    std::ifstream in(raw, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 18u);
    for (int i = 0; i < 6; ++i) {
        // Red comes first: pixel 3 is bytes 9 to 11, 0x12, 0x34 and 0x56, which make 0x123456.
        std::uint32_t got = std::uint32_t(bytes[i * 3]) << 16 | std::uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
        EXPECT_EQ(got, colours[i]) << "pixel " << i;
    }
    std::remove(png.c_str());
    std::remove(raw.c_str());
}

}  // namespace
