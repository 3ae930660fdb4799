/*
 * Gives every saver test a fresh start: a temporary Windows directory, cleared globals and a
 * loaded module image. SetUp names the directory in SORANE_WINDIR before the base layer starts,
 * and TearDown removes it last, after the window, image and layer are gone. The other helpers
 * write settings and passwords to the profile, or arm a timer that throws when a test runs too
 * long.
 */
#include "tests/host/saver_fixture.h"

#include <stdlib.h>

#include <stdexcept>

#include "host/saver_default_proc.h"
#include "host/saver_main.h"
#include "module/profile_reads.h"
#include "module/resource_strings.h"
#include "password/password_prompt.h"
#include "password/scramble.h"
#include "scenes/scene_catalogue.h"
#include "scenes/scene_context.h"
#include "sorane_resources.h"

namespace {

// Everything the saver keeps between messages, as at program start.
void ResetSaverState()
{
    // This also empties settingsSection and profileFile, so SetUp has to call it before loading
    // the texts.
    sceneContext = {};
    ResetSceneStates();
    mouseSeen = 0;
    firstCursorPos = {};
    wakeActive = 0;
    imeWasEnabled = 0;
    noticeShowing = 0;
    noticeClosing = 0;
    promptImeWasEnabled = 0;
    noticeThunk = nullptr;
    helpMessage = 0;
    hookThunk = nullptr;
    nextHook = nullptr;
    settingsSection[0] = 0;
    profileFile[0] = 0;
    runSceneId = -1;
    runSound = -1;
    daemonRun = 0;
    readError = 0;
}

void GiveUp(HWND, UINT, UINT, DWORD)
{
    throw std::runtime_error("the program did not close in time");
}

}  // namespace

void SaverTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "sorane-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    windowsDirectory_ = pattern;
    setenv("SORANE_WINDIR", windowsDirectory_.c_str(), 1);

    LayerTest::SetUp();
    ResetSaverState();
    instance_ = plat::LoadModuleImage(kSoraneModule);
    ASSERT_TRUE(instance_);
    moduleInstance = instance_;
    LoadString(instance_, IDS_SETTINGS_SECTION, settingsSection, sizeof settingsSection);
    LoadResourceStrings();
}

void SaverTest::TearDown()
{
    if (watchdog_)
        KillTimer(HWND(), watchdog_);
    watchdog_ = 0;
    // What a failed test may have left behind.
    if (IsWindow(sceneContext.saverWindow))
        DestroyWindow(sceneContext.saverWindow);
    plat::FreeModuleImage(instance_);
    LayerTest::TearDown();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(windowsDirectory_, ignored);
    unsetenv("SORANE_WINDIR");
}

void SaverTest::GiveUpAfter(std::uint32_t ms)
{
    watchdog_ = SetTimer(HWND(), 0, UINT(ms), GiveUp);
}

void SaverTest::WriteSetting(LPCSTR key, LPCSTR value)
{
    ASSERT_TRUE(WritePrivateProfileString(settingsSection, key, value, profileFile));
}

void SaverTest::StorePassword(std::string password)
{
    // The zeroed buffer and the limit of one less than its size keep a terminating null; a longer
    // password is cut.
    char form[passwordBufferSize] = {};
    password.copy(form, passwordBufferSize - 1);
    // Scrambles the buffer in place, so the profile receives the scrambled form and not the plain
    // password.
    ScramblePassword(form);
    ASSERT_TRUE(WritePrivateProfileString(passwordSection, passwordKey, form, profileFile));
}
