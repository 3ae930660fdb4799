// The picture show: which picture comes when, where it goes, and how each of
// the eight transitions reveals it, tick by tick.
#include "scenes/picture_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picture_files.h"
#include "platform/kernel/file_reads.h"
#include "platform/kernel/objects.h"
#include "platform/picture/piece_reader.h"
#include "scene_test.h"
#include "tests/platform/picture/photo_files.h"

namespace {

PictureShowState& show = pictureShowState;

constexpr int screenWidth = 640, screenHeight = 480;

class PictureShowTest : public ModuleSceneTest {
protected:
    void SetUp() override
    {
        ModuleSceneTest::SetUp();
        screen.emplace(screenWidth, screenHeight, instance);
    }

    void TearDown() override
    {
        plat::BeforeNextOpen(nullptr);
        plat::picture::HoldBackReads(false);
        PictureShowEnd();
        ModuleSceneTest::TearDown();
    }

    void TickOnce(const std::string& directory)
    {
        PictureShowTick(HWND(), sceneContext.screenDc, sceneContext.bufferDc, 0, 0, screenWidth, screenHeight,
                        directory.c_str(), instance);
    }

    // One tick. A start whose file the worker is still getting ready is
    // made again once it is ready, so that a picture's ticks count from the
    // one that shows it.
    void Tick(const std::string& directory)
    {
        TickOnce(directory);
        while (show.revealPhase == 0 && show.pictureAwaited) {
            plat::picture::WaitForPreparedPicture();
            TickOnce(directory);
        }
    }

    // Starts the next picture with transition k, its place drawn as given
    // (none for a side as large as the screen); runs until the hold begins.
    // The ticks the transition took.
    int RunTransition(const std::string& directory, int k, int xRange, int yRange)
    {
        srand(SeedWhere([&](ClassicRand& r) {
            if (xRange)
                r.rnd(xRange);
            if (yRange)
                r.rnd(yRange);
            return r.rnd(8) == k;
        }));
        show.revealPhase = 0;
        int ticks = 0;
        do {
            Tick(directory);
            ++ticks;
        } while (show.revealPhase != holdTicks && ticks < 1000);
        return ticks;
    }

    // Starts the next picture of the directory (the folder's unless given):
    // "index:width" of what it shows.
    std::string NextPicture(std::string directory = "")
    {
        show.revealPhase = 0;
        Tick(directory.empty() ? folder.directory() : directory);
        BITMAP info{};
        GetObject(sceneContext.pictureSlots[0], sizeof info, &info);
        return std::to_string(show.pictureIndex) + ":" + std::to_string(info.bmWidth);
    }

    // Whether the screen shows the picture at its place and black elsewhere.
    ::testing::AssertionResult ShowsWhole(HBITMAP picture, int width, int height)
    {
        HDC reader = CreateCompatibleDC(HDC());
        HBITMAP previous = SelectObject(reader, picture);
        int wrong = 0;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x) {
                int px = x - show.placeX, py = y - show.placeY;
                bool inside = px >= 0 && py >= 0 && px < width && py < height;
                wrong += screen->pixel(x, y) != (inside ? GetPixel(reader, px, py) : 0);
            }
        SelectObject(reader, previous);
        DeleteDC(reader);
        if (wrong)
            return ::testing::AssertionFailure() << wrong << " pixels wrong";
        return ::testing::AssertionSuccess();
    }

    PictureFolder folder;
};

std::uint32_t Stripes(int x, int y)
{
    return ((x * 37) & 0xFF) << 16 | ((y * 23) & 0xFF) << 8 | 0x40;
}

// The bird: d = 100, so the spirals walk a 10 x 10 grid of 40 x 20 cells and
// the others move by 4 and 2 pixels; each reveals the whole bird, touches
// nothing beyond it, and is followed by 99 ticks that draw nothing.
TEST_F(PictureShowTest, TheBirdsTransitionsTakeTheirTicksAndHold)
{
    HBITMAP bird = LoadBitmap(instance, builtInPicture);
    const int expected[transitionCount] = {102, 115, 101, 101, 101, 101, 101, 101};
    for (int k = 0; k < transitionCount; ++k) {
        SCOPED_TRACE(k);
        screen->fill(RGB(9, 9, 9));
        EXPECT_EQ(RunTransition("", k, screenWidth - 400, screenHeight - 200), expected[k]);
        EXPECT_EQ(show.pictureWidth, 400);
        EXPECT_EQ(show.pictureHeight, 200);
        EXPECT_TRUE(ShowsWhole(bird, 400, 200));
        COLORREF corner = screen->pixel(show.placeX, show.placeY);
        screen->fill(RGB(1, 2, 3));
        for (int hold = 0; hold < holdTicks; ++hold)
            Tick("");
        EXPECT_EQ(show.revealPhase, 0);
        EXPECT_EQ(screen->nonBlackCount(), screenWidth * screenHeight) << "the hold drew";
        Tick("");
        EXPECT_GE(show.revealPhase, firstTransitionPhase) << "the next picture starts";
        EXPECT_NE(screen->pixel(show.placeX + 399, show.placeY + 199), RGB(1, 2, 3)) << corner;
    }
    DeleteObject(bird);
}

TEST_F(PictureShowTest, TheFirstTicksOfTheBirdsTransitions)
{
    const struct {
        int k;
        short x, y, width, height;
    } firstCells[] = {
        {0, 0, 0, 40, 20},   {1, 160, 80, 40, 20}, {2, 0, 0, 4, 200},  {3, 0, 0, 400, 2},
        {4, 396, 198, 4, 2}, {5, 198, 0, 4, 200},  {6, 0, 99, 400, 2}, {7, 198, 99, 4, 2},
    };
    for (const auto& c : firstCells) {
        SCOPED_TRACE(c.k);
        srand(SeedWhere([&](ClassicRand& r) {
            r.rnd(screenWidth - 400);
            r.rnd(screenHeight - 200);
            return r.rnd(8) == c.k;
        }));
        show.revealPhase = 0;
        Tick("");
        int drawn = screen->nonBlackCount(show.placeX + c.x, show.placeY + c.y, show.placeX + c.x + c.width,
                                          show.placeY + c.y + c.height);
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(screen->nonBlackCount(), drawn) << "only the first cell";
    }
}

// 13 x 17 has no common divisor but 1: every transition shows it all at once,
// and a picture as wide as the screen draws no number for its place across.
TEST_F(PictureShowTest, SmallAndScreenWidePictures)
{
    folder.write("a.bmp", Rgb24File(13, 17, Stripes));
    for (int k = 0; k < transitionCount; ++k) {
        SCOPED_TRACE(k);
        srand(SeedWhere([&](ClassicRand& r) {
            r.rnd(screenWidth - 13);
            r.rnd(screenHeight - 17);
            return r.rnd(8) == k;
        }));
        show.revealPhase = 0;
        Tick(folder.directory());
        EXPECT_TRUE(ShowsWhole(sceneContext.pictureSlots[0], 13, 17));
    }

    folder.remove("a.bmp");
    folder.write("a.bmp", Rgb24File(screenWidth, 30, Stripes));
    const int transitionTicks = RunTransition(folder.directory(), 2, 0, screenHeight - 30);
    EXPECT_EQ(transitionTicks, 11);  // d = 10: ten strips of 64, plus one beyond
    EXPECT_EQ(show.placeX, 0);
    EXPECT_EQ(show.placeY, ClassicRand(SeedWhere([](ClassicRand& r) {
                               r.rnd(screenHeight - 30);
                               return r.rnd(8) == 2;
                           })).rnd(screenHeight - 30));
    EXPECT_TRUE(ShowsWhole(sceneContext.pictureSlots[0], screenWidth, 30));
}

// A picture larger than the screen goes to the corner, and only what fits
// is revealed.
TEST_F(PictureShowTest, APictureLargerThanTheScreenIsCut)
{
    folder.write("big.bmp", Rgb24File(700, 500, Stripes));
    for (int k : {0, 1, 4, 7}) {
        SCOPED_TRACE(k);
        RunTransition(folder.directory(), k, 0, 0);
        EXPECT_EQ(show.placeX, 0);
        EXPECT_EQ(show.placeY, 0);
        EXPECT_EQ(show.pictureWidth, screenWidth);
        EXPECT_EQ(show.pictureHeight, screenHeight);
        EXPECT_TRUE(ShowsWhole(sceneContext.pictureSlots[0], screenWidth, screenHeight));
    }
}

// The files in search order, case-insensitive, sorted by name; a refused
// file shows the bird and keeps its turn; removals start the round again.
TEST_F(PictureShowTest, FilesComeInTurn)
{
    folder.write("one.bmp", Rgb24File(11, 5, Stripes));
    EXPECT_EQ(NextPicture(), "1:11");
    EXPECT_EQ(NextPicture(), "1:11");
    folder.write("THREE.BMP", Rgb24File(33, 5, Stripes));
    folder.write("Two.Bmp", std::vector<unsigned char>{'B', 'M', 0, 0});
    folder.write("notes.txt", Rgb24File(44, 5, Stripes));
    // Sorted by their bytes: "THREE.BMP", "Two.Bmp", "one.bmp".
    EXPECT_EQ(NextPicture(), "2:400");  // the broken one: the bird
    EXPECT_EQ(NextPicture(), "3:11");
    EXPECT_EQ(NextPicture(), "1:33");
    EXPECT_EQ(NextPicture(), "2:400");
    folder.remove("one.bmp");
    folder.remove("Two.Bmp");
    EXPECT_EQ(NextPicture(), "1:33") << "the index passed the count";
    folder.remove("THREE.BMP");
    EXPECT_EQ(NextPicture(), "0:400");
    EXPECT_EQ(std::string(show.picturePath), folder.directory() + "*.bmp;*.png;*.jpg;*.jpeg");
}

// A name the code page cannot write still has its turn, in sorted order.
TEST_F(PictureShowTest, FilesWhoseNamesCp932CannotWriteAreShown)
{
    folder.write("a.bmp", Rgb24File(11, 5, Stripes));
    folder.write(reinterpret_cast<const char*>(u8"写真😀.bmp"), Rgb24File(22, 5, Stripes));
    folder.write(reinterpret_cast<const char*>(u8"Été.BMP"), Rgb24File(33, 5, Stripes));
    std::vector<std::string> shown;
    for (int turn = 0; turn < 4; ++turn)
        shown.push_back(NextPicture());
    EXPECT_EQ(shown[0], "1:11");
    EXPECT_EQ(shown[1].substr(0, 2), "2:");
    EXPECT_EQ(shown[2].substr(0, 2), "3:");
    std::vector<std::string> widths = {shown[1].substr(2), shown[2].substr(2)};
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<std::string>{"22", "33"})) << "each aliased file opens, none is the bird";
    EXPECT_EQ(shown[3], "1:11");
}

// A file that goes or changes after the search found it, before it opens, is
// refused for that turn: the bird shows, and the next turn goes on.
TEST_F(PictureShowTest, AFileThatChangesBeforeItOpensIsRefusedForItsTurn)
{
    folder.write("a.bmp", Rgb24File(11, 5, Stripes));
    folder.write("b.bmp", Rgb24File(22, 5, Stripes));
    folder.write("c.bmp", Rgb24File(33, 5, Stripes));
    folder.write("d.bmp", Rgb24File(44, 5, Stripes));
    EXPECT_EQ(NextPicture(), "1:11");
    plat::BeforeNextOpen([&] { folder.remove("b.bmp"); });
    EXPECT_EQ(NextPicture(), "2:400");
    std::vector<unsigned char> cut = Rgb24File(44, 5, Stripes);
    cut.resize(cut.size() - 1);
    plat::BeforeNextOpen([&] { folder.write("d.bmp", cut); });
    EXPECT_EQ(NextPicture(), "3:400") << "a, c, d: the third, cut short";
    EXPECT_EQ(NextPicture(), "1:11");
    plat::BeforeNextOpen([&] { folder.write("c.bmp", Rgb24File(55, 5, Stripes)); });
    EXPECT_EQ(NextPicture(), "2:55") << "a file replaced whole is read as it is then";
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::File], 0);
}

// A photo got ready ahead and changed or gone before its turn is read
// again as it is then: the new photo shows, a gone one shows the bird.
TEST_F(PictureShowTest, APhotoThatChangesAfterItWasGotReadyIsReadAgain)
{
    folder.write("a.bmp", Rgb24File(11, 5, Stripes));
    folder.write("b.png", EncodeWithImageMagick(SmoothPhoto(30, 20), "PNG24:"));
    folder.write("c.jpg", EncodeWithImageMagick(SmoothPhoto(40, 20), "jpg:"));
    EXPECT_EQ(NextPicture(), "1:11");
    plat::picture::WaitForPreparedPicture();
    folder.remove("b.png");
    folder.write("b.png", EncodeWithImageMagick(SmoothPhoto(50, 20), "PNG24:"));
    EXPECT_EQ(NextPicture(), "2:50");
    plat::picture::WaitForPreparedPicture();
    folder.write("c.jpg", {'x'});
    EXPECT_EQ(NextPicture(), "3:400");
}

TEST_F(PictureShowTest, DirectoriesThatGiveNoPictureShowTheBird)
{
    folder.write("a.bmp", Rgb24File(11, 5, Stripes));
    std::string deep = folder.directory();
    while (deep.size() < 251)
        deep += "x/";
    deep.resize(251);
    const std::string directories[] = {"", folder.directory() + "nowhere/", deep};
    for (const std::string& directory : directories) {
        SCOPED_TRACE(directory);
        show.revealPhase = 0;
        Tick(directory);
        BITMAP info{};
        ASSERT_TRUE(GetObject(sceneContext.pictureSlots[0], sizeof info, &info));
        EXPECT_EQ(info.bmWidth, 400);
    }
}

// The longest directories the settings take are searched whole, with the
// longest names in them: nothing is cut.
TEST_F(PictureShowTest, A250ByteDirectoryShowsItsPictures)
{
    std::string directory = folder.directory();
    directory += std::string(249 - directory.size(), 'n') + "/";
    ASSERT_EQ(directory.size(), 250u);
    std::filesystem::create_directories(directory);
    const std::string longName = std::string(250, 'p') + ".bmp";
    folder.write(directory.substr(folder.directory().size()) + longName, Rgb24File(11, 5, Stripes));
    folder.write(directory.substr(folder.directory().size()) + "q.png",
                 EncodeWithImageMagick(SmoothPhoto(30, 20), "PNG24:"));
    EXPECT_EQ(NextPicture(directory), "1:11");
    EXPECT_EQ(std::string(show.picturePath), directory + longName);
    EXPECT_EQ(NextPicture(directory), "2:30");
    EXPECT_EQ(NextPicture(directory), "1:11");
}

// Bitmap files, PNG and JPEG photos in one sorted order, whatever the case of
// their names, each kind told by its bytes: a photo larger than the screen is
// scaled to fit and shown whole, a bitmap file larger than it is cut; a
// broken photo shows the bird and keeps its turn.
TEST_F(PictureShowTest, PhotosTakeTheirTurnsBesideBitmapFilesAndShowWhole)
{
    folder.write("a.bmp", Rgb24File(700, 500, Stripes));
    folder.write("B.PNG", EncodeWithImageMagick(SmoothPhoto(800, 400), "PNG24:"));
    folder.write("c.jpeg", EncodeWithImageMagick(SmoothPhoto(300, 200), "jpg:"));
    std::vector<unsigned char> cut = EncodeWithImageMagick(SmoothPhoto(300, 200), "jpg:");
    cut.resize(cut.size() / 2);
    folder.write("d.Jpg", cut);
    folder.write("e.png", Rgb24File(20, 10, Stripes));  // a bitmap file, whatever its name
    folder.write("f.gif", EncodeWithImageMagick(SmoothPhoto(30, 20), "PNG24:"));
    const struct {
        const char* shown;
        int width, height;
    } turns[] = {
        {"1:640", 640, 320}, {"2:700", screenWidth, screenHeight},
        {"3:300", 300, 200}, {"4:400", 400, 200},
        {"5:20", 20, 10},    {"1:640", 640, 320},
    };  // sorted by their bytes: "B.PNG" first
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.shown);
        srand(7);
        EXPECT_EQ(NextPicture(), turn.shown);
        for (int ticks = 0; show.revealPhase != holdTicks && ticks < 1000; ++ticks)
            Tick(folder.directory());
        EXPECT_EQ(show.pictureWidth, turn.width);
        EXPECT_EQ(show.pictureHeight, turn.height);
        EXPECT_TRUE(ShowsWhole(sceneContext.pictureSlots[0], turn.width, turn.height));
    }
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::File], 0);
}

// A file is told by its first bytes: 250 MB of junk named ".bmp", or a
// bitmap file larger than any bitmap the budget allows, is read no further
// and shows the bird, keeping its turn.
TEST_F(PictureShowTest, JunkIsReadOnlyAsFarAsItsFirstBytes)
{
    const std::filesystem::path junk = folder.write("a.bmp", {'j', 'u', 'n', 'k'});
    std::filesystem::resize_file(junk, 250u << 20);  // sparse: no disk taken
    const std::filesystem::path huge = folder.write("b.bmp", {'B', 'M'});
    std::filesystem::resize_file(huge, 250u << 20);
    folder.write("c.bmp", Rgb24File(11, 5, Stripes));
    plat::picture::ResetBytesReadFromFiles();
    EXPECT_EQ(NextPicture(), "1:400");
    EXPECT_EQ(NextPicture(), "2:400");
    EXPECT_EQ(NextPicture(), "3:11");
    EXPECT_EQ(NextPicture(), "1:400");
    plat::picture::WaitForPreparedPicture();
    // Each file's head, and the small one whole, each at most twice.
    EXPECT_LE(plat::picture::BytesReadFromFiles(), 2 * (8 + 8 + Rgb24File(11, 5, Stripes).size()));
}

// A file not ready at its turn (its read stalls) leaves the screen as it is,
// tick after tick, without a random draw or another file chosen; once ready
// it is shown in the turn it was chosen for, placed as the seed says.
TEST_F(PictureShowTest, APictureNotReadyInTimeHoldsTheScreenAndKeepsItsTurn)
{
    folder.write("a.bmp", Rgb24File(11, 5, Stripes));
    folder.write("b.png", EncodeWithImageMagick(SmoothPhoto(40, 20), "PNG24:"));
    EXPECT_EQ(NextPicture(), "1:11");
    plat::picture::WaitForPreparedPicture();                                       // b.png, got ready ahead
    folder.write("aa.png", EncodeWithImageMagick(SmoothPhoto(30, 20), "PNG24:"));  // second now
    plat::picture::HoldBackReads(true);
    screen->fill(RGB(1, 2, 3));
    srand(5);
    show.revealPhase = 0;
    for (int tick = 0; tick < 20; ++tick)
        TickOnce(folder.directory());
    EXPECT_EQ(show.revealPhase, 0);
    EXPECT_EQ(show.pictureIndex, 2);
    EXPECT_EQ(screen->nonBlackCount(), screenWidth * screenHeight) << "the screen as it was";
    EXPECT_EQ(std::string(show.picturePath), folder.directory() + "aa.png");

    plat::picture::HoldBackReads(false);
    plat::picture::WaitForPreparedPicture();
    TickOnce(folder.directory());
    EXPECT_GE(show.revealPhase, firstTransitionPhase);
    EXPECT_EQ(show.pictureIndex, 2);
    EXPECT_EQ(show.pictureWidth, 30);
    ClassicRand seeded(5);
    EXPECT_EQ(show.placeX, seeded.rnd(screenWidth - 30)) << "no number was drawn while it waited";
    EXPECT_EQ(show.placeY, seeded.rnd(screenHeight - 20));
}

TEST_F(PictureShowTest, PicturePathAtStaysOnTheLastMatch)
{
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        folder.write(name, {});
    const std::string pattern = folder.directory() + "*.bmp";
    char path[picturePathSize];
    EXPECT_EQ(CountPictureFiles(pattern.c_str()), 3);
    EXPECT_EQ(std::string(PicturePathAt(path, folder.directory().c_str(), pattern.c_str(), 2)),
              folder.directory() + "b.bmp");
    EXPECT_EQ(std::string(PicturePathAt(path, folder.directory().c_str(), pattern.c_str(), 9)),
              folder.directory() + "c.bmp");
    std::string none = folder.directory() + "*.png";
    EXPECT_EQ(CountPictureFiles(none.c_str()), 0);
    EXPECT_EQ(std::string(PicturePathAt(path, "x", none.c_str(), 1)), "");
}

}  // namespace
