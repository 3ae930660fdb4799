// The SDL backend on SDL's dummy video driver: real SDL windows and events,
// no display needed.
#include "platform/backend/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"

#include <optional>

#include "platform/virtual_keys.h"
#include "scoped_env.h"

namespace plat::test {
namespace {

using Kind = InputEvent::Kind;

// Reads what a window really shows, at a place in its own pixels and not the layer's. The surface
// is fetched anew at each call because SDL may replace it when the window changes.
std::uint32_t RealPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    // The pitch is in bytes and a pixel takes four, so pitch / 4 steps one row. The mask drops the
    // top byte, which is not part of the colour.
    return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
}

// Opens the backend at a scale of 2 with two pictures to show: back_ fills the layer's screen and
// prompt_ is a small red block of 20 by 10. Tests present views of them, then read the real
// windows or push SDL events and drain what the backend makes of them.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend_ = SdlBackend::Open(
            [this](int width, int height) {
                // Keeps the size the backend asked about, so a test can compare it with the
                // monitor's.
                asked_ = {0, 0, width, height};
                return 2;
            },
            error);
        // A fatal failure in SetUp keeps the test's body from running, so the tests can use
        // backend_ without checking it.
        ASSERT_TRUE(backend_) << error;
        back_.resize(backend_->screenWidth(), backend_->screenHeight());
        // Each pixel tells its place: x = 3, y = 2 gives 0x000302. A picture shifted or scaled
        // wrongly thus shows a wrong number. The y part repeats after 256 rows.
        for (int y = 0; y < back_.height(); ++y)
            for (int x = 0; x < back_.width(); ++x) back_.row(y)[x] = std::uint32_t(x << 8 | (y & 0xFF));
        prompt_.resize(20, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) prompt_.row(y)[x] = 0xAA0000;
    }
    // The surfaces are declared after backend_ and would be destroyed before it. Resetting it here
    // ends the backend while the surfaces its views pointed to still exist.
    void TearDown() override { backend_.reset(); }

    // The view points to the surface and does not own it, so the surface has to outlive it.
    // Position and size are in layer pixels.
    TopLevelView view(std::uint16_t window, const Surface& s, int x, int y, bool fullScreen) {
        TopLevelView v;
        v.window = window;
        v.surface = &s;
        // Right and bottom lie just outside: the prompt at 10,20 gets {10, 20, 30, 30}.
        v.screen = {x, y, x + s.width(), y + s.height()};
        v.topmostFullScreen = fullScreen;
        v.titleUtf8 = "テスト";
        return v;
    }

    // What has arrived, SDL's own focus events left out.
    std::vector<InputEvent> drain() {
        std::vector<InputEvent> got;
        // A deadline of now takes what is already there and ends the loop at the first empty
        // answer, without waiting for more.
        while (auto e = backend_->waitEvent(backend_->now()))
            if (e->kind != Kind::FocusGained && e->kind != Kind::FocusLost) got.push_back(*e);
        return got;
    }

    // SDL_PushEvent gives 1 only when the event was queued; 0 means an event filter dropped it.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void pushKey(SDL_Window* w, SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.key.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(w);
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        push(e);
    }
    void pushText(SDL_Window* w, const char* text) {
        SDL_Event e{};
        e.text.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(w);
        // The event holds its text in a fixed array; SDL_strlcpy cuts a longer text to fit and
        // ends it with a zero.
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        push(e);
    }
    // The place is in the window's real pixels, twice the layer's at this scale.
    void pushMotion(SDL_Window* w, int x, int y) {
        SDL_Event e{};
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(w);
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }

    // Declared before backend_, so the driver is chosen before SetUp opens it and the old value
    // returns only after it is gone.
    ScopedEnv driver_{"SDL_VIDEODRIVER", "dummy"};
    std::unique_ptr<SdlBackend> backend_;
    PixelRect asked_;  // the monitor size the scale was asked for
    Surface back_, prompt_;
};

TEST_F(SdlBackendTest, ScreenIsTheDisplayDividedByTheScaleAskedForThePrimaryMonitor) {
    const auto& layout = backend_->layout();
    ASSERT_FALSE(layout.monitors.empty());
    // The scale is asked for with the monitor's real size, before any division.
    EXPECT_EQ(asked_.width(), layout.monitors[0].width());
    EXPECT_EQ(asked_.height(), layout.monitors[0].height());
    EXPECT_EQ(layout.scale, 2);
    // The layer's screen comes from the bounds of the whole layout, not from the first monitor
    // alone.
    EXPECT_EQ(backend_->screenWidth(), layout.bounds.width() / 2);
    EXPECT_EQ(backend_->screenHeight(), layout.bounds.height() / 2);
}

TEST_F(SdlBackendTest, FullScreenCoversTheMonitorEnlargedWithItsPromptAndHidesTheCursor) {
    // The prompt comes after the full-screen view in the list and is expected in front of it.
    const TopLevelView views[] = {view(1, back_, 0, 0, true), view(2, prompt_, 10, 20, false)};
    backend_->present(views);
    SDL_Window* w = backend_->monitorWindow(0);
    ASSERT_TRUE(w);
    int x, y, width, height;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    const PixelRect& m = backend_->layout().monitors[0];
    EXPECT_EQ(x, m.left);
    EXPECT_EQ(y, m.top);
    EXPECT_EQ(width, m.width());
    EXPECT_EQ(height, m.height());
    EXPECT_EQ(RealPixel(w, 0, 0), back_.row(0)[0]);
    // At scale 2 the real pixel 7,5 belongs to the layer's pixel 3,2, both halves rounded down.
    EXPECT_EQ(RealPixel(w, 7, 5), back_.row(2)[3]);
    // The prompt covers the layer's columns 10 to 29 and rows 20 to 29, so real columns 20 to 59
    // and rows 40 to 59. The checks take its first pixel, its last one at 59,59, and 60,60 just
    // outside, where the picture behind shows again.
    EXPECT_EQ(RealPixel(w, 2 * 10, 2 * 20), 0xAA0000u);
    EXPECT_EQ(RealPixel(w, 2 * 30 - 1, 2 * 30 - 1), 0xAA0000u);
    EXPECT_EQ(RealPixel(w, 2 * 30, 2 * 30), back_.row(30)[30]);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    // Drawing later reaches the monitor through the dirty part alone.
    back_.takeDirty();
    back_.row(100)[100] = 0x00FF00;
    // Right and bottom are exclusive, so this marks a single pixel.
    back_.markDirty({100, 100, 101, 101});
    backend_->present(views);
    // The layer's pixel 100,100 fills the real pixels 200 and 201 both ways; this is the far
    // corner of that block.
    EXPECT_EQ(RealPixel(w, 201, 201), 0x00FF00u);
}

// What a unit test sees on the headless backend is what the monitor gets.
TEST_F(SdlBackendTest, TheHeadlessMonitorShowsTheFullScreenPictureAsSdlDoes) {
    // The same screen size and scale as the SDL backend, so that both can be compared real pixel
    // by real pixel.
    HeadlessBackend headless(backend_->screenWidth(), backend_->screenHeight(), backend_->layout().scale);
    const TopLevelView views[] = {view(1, back_, 0, 0, true), view(2, prompt_, 10, 20, false)};
    // Counts the pixels of the first monitor in which the two backends differ.
    const auto mismatches = [&] {
        SDL_Window* w = backend_->monitorWindow(0);
        const PixelRect& bounds = backend_->layout().bounds;
        const PixelRect& m = backend_->layout().monitors[0];
        int width = 0, height = 0, differ = 0;
        SDL_GetWindowSize(w, &width, &height);
        // The window counts from its own corner, the headless screen from the corner of the whole
        // layout. The monitor's offset within the bounds is added to get from one to the other.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                differ += RealPixel(w, x, y) != headless.screenPixel(x + m.left - bounds.left, y + m.top - bounds.top);
        return differ;
    };
    backend_->present(views);
    headless.present(views);
    EXPECT_EQ(mismatches(), 0);
    back_.row(50)[60] = 0x00FF00;
    back_.markDirty({60, 50, 61, 51});
    prompt_.row(3)[4] = 0x0000FF;
    prompt_.markDirty({4, 3, 5, 4});
    backend_->present(views);
    // Both backends draw from the same surfaces, so the changed areas are marked once for each of
    // the two presents.
    back_.markDirty({60, 50, 61, 51});
    prompt_.markDirty({4, 3, 5, 4});
    headless.present(views);
    EXPECT_EQ(mismatches(), 0) << "after drawing";
    // Two backends that both missed the change would agree as well, so one changed pixel is
    // checked by its colour.
    EXPECT_EQ(headless.screenPixel(2 * 60 + 1, 2 * 50 + 1), 0x00FF00u);
}

TEST_F(SdlBackendTest, OtherWindowsAreDesktopWindowsOfTheirOwn) {
    const TopLevelView full[] = {view(1, back_, 0, 0, true)};
    backend_->present(full);
    // Each present gives the whole set of windows: the full-screen view is missing from this one,
    // so its monitor window must go.
    const TopLevelView dialog[] = {view(2, prompt_, 30, 40, false)};
    backend_->present(dialog);
    EXPECT_FALSE(backend_->monitorWindow(0));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    SDL_Window* w = backend_->desktopWindow(2);
    ASSERT_TRUE(w);
    int x, y, width, height;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    // A desktop window stands at the layout's corner plus its layer position times the scale:
    // 30,40 becomes 60,80, and the size 20 by 10 becomes 40 by 20.
    EXPECT_EQ(x, backend_->layout().bounds.left + 60);
    EXPECT_EQ(y, backend_->layout().bounds.top + 80);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(RealPixel(w, 39, 19), 0xAA0000u);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "テスト");

    const TopLevelView moved[] = {view(2, prompt_, 31, 40, false)};
    backend_->present(moved);
    // Asks the same SDL window as before: a move must shift it and not make a new one. 31 times 2
    // gives 62.
    SDL_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, backend_->layout().bounds.left + 62);
    backend_->present({});
    EXPECT_FALSE(backend_->desktopWindow(2));
}

// The X server leaves a closed window's picture (a dropped list) on the
// window it covered, until that one draws there again: it draws all of its
// picture when the other goes, though nothing of it changed.
TEST_F(SdlBackendTest, AWindowThatAnotherUncoversShowsAllOfItsPictureAgain) {
    Surface list;
    list.resize(10, 10);
    list.fill(list.bounds(), 0x0000AA);
    // The list starts 5,5 inside the dialog in layer pixels, which is the real pixel 10,10 of the
    // dialog's window.
    TopLevelView dropped = view(3, list, 35, 45, false);
    dropped.owner = 2;
    const TopLevelView open[] = {view(2, prompt_, 30, 40, false), dropped};
    backend_->present(open);
    SDL_Window* dialog = backend_->desktopWindow(2);
    ASSERT_TRUE(dialog);
    SDL_Surface* shown = SDL_GetWindowSurface(dialog);
    ASSERT_TRUE(shown);
    SDL_FillRect(shown, nullptr, 0x0000AA);  // the list's picture left behind
    // With the same views and nothing marked, the false picture has to stay. This shows that the
    // redraw checked later comes from the closing of the list.
    backend_->present(open);
    EXPECT_EQ(RealPixel(dialog, 10, 10), 0x0000AAu) << "nothing changed, nothing drawn";

    const TopLevelView closed[] = {view(2, prompt_, 30, 40, false)};
    backend_->present(closed);
    EXPECT_FALSE(backend_->desktopWindow(3));
    EXPECT_EQ(RealPixel(dialog, 10, 10), 0xAA0000u) << "under the list";
    // This corner lies to the right of the list, so it turns red again only if the whole dialog is
    // drawn, not just the part that was covered.
    EXPECT_EQ(RealPixel(dialog, 39, 19), 0xAA0000u);
}

TEST_F(SdlBackendTest, KeysCarryTheirCharacterAndTextIsNotTypedTwice) {
    const TopLevelView views[] = {view(7, back_, 0, 0, true)};
    backend_->present(views);
    SDL_Window* w = backend_->monitorWindow(0);
    // Empties the queue of what opening the window brought, so that only the pushed events are
    // counted.
    drain();
    backend_->setTextInput(true);
    pushKey(w, SDLK_a, KMOD_LSHIFT);
    pushText(w, "A");         // SDL's text for the same key press
    pushText(w, "\xC3\xA9");  // é from the input method
    pushKey(w, SDLK_F1, KMOD_NONE);
    // Four events went in and three come out: the "A" that SDL sent as text was already carried by
    // its key press.
    const auto got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, Kind::KeyDown);
    // SDLK_a is the small letter, 97, while the virtual key is the capital's code, 65. The shift
    // flag comes separately.
    EXPECT_EQ(got[0].key, 'A');
    EXPECT_EQ(got[0].text, "A");
    EXPECT_TRUE(got[0].shift);
    // This is the number the view was given, not SDL's window ID.
    EXPECT_EQ(got[0].window, 7);
    EXPECT_EQ(got[1].kind, Kind::Text);
    EXPECT_EQ(got[1].text, "\xC3\xA9");
    EXPECT_EQ(got[2].key, VK_F1);
    EXPECT_EQ(got[2].text, "");

    backend_->setTextInput(false);
    // No key press goes before this text, so it is dropped because text input is off and not as a
    // repeated character.
    pushText(w, "x");
    EXPECT_TRUE(drain().empty());
}

TEST_F(SdlBackendTest, PointerArrivesOnTheLayersScreenRoundedDown) {
    const TopLevelView views[] = {view(1, back_, 0, 0, true), view(2, prompt_, 10, 20, false)};
    backend_->present(views);
    SDL_Window* w = backend_->monitorWindow(0);
    drain();
    // The monitor's place within the layout. Subtracting it from the pushed positions makes the
    // expected layer positions the same wherever the first monitor lies.
    const int left = backend_->layout().monitors[0].left - backend_->layout().bounds.left;
    pushMotion(w, 5 - left, 7);
    pushMotion(w, 4 - left, 6);  // the same layer pixel: no move
    pushMotion(w, 21 - left, 41);
    SDL_Event click{};
    click.button.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(w);
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.x = 3 - left;
    click.button.y = 3;
    push(click);
    const auto got = drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, Kind::MouseMove);
    EXPECT_EQ(got[0].x, 2);
    EXPECT_EQ(got[0].y, 3);
    EXPECT_EQ(got[0].window, 1);
    // 21,41 halves to 10,20, the prompt's first pixel. Both views share one SDL window, so the
    // layer's window number has to come from the position.
    EXPECT_EQ(got[1].x, 10);
    EXPECT_EQ(got[1].y, 20);
    EXPECT_EQ(got[1].window, 2);  // over the prompt
    EXPECT_EQ(got[2].kind, Kind::ButtonDown);
    // The right button is 3 to SDL and 1 in the layer's events. Its place 3,3 halves to 1,1.
    EXPECT_EQ(got[2].button, 1);
    EXPECT_EQ(got[2].x, 1);
}

// SDL's global mouse state misses a pointer that another client moves to a
// place; the events carry where it went.
TEST_F(SdlBackendTest, TheCursorIsWhereTheLastPointerEventOrWarpPutIt) {
    const TopLevelView views[] = {view(1, back_, 0, 0, true)};
    backend_->present(views);
    SDL_Window* w = backend_->monitorWindow(0);
    drain();
    const int left = backend_->layout().monitors[0].left - backend_->layout().bounds.left;
    auto cursor = [this] { return std::pair(backend_->cursorX(), backend_->cursorY()); };

    pushMotion(w, 401 - left, 61);
    // The cursor is read after drain() has taken the event from the backend. 401,61 halves to
    // 200,30.
    ASSERT_EQ(drain().size(), 1u);
    EXPECT_EQ(cursor(), std::pair(200, 30)) << "after an absolute move";

    SDL_Event click{};
    click.button.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(w);
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 9 - left;
    click.button.y = 11;
    push(click);
    ASSERT_EQ(drain().size(), 1u);
    EXPECT_EQ(cursor(), std::pair(4, 5)) << "after a click";

    backend_->warpCursor(7, 8);
    EXPECT_EQ(cursor(), std::pair(7, 8)) << "after a warp";
    // 14,16 halves to 7,8, where the warp has already put the cursor, so no move is reported.
    pushMotion(w, 14 - left, 16);  // the warp's own move
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(cursor(), std::pair(7, 8));
}

TEST_F(SdlBackendTest, QuitAndCloseRequests) {
    const TopLevelView dialog[] = {view(5, prompt_, 0, 0, false)};
    backend_->present(dialog);
    drain();
    SDL_Event close{};
    close.window.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // The event names SDL's window; the backend has to turn that into the layer's number, 5.
    close.window.windowID = SDL_GetWindowID(backend_->desktopWindow(5));
    push(close);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    const auto got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, Kind::CloseRequest);
    EXPECT_EQ(got[0].window, 5);
    EXPECT_EQ(got[1].kind, Kind::DisplayLost);
}

TEST_F(SdlBackendTest, WaitingEndsAtTheDeadline) {
    // An event left in the queue would end the wait before its deadline.
    drain();
    const std::uint32_t deadline = backend_->now() + 30;
    EXPECT_FALSE(backend_->waitEvent(deadline));
    // An empty answer alone could also come too early, so the clock is checked as well.
    EXPECT_GE(backend_->now(), deadline);
}

}  // namespace
}  // namespace plat::test
