// What the system does for a daemon's window: the run's scene and sound over
// the stored ones, the profile left alone, and the screen's new size taken up.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/saver_main.h"
#include "host/scene_host.h"
#include "scenes/scene_catalogue.h"
#include "scenes/scene_context.h"
#include "settings/load_settings.h"
#include "tests/host/saver_fixture.h"

namespace {

// Each test picks the run's scene and sound with ChooseRunScene, then creates the saver window,
// and reads the outcome from the shared sceneContext. The choice has to come first, because the
// settings, pictures and buffer are checked as soon as the window exists. Messages are sent or
// pumped by hand, so no test waits for a real timer. Between them the tests cover a choice that is
// taken, a name that is refused, and a screen that changes size under a running scene.
class HackModeTest : public SaverTest {
protected:
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void.
    HWND CreateSaver()
    {
        EXPECT_TRUE(CreateSaverWindow(instance(), HINSTANCE()));
        return sceneContext.saverWindow;
    }

    // The client rectangle and the back buffer's size.
    static void ExpectScreen(int width, int height)
    {
        EXPECT_EQ(sceneContext.screenRect.right, width);
        EXPECT_EQ(sceneContext.screenRect.bottom, height);
        // Zeroed so that a failed GetObject shows up as a wrong size instead of comparing garbage.
        BITMAP buffer{};
        GetObject(sceneContext.bufferBitmap, sizeof buffer, &buffer);
        EXPECT_EQ(buffer.bmWidth, width);
        EXPECT_EQ(buffer.bmHeight, height);
    }
};

TEST_F(HackModeTest, RunChoicesReplaceTheStoredSceneAndSoundForThisRunOnly)
{
    // A sound of -1 and an empty short name leave the stored value in force. In the third row
    // "crab" beats the stored fireworks while the stored "0" keeps the sound off; the fourth adds
    // sound 1, which beats that "0", and shows that case is ignored.
    const struct {
        const char* storedScene;  // null: none stored, the crab battle
        const char* storedSound;
        LPCSTR shortName;
        int sound;
        short sceneId;
        short soundOn;
    } cases[] = {
        {nullptr, nullptr, "", -1, CrabBattle, 1},
        {nullptr, nullptr, "fireworks", -1, Fireworks, 1},
        {"闇夜のうちあげ花火", "0", "crab", -1, CrabBattle, 0},
        {"闇夜のうちあげ花火", "0", "CRAB", 1, CrabBattle, 1},
        {nullptr, "1", "", 0, CrabBattle, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shortName) + " sound " + std::to_string(c.sound));
        // Comparing addresses finds the first row because c refers to the array element itself,
        // not a copy.
        if (&c != &cases[0])
            Restart();
        if (c.storedScene)
            WriteSetting(sceneNameKey, c.storedScene);
        if (c.storedSound)
            WriteSetting(soundKey, c.storedSound);
        // Taken after the settings above are stored, so only a write by the run itself can change
        // it. The time is read only if the file exists, as last_write_time throws otherwise.
        const std::filesystem::path profile = windowsDirectory() / "sorane.ini";
        const bool stored = std::filesystem::exists(profile);
        const auto written = stored ? std::filesystem::last_write_time(profile) : std::filesystem::file_time_type();

        ASSERT_EQ(ChooseRunScene(c.shortName, c.sound), 0);
        HWND window = CreateSaver();
        EXPECT_EQ(sceneContext.settings.sceneId, c.sceneId);
        EXPECT_EQ(sceneContext.settings.soundOn, c.soundOn);
        EXPECT_EQ(bool(sceneContext.pictureSlots[0]), FindScene(c.sceneId)->pictures[0] != nullptr)
            << "the chosen scene's pictures are loaded";
        DestroyWindow(window);

        EXPECT_EQ(std::filesystem::exists(profile), stored);
        if (stored) {
            EXPECT_EQ(std::filesystem::last_write_time(profile), written) << "the profile was written";
        }
    }
}

TEST_F(HackModeTest, AnUnknownSceneIsRefusedWithTheKnownNames)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(ChooseRunScene("nonesuch", -1), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(runSceneId, -1);
    EXPECT_NE(said.find("no scene is called nonesuch"), std::string::npos) << said;
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (scene.shortName) {
            // The leading space keeps a name from matching the tail of a longer word.
            EXPECT_NE(said.find(std::string(" ") + scene.shortName), std::string::npos) << said;
        }
    }
}

TEST_F(HackModeTest, TheSaverFollowsTheScreenToANewSizeAndStartsTheSceneAgain)
{
    ASSERT_EQ(ChooseRunScene("fireworks", -1), 0);
    plat::ObjectCounts before = plat::LiveObjects();
    HWND window = CreateSaver();
    // Whatever the scene creates in its first 40 ticks is thus part of the baseline.
    for (int tick = 0; tick < 40; ++tick)
        SendMessage(window, WM_TIMER, sceneTimerId, 0);
    const plat::ObjectCounts running = plat::LiveObjects();

    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        backend().resizeScreen(width, height);
        MSG message;
        // PeekMessage returns at once on an empty queue, where GetMessage would block.
        while (PeekMessage(&message, HWND(), 0, 0, PM_REMOVE))
            DispatchMessage(&message);
        RECT rect;
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect.right - rect.left, width);
        EXPECT_EQ(rect.bottom - rect.top, height);
        ExpectScreen(width, height);
        EXPECT_EQ(plat::LiveObjects(), running) << "the old buffer is gone: " << plat::LiveObjects().describe();

        // The scene draws over the new screen, there and nowhere else.
        bool drawnAtTheFarSide = false;
        // Stops at the first lit pixel, within 200 ticks. At 800 x 600 it samples every second
        // pixel from (400, 300) on.
        for (int tick = 0; tick < 200 && !drawnAtTheFarSide; ++tick) {
            SendMessage(window, WM_TIMER, sceneTimerId, 0);
            for (int y = height / 2; y < height && !drawnAtTheFarSide; y += 2) {
                for (int x = width / 2; x < width && !drawnAtTheFarSide; x += 2)
                    drawnAtTheFarSide = GetPixel(sceneContext.screenDc, x, y) != 0;
            }
        }
        EXPECT_TRUE(drawnAtTheFarSide) << "nothing drawn in the new screen's lower right quarter";
    }
    DestroyWindow(window);
    EXPECT_EQ(plat::LiveObjects(), before) << "left alive: " << plat::LiveObjects().describe();
}

}  // namespace
