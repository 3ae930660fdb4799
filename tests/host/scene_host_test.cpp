/*
 * Takes the saver's window through its life on the headless screen: CreateSaverWindow makes it,
 * WM_TIMER messages drive its frames, and DestroyWindow or a key ends it. Settings go into the
 * profile before the window is made, because creation is what reads them and fills sceneContext.
 * Object counts taken before creation are compared with later ones, which shows both what the
 * window took and that nothing stays behind. Tests that go through several cases call Restart
 * between them, so that each case begins with an empty directory and cleared state.
 */
#include "host/scene_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/saver_main.h"
#include "module/resource_strings.h"
#include "platform/kernel/module.h"
#include "platform/picture/piece_reader.h"
#include "scenes/crab_battle.h"
#include "scenes/picture_show.h"
#include "scenes/scene_catalogue.h"
#include "scenes/scene_context.h"
#include "settings/load_settings.h"
#include "tests/host/saver_fixture.h"

namespace {

using plat::ObjectKind;

class SceneHostTest : public SaverTest {
protected:
    // The null previous instance makes this the first copy, which registers the window class as
    // well as making the window. A failed creation is recorded but does not stop the test.
    HWND CreateSaver()
    {
        EXPECT_TRUE(CreateSaverWindow(instance(), HINSTANCE()));
        return sceneContext.saverWindow;
    }

    // Working with the difference keeps objects that were alive before the saver out of the
    // expected numbers.
    static int Grown(ObjectKind kind, const plat::ObjectCounts& before)
    {
        return plat::LiveObjects()[kind] - before[kind];
    }
};

// The structure is zeroed first, so that a call that fills in nothing reads as a bitmap 0 wide.
// The picture show needs this, as its slot may be empty on a tick.
BITMAP SizeOf(HBITMAP bitmap)
{
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    return info;
}

// Selecting it anywhere succeeds only if no context holds it.
bool SelectedNowhere(HBITMAP bitmap)
{
    // GDI lets a bitmap be selected into one memory context at a time, and SelectObject returns
    // null when it refuses. A new context already holds its stock bitmap, so a success gives back
    // a handle that is not null.
    HDC probe = CreateCompatibleDC(HDC());
    HBITMAP previous = SelectObject(probe, bitmap);
    bool free = bool(previous);
    if (free)
        SelectObject(probe, previous);
    // By now the tested bitmap is out again, so the check itself leaves it selected nowhere.
    DeleteDC(probe);
    return free;
}

TEST_F(SceneHostTest, SaverWindowIsATopMostBorderlessPopupOverTheScreen)
{
    HWND window = CreateSaver();
    // Equality, not a mask: an extra bit such as a caption or a border fails the test too.
    EXPECT_EQ(DWORD(GetWindowLong(window, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
    EXPECT_TRUE(GetWindowLong(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.right, screenWidth);
    EXPECT_EQ(frame.bottom, screenHeight);
    EXPECT_EQ(GetWindowTextLength(window), 0);
    EXPECT_EQ(HINSTANCE(GetWindowWord(window, GWW_HINSTANCE)), instance());

    // A name can be registered once for an instance, so the refusal below proves that creation has
    // already done it.
    WNDCLASS again{};
    again.lpfnWndProc = SCREENSAVERPROC;
    again.hInstance = instance();
    again.lpszClassName = "WindowsScreenSaverClass";
    EXPECT_FALSE(RegisterClass(&again)) << "the class is registered under its name";
    DestroyWindow(window);
}

// With no scene name stored, creation falls back to the crab battle. The other two cases store a
// name and must get the pictures and waves of that scene.
TEST_F(SceneHostTest, CreationFillsTheContextForTheChosenScene)
{
    const struct {
        const char* storedScene;  // null: none stored
        short sceneId;
        int pictures;  // slots 0 .. pictures-1 filled
        int waves;
        // Compared for the slots below `pictures`; the rest of the row is zero and is not looked
        // at.
        int pictureWidths[pictureSlotCount];
    } cases[] = {
        {nullptr, CrabBattle, 3, 2, {64, 64, 16}},
        {"闇夜のうちあげ花火", Fireworks, 0, 0, {}},
        {"ふうせんふわふわ", Balloons, 5, 1, {56, 34, 40, 34, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedScene ? c.storedScene : "default scene");
        // The fixture has already set up the first case. A later one needs the previous case's
        // profile and context cleared.
        if (&c != &cases[0])
            Restart();
        if (c.storedScene)
            WriteSetting(sceneNameKey, c.storedScene);
        // Counted before the window exists, so that the growth measured below is the saver's
        // alone.
        plat::ObjectCounts before = plat::LiveObjects();
        HWND window = CreateSaver();

        EXPECT_EQ(sceneContext.settings.sceneId, c.sceneId);
        EXPECT_EQ(sceneContext.settings.tickInterval, 50);
        EXPECT_TRUE(sceneContext.screenDc);
        EXPECT_TRUE(sceneContext.bufferDc);
        EXPECT_TRUE(sceneContext.spriteDc);
        EXPECT_EQ(sceneContext.screenRect.right, screenWidth);
        EXPECT_EQ(sceneContext.screenRect.bottom, screenHeight);
        BITMAP buffer = SizeOf(sceneContext.bufferBitmap);
        EXPECT_EQ(buffer.bmWidth, screenWidth);
        EXPECT_EQ(buffer.bmHeight, screenHeight);
        // Between messages no context holds the buffer bitmap. The same is checked again after
        // three frames, so a frame that selects it must also put the old one back.
        EXPECT_TRUE(SelectedNowhere(sceneContext.bufferBitmap));
        EXPECT_EQ(sceneContext.timerId, sceneTimerId);

        // Slots fill from 0 without gaps: the balloons have five pictures, so slots 0 to 4 hold a
        // handle and any slot after them is empty.
        for (int slot = 0; slot < pictureSlotCount; ++slot) {
            EXPECT_EQ(bool(sceneContext.pictureSlots[slot]), slot < c.pictures) << "picture slot " << slot;
            if (slot < c.pictures) {
                EXPECT_EQ(SizeOf(sceneContext.pictureSlots[slot]).bmWidth, c.pictureWidths[slot]);
            }
        }
        // A filled slot has both a resource handle and a pointer to its bytes, an empty one has
        // neither. The RIFF tag at the start shows that the pointer leads to a wave file.
        for (int slot = 0; slot < waveSlotCount; ++slot) {
            const WaveSlot& wave = sceneContext.waveSlots[slot];
            EXPECT_EQ(bool(wave.resource), slot < c.waves) << "wave slot " << slot;
            EXPECT_EQ(wave.data != nullptr, slot < c.waves) << "wave slot " << slot;
            if (wave.data) {
                EXPECT_EQ(std::memcmp(wave.data, "RIFF", 4), 0);
            }
        }

        // For the crab battle this makes one window, three device contexts, four bitmaps (the
        // buffer and three pictures), two resources and one timer.
        EXPECT_EQ(Grown(ObjectKind::Window, before), 1);
        EXPECT_EQ(Grown(ObjectKind::Dc, before), 3);
        EXPECT_EQ(Grown(ObjectKind::Bitmap, before), 1 + c.pictures);
        EXPECT_EQ(Grown(ObjectKind::Resource, before), c.waves);
        EXPECT_EQ(Grown(ObjectKind::Timer, before), 1);

        // A few frames, then the window goes: everything it made goes with it.
        for (int tick = 0; tick < 3; ++tick)
            SendMessage(window, WM_TIMER, sceneTimerId, 0);
        EXPECT_TRUE(SelectedNowhere(sceneContext.bufferBitmap));
        // Frames may already have played sounds, so the log's length is noted just before the
        // window goes.
        std::size_t soundsBefore = backend().soundLog().size();
        DestroyWindow(window);
        EXPECT_EQ(plat::LiveObjects(), before) << "left alive: " << plat::LiveObjects().describe();
        const auto& sounds = backend().soundLog();
        // Closing adds one entry, a stop, when the scene has waves, and none when it has no sound
        // to stop.
        if (c.waves > 0) {
            ASSERT_EQ(sounds.size(), soundsBefore + 1);
            EXPECT_TRUE(sounds.back().stopped) << "no sound plays on after the saver";
        } else {
            EXPECT_EQ(sounds.size(), soundsBefore);
        }
        // The window's end posts the quit message for the program's loop. No loop runs here, so
        // the message is fetched from the queue by hand; its wParam would be the program's exit
        // code.
        MSG quit;
        ASSERT_TRUE(PeekMessage(&quit, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(quit.wParam, 0);
    }
}

// A 24-bit file of width x 2 pixels, all one grey.
std::string GreyBmpFile(int width)
{
    const int line = (width * 3 + 3) / 4 * 4;
    const int size = 54 + 2 * line;
    // Appends the value's lowest byte first, as BMP headers store numbers: 238 in four bytes
    // becomes EE 00 00 00.
    auto le = [](std::string& out, unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char(value >> (8 * i) & 0xFF);
    };
    // First the 14-byte file header, with the file's size and the offset of the pixels (14 + 40 =
    // 54). Then the 40-byte info header: its own size, width, height 2, one plane and 24 bits per
    // pixel.
    std::string file = "BM";
    le(file, size, 4);
    le(file, 0, 4);
    le(file, 54, 4);
    le(file, 40, 4);
    le(file, width, 4);
    le(file, 2, 4);
    le(file, 1, 2);
    le(file, 24, 2);
    file += std::string(24, char(0));  // no compression, sizes and colours 0
    // Three equal bytes to a pixel give grey; zeros then fill the line up to its padded length.
    for (int y = 0; y < 2; ++y)
        file += std::string(width * 3, char(0x80)) + std::string(line - width * 3, char(0));
    return file;
}

// Scene 0 through the real window: the folder's files, a broken one among
// them, are shown in turn, and when the window closes nothing the pictures
// took, memory included, is left.
TEST_F(SceneHostTest, ThePictureShowLeavesNothingWhenTheWindowCloses)
{
    std::filesystem::create_directory(windowsDirectory() / "pictures");
    std::ofstream(windowsDirectory() / "pictures" / "a.bmp", std::ios::binary) << GreyBmpFile(30);
    // The signature is right but no header follows, so a check of the first two letters alone
    // would let this file through.
    std::ofstream(windowsDirectory() / "pictures" / "b.bmp", std::ios::binary) << "BM broken";
    WriteSetting(sceneNameKey, "ビットマップ劇場");
    // The path as the program sees it: \windows is the test's own Windows directory on the host.
    WriteSetting(pictureDirKey, "\\windows\\pictures\\");
    plat::ObjectCounts before = plat::LiveObjects();
    HWND window = CreateSaver();
    ASSERT_EQ(sceneContext.settings.sceneId, PictureShow);

    // Counts the ticks on which slot 0 held each width. Any other width, such as 0 for an empty
    // slot, counts for neither.
    int widthsSeen[2] = {};  // the file's, the bird's
    for (int tick = 0; tick < 400; ++tick) {
        SendMessage(window, WM_TIMER, sceneTimerId, 0);
        // The worker's file ready by the next tick, as at a real tick's pace.
        plat::picture::WaitForPreparedPicture();
        int width = SizeOf(sceneContext.pictureSlots[0]).bmWidth;
        widthsSeen[0] += width == 30;
        widthsSeen[1] += width == 400;
    }
    EXPECT_GT(widthsSeen[0], 0);
    EXPECT_GT(widthsSeen[1], 0) << "the broken file shows the bird";
    // The pictures have changed during the run, yet one is alive besides the buffer: the show
    // frees the old picture when it takes a new one.
    EXPECT_EQ(Grown(ObjectKind::Bitmap, before), 2) << "the buffer and the picture";
    EXPECT_EQ(Grown(ObjectKind::File, before), 0);
    DestroyWindow(window);
    EXPECT_EQ(plat::LiveObjects(), before) << "left alive: " << plat::LiveObjects().describe();
}

// A picture whose read stalls (a slow disk) holds no tick and no key: the
// show keeps the screen black and asks again each tick, a key closes the
// saver at once, and the window's end stops the worker halfway through
// the file: the thread is joined and nothing is left.
TEST_F(SceneHostTest, AStalledPictureHoldsNoTickAndNoKey)
{
    std::filesystem::create_directory(windowsDirectory() / "pictures");
    std::ofstream(windowsDirectory() / "pictures" / "a.bmp", std::ios::binary) << GreyBmpFile(30);
    WriteSetting(sceneNameKey, "ビットマップ劇場");
    WriteSetting(pictureDirKey, "\\windows\\pictures\\");
    plat::ObjectCounts before = plat::LiveObjects();
    // Set before the window is made, so that the very first read stalls. It is released after the
    // window has gone, so that closing is tested with the read still stuck.
    plat::picture::HoldBackReads(true);
    HWND window = CreateSaver();
    std::uint32_t start = now();
    RunFor(1000);
    EXPECT_EQ(now(), start + 1000) << "twenty ticks went by";
    EXPECT_FALSE(sceneContext.pictureSlots[0]) << "nothing shown while the file is read";
    // The reveal does not begin until there is a picture to reveal.
    EXPECT_EQ(pictureShowState.revealPhase, 0);
    // The read is still under way on its thread, so closing the window below has a live worker to
    // stop.
    EXPECT_EQ(Grown(ObjectKind::Worker, before), 1);
    PressKey(VK_SPACE, " ");
    RunUntilIdle();
    EXPECT_FALSE(IsWindow(window)) << "the key closed the saver";
    EXPECT_EQ(plat::LiveObjects(), before) << "left alive: " << plat::LiveObjects().describe();
    plat::picture::HoldBackReads(false);
}

TEST_F(SceneHostTest, StringsAreLoadedBeforeTheSettingsAreRead)
{
    WriteSetting(sceneNameKey, "闇夜のうちあげ花火");
    // This takes away the name of the settings file, so the stored fireworks are found only if
    // creation loads the strings again before it reads the settings.
    profileFile[0] = 0;  // as before the window existed
    HWND window = CreateSaver();
    EXPECT_EQ(sceneContext.settings.sceneId, Fireworks);
    DestroyWindow(window);
}

TEST_F(SceneHostTest, MissingPicturesAndSoundsLeaveTheirSlotsEmpty)
{
    // A module with an empty resource list: pictures, sounds and strings are all missing. Creation
    // must succeed all the same and choose the default scene.
    const plat::ModuleImage bare{"ソラネ", "SCRNSAVE : ソラネ", {}};
    HINSTANCE bareInstance = plat::LoadModuleImage(bare);
    // The module-wide handle has to name the bare module as well as the argument does, so that
    // nothing is loaded from the fixture's full one.
    moduleInstance = bareInstance;
    ASSERT_TRUE(CreateSaverWindow(bareInstance, HINSTANCE()));
    HWND window = sceneContext.saverWindow;
    EXPECT_EQ(sceneContext.settings.sceneId, CrabBattle);
    for (HBITMAP picture : sceneContext.pictureSlots)
        EXPECT_FALSE(picture);
    for (const WaveSlot& wave : sceneContext.waveSlots) {
        EXPECT_FALSE(wave.resource);
        EXPECT_EQ(wave.data, nullptr);
    }
    // Twenty frames on empty slots, as drawing and playing must cope with null pictures and waves.
    for (int tick = 0; tick < 20; ++tick)
        SendMessage(window, WM_TIMER, sceneTimerId, 0);
    DestroyWindow(window);
    // This class belongs to the bare instance, so the test removes it itself: after its window is
    // gone and while the instance is still valid.
    UnregisterClass("WindowsScreenSaverClass", bareInstance);
    plat::FreeModuleImage(bareInstance);
}

TEST_F(SceneHostTest, EraseBackgroundPaintsTheClientAreaBlackAndStopsThere)
{
    HWND window = CreateSaver();
    HDC dc = CreateCompatibleDC(HDC());
    // White, and 20 pixels larger each way than the client area, so that a fill past the edge
    // shows. It is made compatible with the screen's context because a new memory context is
    // monochrome, and a bitmap made from that would be too.
    HBITMAP canvas = CreateCompatibleBitmap(sceneContext.screenDc, screenWidth + 20, screenHeight + 20);
    HBITMAP previous = SelectObject(dc, canvas);
    RECT all{0, 0, short(screenWidth + 20), short(screenHeight + 20)};
    FillRect(dc, &all, GetStockObject(WHITE_BRUSH));

    // The context to paint on travels in wParam. The pixels just inside, (0, 0) and (639, 479),
    // must turn black; (640, 5) and (5, 480), just outside, must stay white.
    EXPECT_EQ(SendMessage(window, WM_ERASEBKGND, dc.value, 0), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);
    EXPECT_EQ(GetPixel(dc, screenWidth - 1, screenHeight - 1), 0u);
    EXPECT_EQ(GetPixel(dc, screenWidth, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 5, screenHeight), RGB(255, 255, 255));

    // A bitmap cannot be deleted while a context holds it, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
    DestroyWindow(window);
}

// The handler draws a frame whatever the timer's number: 0 and 7 work as the scene's own id does.
TEST_F(SceneHostTest, TimerMessageOfAnyNumberRunsOneFrame)
{
    for (UINT timer : {sceneTimerId, UINT(0), UINT(7)}) {
        SCOPED_TRACE(timer);
        Restart();
        WriteSetting(sceneNameKey, "闇夜のうちあげ花火");
        HWND window = CreateSaver();
        // The fireworks copy their black buffer over the whole screen each frame.
        RECT all{0, 0, screenWidth, screenHeight};
        FillRect(sceneContext.screenDc, &all, GetStockObject(WHITE_BRUSH));
        SendMessage(window, WM_TIMER, timer, 0);
        EXPECT_EQ(GetPixel(sceneContext.screenDc, 5, 5), 0u);
        DestroyWindow(window);

        // The restart drops the stored scene along with its directory, so this window runs the
        // default crab battle. Its formationWidth is 0 after the restart and is set by the first
        // frame.
        Restart();
        window = CreateSaver();
        SendMessage(window, WM_TIMER, timer, 0);
        EXPECT_NE(crabBattleState.formationWidth, 0) << "the crab battle started";
        DestroyWindow(window);
    }
}

// Screens smaller than any picture: both scenes run for two seconds and the
// saver closes on a key as usual.
class TinyScreenTest : public SaverTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The parameter's width and height take the place of the fixture's default 640 x 480.
    TinyScreenTest() : SaverTest(GetParam().first, GetParam().second) {}
};

TEST_P(TinyScreenTest, BothScenesRunAndCloseOnAKey)
{
    for (const char* scene : {"カニとり合戦", "闇夜のうちあげ花火"}) {
        SCOPED_TRACE(scene);
        Restart();
        WriteSetting(sceneNameKey, scene);
        plat::InputEvent key;
        key.kind = plat::InputEvent::Kind::KeyDown;
        key.key = VK_SHIFT;
        std::uint32_t start = now();
        // The key has to be queued before SaverMain is called, since that does not return until
        // the saver has closed. It falls due after 2000 ms, well ahead of the watchdog at 10000
        // ms, which fails a saver that misses the key.
        backend().pushInput(key, start + 2000);
        GiveUpAfter(10000);
        // SaverMain takes a writable string, hence an array and not a literal.
        char commandLine[] = "/s";
        EXPECT_EQ(SaverMain(instance(), HINSTANCE(), commandLine, SW_SHOWNORMAL), 0);
        EXPECT_GE(now(), start + 2000);
    }
}

// One pixel, and one pixel by a full side, are the sizes where a measure worked out from the
// screen can come to zero.
INSTANTIATE_TEST_SUITE_P(Sizes, TinyScreenTest,
                         testing::Values(std::pair{1, 1}, std::pair{3, 2}, std::pair{100, 100}, std::pair{1, 480},
                                         std::pair{640, 1}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so a case is
                             // called "640x1" and not "640,1".
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
