#include "host/saver_main.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dialogs/dialogs.h"
#include "scenes/scene_context.h"
#include "tests/host/saver_fixture.h"

namespace {

plat::InputEvent KeyDown(int key)
{
    plat::InputEvent event;
    event.kind = plat::InputEvent::Kind::KeyDown;
    event.key = key;
    return event;
}

// The command line is taken by value, so SaverMain gets a writable buffer that lives until it
// returns.
int RunSaverMain(HINSTANCE instance, HINSTANCE previous, std::string commandLine)
{
    return SaverMain(instance, previous, commandLine.data(), SW_SHOWNORMAL);
}

// A window of the test's own, whose timer looks in on the program while its
// message loops run: what is active then, and whether the help hook is in.
struct Probe {
    HWND window;
    bool looked = false;
    HWND activeWindow;  // at the first look
    HWND activeOwner;
    // Stays -1 if the probe never looked, which no real count can equal.
    int hooks = -1;
    HWND helpPostedTo;
};
// Global because the window procedure has no other way to reach it; SetUp resets it for each run.
Probe probe;

LRESULT ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the first tick counts. Later ticks would overwrite the record and cancel again.
    if (message == WM_TIMER && !probe.looked) {
        probe.looked = true;
        probe.activeWindow = GetActiveWindow();
        // For a top-level window the parent word holds its owner.
        probe.activeOwner = HWND(GetWindowWord(probe.activeWindow, GWW_HWNDPARENT));
        probe.hooks = plat::LiveObjects()[plat::ObjectKind::Hook];
        // Hands an F1 press straight to the installed message filter hooks, as a dialog's loop
        // would, so no keyboard input is needed.
        MSG f1{};
        f1.hwnd = window;
        f1.message = WM_KEYDOWN;
        f1.wParam = VK_F1;
        CallMsgFilter(&f1, MSGF_DIALOGBOX);
        // A settings dialog is cancelled; the saver is left to its key.
        if (probe.activeWindow != sceneContext.saverWindow)
            PostMessage(probe.activeWindow, WM_COMMAND, IDCANCEL, 0);
    } else if (helpMessage && message == helpMessage) {
        // The test for a nonzero helpMessage matters: before it is registered it is 0, which would
        // match WM_NULL.
        probe.helpPostedTo = window;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class SaverMainTest : public SaverTest {
protected:
    void SetUp() override
    {
        SaverTest::SetUp();
        WNDCLASS probeClass{};
        probeClass.lpfnWndProc = ProbeProc;
        probeClass.hInstance = instance();
        probeClass.lpszClassName = "SaverMainProbe";
        ASSERT_TRUE(RegisterClass(&probeClass));
        probe = {};
        probe.window = CreateWindow("SaverMainProbe", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, HWND(), HMENU(),
                                    instance(), nullptr);
        // The "c" forms take the active window as the dialog's owner, so the probe has to be
        // active before SaverMain starts.
        SetActiveWindow(probe.window);
        // The first tick at 100 ms comes well before the key that tests queue at 500 ms, so the
        // probe looks while the saver is still up.
        SetTimer(probe.window, 1, 100, nullptr);
        GiveUpAfter(10000);
    }

    void TearDown() override
    {
        // The window goes first, while the module that owns its class is still loaded.
        DestroyWindow(probe.window);
        SaverTest::TearDown();
    }
};

TEST_F(SaverMainTest, SaveFormsRunTheSaverUntilItWakes)
{
    for (const char* commandLine : {"/s", "-s", "s", "/S", "-S", "S"}) {
        SCOPED_TRACE(std::string("command line \"") + commandLine + "\"");
        Restart();
        // Read again in every round, because Restart does not set the clock back.
        std::uint32_t start = now();
        backend().pushInput(KeyDown(VK_SHIFT), start + 500);
        EXPECT_EQ(RunSaverMain(instance(), HINSTANCE(), commandLine), 0);
        // The handle keeps its value after the window is destroyed, so this shows that a window
        // was made and the next check that it is gone.
        EXPECT_TRUE(sceneContext.saverWindow);
        EXPECT_FALSE(IsWindow(sceneContext.saverWindow)) << "closed by the key";
        EXPECT_EQ(probe.activeWindow, sceneContext.saverWindow);
        EXPECT_GE(now(), start + 500);
    }
}

// Settings that cannot be read might hold a password: "/s" does not start
// a saver that would close on a key, and says why; a daemon's run (which
// never asks for a password) goes on with the defaults, saying it once.
// Root reads every file, so the faults are those no permission lifts.
TEST_F(SaverMainTest, AProfileThatCannotBeReadStopsTheSaverButNotADaemonsRun)
{
    const struct {
        const char* what;
        const char* reason;
    } cases[] = {
        {"sorane.ini a folder", "Is a directory"},
        {"sorane.ini a link to another user's file", "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        for (bool daemon : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (daemon ? ", a daemon's run" : ", /s"));
            Restart();
            const std::filesystem::path profile = windowsDirectory() / "sorane.ini";
            if (&c == &cases[0]) {
                std::filesystem::create_directory(profile);
            } else {
                const std::filesystem::path other = windowsDirectory() / "other.ini";
                std::ofstream(other) << "[ScreenSaver.Bomb]\nPWProtected=1\n";
                ASSERT_EQ(chown(other.c_str(), 65534, 65534), 0);
                std::filesystem::create_symlink(other, profile);
            }
            if (daemon) {
                ASSERT_EQ(ChooseRunScene("", -1), 0);
            }
            backend().pushInput(KeyDown(VK_SHIFT), now() + 500);
            testing::internal::CaptureStderr();
            const int result = RunSaverMain(instance(), HINSTANCE(), "/s");
            const std::string said = testing::internal::GetCapturedStderr();
            const std::string expected =
                "sorane: cannot read the settings file " + profile.string() + ": " + c.reason +
                (daemon ? "; running on the default settings\n" : "; the screen saver does not start\n");
            EXPECT_EQ(said, expected);
            EXPECT_EQ(result, daemon ? 0 : 1);
            EXPECT_EQ(bool(sceneContext.saverWindow), daemon) << "a saver window was made";
            if (daemon) {
                EXPECT_EQ(sceneContext.settings.passwordProtected, 0);
            }
        }
    }
}

// The settings dialog, owned by the window that was active for the "c"
// forms and by none for anything else; the probe cancels it.
TEST_F(SaverMainTest, OtherFormsRunTheSettingsDialog)
{
    // The match is exact: "/s " with a trailing space or "/c 1234" is none of the known forms and
    // opens the dialog without an owner.
    const struct {
        const char* commandLine;
        bool owned;
    } cases[] = {
        {"/c", true}, {"-c", true},   {"c", true},    {"/C", true},       {"-C", true},  {"C", true},
        {"", false},  {"/s ", false}, {" /s", false}, {"/c 1234", false}, {"/p", false}, {"ss", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("command line \"") + c.commandLine + "\"");
        Restart();
        // A made-up handle left from before; it must be cleared by SaverMain for the check below
        // to pass.
        sceneContext.saverWindow = HWND(WORD(99));
        EXPECT_EQ(RunSaverMain(instance(), HINSTANCE(), c.commandLine), 1);
        EXPECT_FALSE(sceneContext.saverWindow) << "no saver window while configuring";
        // Without a look the recorded handles would be empty and the checks after this would mean
        // nothing.
        ASSERT_TRUE(probe.looked);
        EXPECT_NE(probe.activeWindow, probe.window) << "a dialog was up";
        EXPECT_EQ(probe.activeOwner, c.owned ? probe.window : HWND());
    }
}

TEST_F(SaverMainTest, SecondCopyStartedToSaveEndsAtOnceWithZero)
{
    std::uint32_t start = now();
    plat::ObjectCounts before = plat::LiveObjects();
    // A nonzero previous instance is how a 16-bit Windows program learns that another copy is
    // running.
    EXPECT_EQ(RunSaverMain(instance(), HINSTANCE(WORD(1)), "/s"), 0);
    EXPECT_FALSE(sceneContext.saverWindow);
    // The virtual clock has not moved, so the copy did not wait for anything.
    EXPECT_EQ(now(), start);
    EXPECT_FALSE(probe.looked) << "no message loop ran";
    EXPECT_EQ(plat::LiveObjects(), before) << "the hook is gone again";
    // The class was never registered, so this copy could still make its window.
    EXPECT_TRUE(CreateSaverWindow(instance(), HINSTANCE()));
}

TEST_F(SaverMainTest, HelpHookIsInPlaceWhileTheProgramRunsAndGoneAfter)
{
    // Counted relative to this value, so hooks that exist for other reasons do not disturb the
    // test.
    int hooksBefore = plat::LiveObjects()[plat::ObjectKind::Hook];
    backend().pushInput(KeyDown(VK_SHIFT), now() + 500);
    EXPECT_EQ(RunSaverMain(instance(), HINSTANCE(), "/s"), 0);
    EXPECT_EQ(probe.hooks, hooksBefore + 1);
    EXPECT_EQ(probe.helpPostedTo, probe.window) << "F1 turned into the help message";
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::Hook], hooksBefore);
}

}  // namespace
