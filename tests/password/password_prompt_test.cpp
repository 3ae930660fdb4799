// The prompt as a user meets it: the saver runs, a key wakes it, the prompt
// comes up over the animation and takes what is typed.
#include "password/password_prompt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/saver_main.h"
#include "platform/dialogs/dialogs.h"
#include "scenes/crab_battle.h"
#include "scenes/scene_context.h"
#include "tests/host/saver_fixture.h"

namespace {

// Looks taken while the program's loops run, at given times.
std::vector<std::pair<std::uint32_t, std::function<void()>>> looks;

// The timer procedure set in SetUp. Timer messages are dispatched by whichever message loop is
// running, so looks also run while the prompt or its notice is up. Each look runs once, on the
// first tick at or after its time; its emptied entry stays in the list.
void RunDueLooks(HWND, UINT, UINT, DWORD)
{
    std::uint32_t now = GetTickCount();
    for (auto& [at, look] : looks) {
        if (look && at <= now) {
            // Taken out of the list before the call: a look may send messages or let a loop run,
            // and a tick arriving meanwhile must not start it again. A look must not call Look
            // itself, since growing the vector would invalidate this iteration.
            auto due = std::move(look);
            look = nullptr;
            due();
        }
    }
}

std::string TextOf(HWND window)
{
    char text[64] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

// Holds a running saver protected by a known password. A test first queues keys and looks at
// offsets from start, then calls RunUntilClosed, which plays them all. Looks mostly copy what they
// see into the test's locals, and the expectations follow once the loop has ended.
class PasswordPromptTest : public SaverTest {
protected:
    void SetUp() override
    {
        SaverTest::SetUp();
        WriteSetting("PWProtected", "1");
        StorePassword("Secret 1");  // a blank inside, as the profile keeps it
        // The list is global, and looks left from an earlier test hold references to locals that
        // no longer exist.
        looks.clear();
        start = now();
        // A tick every 50 ms means a look can run up to about 50 ms after its time, so tests leave
        // a wider gap before the next key.
        lookTimer = SetTimer(HWND(), 0, 50, RunDueLooks);
        GiveUpAfter(20000);
        ASSERT_TRUE(CreateSaverWindow(instance(), HINSTANCE()));
        // Kept as a copy so that tests can still ask IsWindow about the handle after the saver has
        // closed.
        saver = sceneContext.saverWindow;
        srand(5);  // in place of the time the saver seeded with
    }

    void TearDown() override
    {
        // Stopped before the base class tears down, because pending looks refer to locals of the
        // test body, which has already returned.
        KillTimer(HWND(), lookTimer);
        SaverTest::TearDown();
    }

    // Queues a press and its release at the same time, press first. Only the press carries text; a
    // key such as Shift has none and so wakes the saver without entering anything.
    void Key(std::uint32_t at, int key, std::string text = "")
    {
        plat::InputEvent down;
        down.kind = plat::InputEvent::Kind::KeyDown;
        down.key = key;
        down.text = std::move(text);
        plat::InputEvent up = down;
        up.kind = plat::InputEvent::Kind::KeyUp;
        up.text.clear();
        backend().pushInput(down, start + at);
        backend().pushInput(up, start + at);
    }

    // Types ASCII text one key per character, 10 ms apart, from `at` on.
    void Type(std::uint32_t at, const std::string& text)
    {
        for (char c : text) {
            // Letter key codes are the capitals, so 'e' is sent as key 'E' (0x45) with the text
            // "e". Capitals, digits and the blank already equal their codes. The case typed is
            // carried by the text alone; no Shift is sent.
            int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            Key(at, key, std::string(1, c));
            at += 10;
        }
    }

    // Stores an absolute time, which RunDueLooks compares with GetTickCount; start must therefore
    // come from the same clock.
    void Look(std::uint32_t at, std::function<void()> look) { looks.emplace_back(start + at, std::move(look)); }

    // Runs the saver's message loop until it closes: the time it closed at.
    std::uint32_t RunUntilClosed()
    {
        EXPECT_EQ(RunUntilQuit(), 0);
        return now() - start;
    }

    std::uint32_t start = 0;
    UINT lookTimer = 0;
    HWND saver;
};

TEST_F(PasswordPromptTest, RightEntryInEitherCaseClosesTheSaver)
{
    for (const char* entry : {"Secret 1", "SECRET 1", "secret 1"}) {
        SCOPED_TRACE(entry);
        Restart();
        HWND prompt;
        Key(100, VK_SHIFT);
        Look(300, [&] { prompt = GetActiveWindow(); });
        Type(400, entry);
        Key(700, VK_RETURN, "\r");
        // Closing exactly at the Return shows that this key opened the saver, not the Shift at 100
        // or a typed character.
        EXPECT_EQ(RunUntilClosed(), 700u);
        EXPECT_NE(prompt, saver);
        EXPECT_FALSE(IsWindow(saver));
    }
}

TEST_F(PasswordPromptTest, PromptIsCentredCaptionedAndHoldsItsGround)
{
    HWND prompt, owner;
    int fieldId = 0;
    std::string caption;
    RECT frame{};
    UINT closeState = 0;
    bool stayedUp = false;
    CrabBattleState crabsBefore{}, crabsAfter{};
    Key(100, VK_SHIFT);
    Look(300, [&] {
        prompt = GetActiveWindow();
        owner = HWND(GetWindowWord(prompt, GWW_HWNDPARENT));
        caption = TextOf(prompt);
        fieldId = GetDlgCtrlID(GetFocus());
        GetWindowRect(prompt, &frame);
        // EnableMenuItem returns the state the item had before the call, so this reads whether
        // Close was already grey even though it greys it as well.
        closeState = UINT(EnableMenuItem(GetSystemMenu(prompt, FALSE), SC_CLOSE, MF_GRAYED | MF_DISABLED));
        for (WPARAM command : {SC_CLOSE, SC_TASKLIST, SC_HOTKEY, SC_NEXTWINDOW, SC_PREVWINDOW})
            SendMessage(prompt, WM_SYSCOMMAND, command, 0);
        crabsBefore = crabBattleState;
    });
    // The first look was 1150 ms earlier, 23 ticks. As 23 is not a multiple of 6, the countdown
    // has not come round to its earlier value.
    Look(1450, [&] {
        stayedUp = IsWindow(prompt) && GetActiveWindow() == prompt;
        crabsAfter = crabBattleState;
    });
    Type(1600, "Secret 1");
    Key(1800, VK_RETURN, "\r");
    EXPECT_EQ(RunUntilClosed(), 1800u);

    EXPECT_EQ(caption, "ソラネ");
    EXPECT_EQ(owner, saver);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Each half is rounded down by itself, which matters for odd sizes: a screen of 640 and a
    // width of 301 give 320 - 150 = 170, whereas (640 - 301) / 2 would give 169.
    EXPECT_EQ(frame.left, screenWidth / 2 - width / 2);
    EXPECT_EQ(frame.top, screenHeight / 2 - height / 2);
    EXPECT_EQ(fieldId, IDC_PROMPT_PASSWORD) << "the password field has the focus";
    EXPECT_EQ(closeState, MF_GRAYED | MF_DISABLED) << "Close was greyed already";
    EXPECT_TRUE(stayedUp) << "Close, task list, hot key and window switching did nothing";
    // 23 ticks later: the formation's countdown, which runs over 6 ticks, moved.
    EXPECT_NE(crabsBefore.moveCountdown, crabsAfter.moveCountdown) << "the crabs went on behind the prompt";
}

TEST_F(PasswordPromptTest, WrongEntryShowsTheNoticeAndTheSaverRunsOn)
{
    HWND prompt, notice, noticeOwner, freshPrompt;
    HICON promptIcon, noticeIcon;
    std::string noticeCaption;
    // Starts at -1 so that a look that never ran cannot pass for an empty field.
    int freshFieldLength = -1;
    bool saverAliveAfterNotice = false;
    Key(100, VK_SHIFT);
    Look(200, [&] {
        prompt = GetActiveWindow();
        // The icon handle is the low word of the message result, hence the cut to WORD before
        // comparing it with LoadIcon.
        promptIcon = HICON(WORD(SendDlgItemMessage(prompt, IDC_PROMPT_ICON, STM_GETICON, 0, 0)));
    });
    // Only the start of the stored "Secret 1", so a match on a prefix would show up here.
    Type(300, "secret");
    Key(500, VK_RETURN, "\r");
    Look(700, [&] {
        notice = GetActiveWindow();
        noticeOwner = HWND(GetWindowWord(notice, GWW_HWNDPARENT));
        noticeCaption = TextOf(notice);
        noticeIcon = HICON(WORD(SendDlgItemMessage(notice, IDC_PROMPT_ICON, STM_GETICON, 0, 0)));
    });
    Key(900, VK_RETURN, "\r");  // dismisses the notice, which ends the prompt
    // Both halves count: the prompt must be gone, and the saver must have outlived it.
    Look(1200, [&] { saverAliveAfterNotice = IsWindow(saver) && !IsWindow(prompt); });
    Key(1500, VK_SHIFT);
    Look(1700, [&] {
        freshPrompt = GetActiveWindow();
        freshFieldLength = GetWindowTextLength(GetDlgItem(freshPrompt, IDC_PROMPT_PASSWORD));
    });
    Type(1800, "secret 1");
    Key(2000, VK_RETURN, "\r");
    EXPECT_EQ(RunUntilClosed(), 2000u);

    EXPECT_EQ(promptIcon, LoadIcon(HINSTANCE(), IDI_EXCLAMATION));
    EXPECT_NE(notice, prompt);
    EXPECT_EQ(noticeOwner, prompt);
    EXPECT_EQ(noticeCaption, "ソラネ");
    EXPECT_EQ(noticeIcon, LoadIcon(HINSTANCE(), IDI_HAND));
    EXPECT_TRUE(saverAliveAfterNotice);
    EXPECT_NE(freshPrompt, saver);
    EXPECT_EQ(freshFieldLength, 0) << "a fresh prompt, an empty field";
}

TEST_F(PasswordPromptTest, CancelAndEscapeLetTheSaverRunOn)
{
    bool escapedPromptGone = false, cancelledPromptGone = false;
    HWND prompt;
    Key(100, VK_SHIFT);
    Key(300, VK_ESCAPE, "\x1b");
    Look(500, [&] { escapedPromptGone = GetActiveWindow() == saver; });
    Key(700, VK_SHIFT);
    Look(900, [&] {
        prompt = GetActiveWindow();
        RECT button;
        GetWindowRect(GetDlgItem(prompt, IDCANCEL), &button);
        plat::InputEvent click;
        click.kind = plat::InputEvent::Kind::ButtonDown;
        // GetWindowRect gives screen coordinates, so the middle of the button is where the pointer
        // event has to land.
        click.x = (button.left + button.right) / 2;
        click.y = (button.top + button.bottom) / 2;
        backend().pushInputNow(click);
        // The same event is reused for the release, so it falls on the same point as the press.
        click.kind = plat::InputEvent::Kind::ButtonUp;
        backend().pushInputNow(click);
    });
    Look(1200, [&] { cancelledPromptGone = !IsWindow(prompt) && IsWindow(saver); });
    Key(1500, VK_SHIFT);
    Type(1700, "Secret 1");
    Key(1900, VK_RETURN, "\r");
    EXPECT_EQ(RunUntilClosed(), 1900u);
    EXPECT_TRUE(escapedPromptGone);
    EXPECT_TRUE(cancelledPromptGone);
}

TEST_F(PasswordPromptTest, TheFieldStopsAtTwentyCharacters)
{
    StorePassword("abcdefghijklmnopqrst");
    std::string field;
    Key(100, VK_SHIFT);
    // Twenty-five letters, the last at 540 ms, before the look at 700. The stored password is the
    // first twenty, so the Return is accepted only if the other five were dropped.
    Type(300, "abcdefghijklmnopqrstuvwxy");
    Look(700, [&] { field = TextOf(GetDlgItem(GetActiveWindow(), 107)); });
    Key(800, VK_RETURN, "\r");
    EXPECT_EQ(RunUntilClosed(), 800u);
    EXPECT_EQ(field, "abcdefghijklmnopqrst");
}

TEST_F(PasswordPromptTest, EmptyEntryMatchesWhenNoPasswordIsStored)
{
    StorePassword("");
    Key(100, VK_SHIFT);
    Key(300, VK_RETURN, "\r");
    EXPECT_EQ(RunUntilClosed(), 300u);
}

// A settings file that has become unreadable since the saver started (here a
// folder in its place, which root cannot read either) leaves the protection
// as the run began, and no entry opens the saver, not even the empty one its
// unread password would have given; once readable again the password works.
TEST_F(PasswordPromptTest, SettingsThatBecameUnreadableKeepTheProtectionAndMatchNoEntry)
{
    const std::filesystem::path profile = windowsDirectory() / "sorane.ini";
    const std::filesystem::path aside = windowsDirectory() / "aside.ini";
    std::filesystem::rename(profile, aside);
    std::filesystem::create_directory(profile);
    HWND prompt{}, notice{};
    bool saverAliveAfterNotice = false;
    Key(100, VK_SHIFT);
    Look(200, [&] { prompt = GetActiveWindow(); });
    Key(300, VK_RETURN, "\r");  // the empty entry
    Look(500, [&] { notice = GetActiveWindow(); });
    Key(700, VK_RETURN, "\r");
    Look(900, [&] {
        saverAliveAfterNotice = IsWindow(saver) && !IsWindow(prompt);
        // The folder has to go before the file can take its name back. This look is due at 900,
        // leaving time for the file to be readable before the next wake at 1000.
        std::filesystem::remove(profile);
        std::filesystem::rename(aside, profile);
    });
    Key(1000, VK_SHIFT);
    Type(1200, "secret 1");
    Key(1400, VK_RETURN, "\r");
    EXPECT_EQ(RunUntilClosed(), 1400u);
    EXPECT_NE(prompt, saver) << "no prompt: the unreadable file read as no protection";
    EXPECT_NE(notice, prompt) << "the empty entry was not refused";
    EXPECT_TRUE(saverAliveAfterNotice);
}

}  // namespace
