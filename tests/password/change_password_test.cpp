// The change-password dialog: its two start states, the checks of OK, the
// stored form it writes, and help.
#include "password/change_password.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "host/saver_main.h"
#include "module/resource_strings.h"
#include "password/password_prompt.h"
#include "password/scramble.h"
#include "platform/dialogs/dialogs.h"
#include "tests/settings/dialog_fixture.h"
#include "tests/settings/write_faults.h"

namespace {

using sorane::testing::DialogDriver;
using sorane::testing::ShownBox;
using sorane::testing::TextOf;

constexpr char promptClass[] = "ChangePasswordTestOwner";

// Box texts are compared exactly, so the period after the Japanese full stop is repeated here as
// the module's string has it.
const ShownBox wrongOld{"パスワード変更",
                        "古いパスワードが正しくありませんでした。.\n\n正しいパスワードを入力してください。", true};
const ShownBox mismatch{"パスワード変更",
                        "新しいパスワードと再入力した新しいパスワードが一致していません。\n\n入力し直してください。",
                        true};

// Looks in the active window, so it finds the dialog's controls while the dialog is in front. With
// a message box or help up it would search that window instead, which is why some steps keep the
// dialog's handle.
HWND Item(int id)
{
    return GetDlgItem(GetActiveWindow(), id);
}

bool Enabled(int id)
{
    return IsWindowEnabled(Item(id)) != 0;
}

// DM_GETDEFID answers with the button's id in the low word and a flag in the high word, so the
// flag has to be cut off.
int DefaultButton()
{
    return LOWORD(DWORD(SendMessage(GetActiveWindow(), DM_GETDEFID, 0, 0)));
}

// Builds the form expected in the profile. At most passwordBufferSize - 1 characters are copied
// into the zeroed array, which keeps a closing zero for the scrambling done in place.
std::string Scrambled(std::string password)
{
    char form[passwordBufferSize] = {};
    password.copy(form, passwordBufferSize - 1);
    ScramblePassword(form);
    return form;
}

// Bit 0x20 separates the two cases of an ASCII letter, so "neu" becomes "NEU" and "NEU" becomes
// "neu"; other characters stay. The tests use it to show that the prompt takes a password in
// either case.
std::string OtherCase(std::string text)
{
    for (char& ch : text) {
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
            ch = char(ch ^ 0x20);
    }
    return text;
}

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// A window of the module, as the saver's: the prompt and help find the
// module's resources through it.
class ModuleWindow {
public:
    explicit ModuleWindow(HINSTANCE instance) : instance_(instance)
    {
        WNDCLASS owner{};
        owner.lpfnWndProc = OwnerProc;
        owner.hInstance = instance;
        owner.lpszClassName = promptClass;
        RegisterClass(&owner);
        window =
            CreateWindow(promptClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(), instance, nullptr);
    }
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    ~ModuleWindow()
    {
        DestroyWindow(window);
        UnregisterClass(promptClass, instance_);
    }
    HWND window;

private:
    HINSTANCE instance_;
};

class ChangePasswordTest : public DialogTest {
protected:
    // The driver's steps must be queued before this call, as RunDialog returns only when the
    // dialog has ended. Steps left over mean that it closed too early and that their checks never
    // ran. The result is 1 when a new password was stored and 0 when the dialog was cancelled.
    int Change(DialogDriver& driver)
    {
        int result = RunDialog(IDD_CHANGE_PASSWORD, DLGCHANGEPASSWORD);
        EXPECT_EQ(driver.StepsLeft(), 0u);
        return result;
    }

    // The whole section is returned, so that a comparison also catches a second or leftover line.
    std::vector<std::string> PasswordLines() const { return SectionLines(passwordSection); }

    // Whether the prompt on wake, protection on, takes this entry.
    bool PromptTakes(const std::string& entry)
    {
        // This changes the profile, so a test checks the stored lines before it asks the prompt.
        WriteSetting(protectKey, "1");
        ModuleWindow saver(instance());
        DialogDriver driver(backend());
        // The entry is queued first, since PromptForPassword does not return until the prompt has
        // closed.
        driver.Then([&] {
            driver.Type(entry);
            driver.Key(VK_RETURN);
        });
        return PromptForPassword(saver.window) == 1;
    }
};

TEST_F(ChangePasswordTest, SettingOpensOnlyTheNewFieldsAndEnterCancelsUntilOneIsTyped)
{
    DialogDriver driver(backend());
    // The steps run in order from inside the dialog's message loop. Keys sent at the end of one
    // step have been handled when the next begins, so each step checks what the previous one
    // typed.
    driver.Then([&] {
        EXPECT_EQ(TextOf(GetActiveWindow()), "パスワードの設定");
        EXPECT_FALSE(Enabled(IDC_OLD_PASSWORD));
        EXPECT_FALSE(Enabled(IDC_OLD_PASSWORD_LABEL));
        for (int id : {IDC_NEW_PASSWORD, IDC_NEW_PASSWORD_LABEL, IDC_CONFIRM_PASSWORD, IDC_CONFIRM_PASSWORD_LABEL})
            EXPECT_TRUE(Enabled(id)) << id;
        // While the new field is empty OK is disabled and Cancel is the default button, so Enter
        // cannot store an empty password here.
        EXPECT_FALSE(Enabled(IDOK));
        EXPECT_EQ(DefaultButton(), IDCANCEL);
        EXPECT_EQ(GetFocus(), newPasswordEdit);
        // The call returns the state that held before it. False means that the dialog had already
        // switched the input method off, and the call at the end of the test reads the state in
        // the same way.
        EXPECT_FALSE(WINNLSEnableIME(HWND(), FALSE)) << "the input method is off in a password field";
        driver.Type("a");
    });
    driver.Then([&] {
        EXPECT_TRUE(Enabled(IDOK));
        EXPECT_EQ(DefaultButton(), IDOK);
        driver.Key(VK_BACK);
    });
    // Deleting the one letter brings the start state back, so Enter now cancels: the result is 0
    // and no profile is made.
    driver.Then([&] {
        EXPECT_FALSE(Enabled(IDOK));
        EXPECT_EQ(DefaultButton(), IDCANCEL);
        driver.Key(VK_RETURN);
    });
    EXPECT_EQ(Change(driver), 0);
    EXPECT_FALSE(ProfileExists());
    EXPECT_TRUE(WINNLSEnableIME(HWND(), TRUE)) << "switched on again when the field lost the focus";
}

TEST_F(ChangePasswordTest, ChangingOpensTheNewFieldsOnlyWhileTheOldOneHoldsText)
{
    StorePassword("secret");
    // The bytes are kept because Escape must leave the file exactly as it was.
    const std::string before = ProfileBytes();
    const int newFields[] = {IDC_NEW_PASSWORD, IDC_NEW_PASSWORD_LABEL, IDC_CONFIRM_PASSWORD,
                             IDC_CONFIRM_PASSWORD_LABEL};
    DialogDriver driver(backend());
    driver.Then([&] {
        for (int id : newFields)
            EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_TRUE(Enabled(IDC_OLD_PASSWORD));
        // Unlike a first setting, OK is enabled with the new field empty, since a password may be
        // changed to the empty one.
        EXPECT_TRUE(Enabled(IDOK));
        EXPECT_EQ(DefaultButton(), IDOK);
        EXPECT_EQ(GetFocus(), oldPasswordEdit);
        // The dialog keeps the scrambled form it read at opening, not the plain password.
        EXPECT_STREQ(storedPassword, Scrambled("secret").c_str());
        // Any text opens the new fields, even a wrong password: the old entry is not checked until
        // OK.
        driver.Type("x");
    });
    driver.Then([&] {
        for (int id : newFields)
            EXPECT_TRUE(Enabled(id)) << id;
        EXPECT_EQ(DefaultButton(), IDOK);
        driver.Key(VK_BACK);
    });
    driver.Then([&] {
        for (int id : newFields)
            EXPECT_FALSE(Enabled(id)) << id;
        driver.Key(VK_ESCAPE);
    });
    EXPECT_EQ(Change(driver), 0);
    EXPECT_EQ(ProfileBytes(), before);
}

// A failed check shows one box, empties the new field and its confirmation, and stores nothing. A
// wrong old entry is emptied too, while a right one is kept, so that the user has just the pair to
// type again.
TEST_F(ChangePasswordTest, OkChecksTheOldPasswordThenThePairAndStoresTheNewForm)
{
    const struct {
        const char* what;
        const char* stored;  // "" for none
        const char* oldEntry;
        const char* newEntry;
        const char* confirmation;
        std::vector<ShownBox> boxes;  // on OK; with one, the dialog stays until Escape
        const char* oldAfter;         // the old field after the box
        int focusAfter;
        // Null means that nothing was stored and that no profile may exist. The empty string is
        // different: it stands for an empty password that was stored.
        const char* storedAfter;  // typed form of what is stored at the end
    } cases[] = {
        {"set, repeated in another case", "", "", "Sora", "SORA", {}, "", 0, "sora"},
        {"set, the two differ", "", "", "abc", "abd", {mismatch}, "", IDC_NEW_PASSWORD, nullptr},
        {"changed, the old one typed in another case", "secret", "SECRET", "neu", "neu", {}, "", 0, "NEU"},
        {"a wrong old one is reported before the pair is compared",
         "secret",
         "nope",
         "a",
         "b",
         {wrongOld},
         "",
         IDC_OLD_PASSWORD,
         "secret"},
        {"the right old one, the pair differs",
         "secret",
         "secret",
         "x",
         "y",
         {mismatch},
         "secret",
         IDC_NEW_PASSWORD,
         "secret"},
        {"changed to the empty password", "secret", "secret", "", "", {}, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0])
            Restart();
        if (*c.stored)
            StorePassword(c.stored);
        {
            // The steps hold these by reference and run inside Change, so both are declared
            // outside the lambdas and live until it returns.
            HWND dialog;
            std::vector<ShownBox> boxes;
            DialogDriver driver(backend());
            driver.Then([&] {
                dialog = GetActiveWindow();
                // With no password stored the old field is disabled and the focus starts in the
                // new one, so the typing begins there.
                if (*c.stored) {
                    driver.Type(c.oldEntry);
                    driver.Key(VK_TAB);
                }
                driver.Type(c.newEntry);
                driver.Key(VK_TAB);
                driver.Type(c.confirmation);
                driver.Key(VK_RETURN);
            });
            if (!c.boxes.empty()) {
                // This step answers the box and records what it showed. The next one runs with the
                // dialog active again, and can look at its fields.
                driver.Then(driver.AnswerBox(dialog, boxes));
                driver.Then([&] {
                    EXPECT_EQ(boxes, c.boxes);
                    EXPECT_EQ(TextOf(newPasswordEdit), "");
                    EXPECT_EQ(TextOf(confirmPasswordEdit), "");
                    EXPECT_EQ(TextOf(oldPasswordEdit), c.oldAfter);
                    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focusAfter);
                    // When a password is being changed, the new fields follow the old one:
                    // disabled after "nope" was emptied, open while "secret" is kept. When one is
                    // being set, OK follows the new field.
                    if (*c.stored)
                        EXPECT_EQ(Enabled(IDC_NEW_PASSWORD), *c.oldAfter != 0);
                    else
                        EXPECT_FALSE(Enabled(IDOK)) << "the new field is empty again";
                    driver.Key(VK_ESCAPE);
                });
            }
            // A case with a box was left by Escape and gives 0; one without ended through OK and
            // gives 1.
            EXPECT_EQ(Change(driver), c.boxes.empty() ? 1 : 0);
        }
        if (!c.storedAfter) {
            EXPECT_FALSE(ProfileExists());
            continue;
        }
        // "Sora" was typed in the first case, yet the form of "sora" is expected: the stored form
        // does not depend on case.
        EXPECT_EQ(PasswordLines(), std::vector<std::string>{std::string(passwordKey) + "=" + Scrambled(c.storedAfter)});
        if (c.boxes.empty()) {
            EXPECT_TRUE(PromptTakes(OtherCase(c.storedAfter))) << "the prompt on wake takes the new password";
        }
    }
}

// The new password is stored before the dialog ends: when it cannot be, the
// dialog says so and stays, and the old password stays in force.
TEST_F(ChangePasswordTest, ANewPasswordThatCannotBeStoredIsToldAndTheOldOneStays)
{
    const struct {
        const char* what;
        WriteFault fault;
        const char* stored;  // "" for none
        bool mended;         // the fault removed and OK again, or Escape
    } cases[] = {
        {"set, the Windows directory below a file, then OK once it is gone", WriteFault::FolderBelowFile, "", true},
        {"changed on a full disk, then Escape", WriteFault::DiskFull, "secret", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0])
            Restart();
        if (*c.stored)
            StorePassword(c.stored);
        // Made after StorePassword, whose own write must still succeed.
        BrokenWrites broken(windowsDirectory(), c.fault);
        // When the fault cannot be produced on this machine, notMade tells why, and the case is
        // skipped with a note instead of failing.
        if (!broken.notMade().empty()) {
            std::cout << "skipped \"" << c.what << "\": " << broken.notMade() << "\n";
            continue;
        }
        // Taken with the fault already in place, so that the later comparisons show the dialog's
        // doing and not the fault's own traces.
        const auto before = TreeOf(windowsDirectory());
        {
            HWND dialog;
            std::vector<ShownBox> boxes;
            DialogDriver driver(backend());
            driver.Then([&] {
                dialog = GetActiveWindow();
                if (*c.stored) {
                    driver.Type(c.stored);
                    driver.Key(VK_TAB);
                }
                driver.Type("neu");
                driver.Key(VK_TAB);
                driver.Type("neu");
                driver.Key(VK_RETURN);
            });
            driver.Then([&] {
                EXPECT_EQ(GetWindow(GetActiveWindow(), GW_OWNER), dialog) << "the box is the dialog's";
                // AnswerBox returns a step without running it. The second pair of brackets runs it
                // at once, after the owner has been checked with the box still up.
                driver.AnswerBox(dialog, boxes)();
            });
            driver.Then([&] {
                const ShownBox notStored{"パスワード変更", broken.BoxText("パスワードを保存できませんでした。"), true};
                EXPECT_EQ(boxes, std::vector<ShownBox>{notStored});
                EXPECT_EQ(GetActiveWindow(), dialog) << "the dialog stays open";
                // Unlike after a failed check, the fields keep their text, so Enter alone is
                // enough to try again once the fault is gone.
                EXPECT_EQ(TextOf(oldPasswordEdit), c.stored);
                EXPECT_EQ(TextOf(newPasswordEdit), "neu");
                EXPECT_EQ(TextOf(confirmPasswordEdit), "neu");
                EXPECT_EQ(TreeOf(windowsDirectory()), before) << "nothing written";
                if (c.mended)
                    broken.Mend();
                driver.Key(c.mended ? VK_RETURN : VK_ESCAPE);
            });
            EXPECT_EQ(Change(driver), c.mended ? 1 : 0);
        }
        if (!c.mended) {
            EXPECT_EQ(TreeOf(windowsDirectory()), before) << "Escape writes nothing";
        }
        // The case left by Escape still has its fault here. It has to go before PromptTakes, which
        // writes a setting to the same profile.
        broken.Mend();
        const std::string inForce = c.mended ? "neu" : c.stored;
        EXPECT_EQ(PasswordLines(), std::vector<std::string>{std::string(passwordKey) + "=" + Scrambled(inForce)});
        EXPECT_TRUE(PromptTakes(OtherCase(inForce))) << "the prompt on wake takes the password in force";
    }
}

TEST_F(ChangePasswordTest, TheStoredPasswordIsTheOneReadAtOpening)
{
    StorePassword("first");
    DialogDriver driver(backend());
    driver.Then([&] {
        // Changes the profile while the dialog is open. "first" is still accepted, because OK
        // checks against the form read at opening, and "third" then replaces "second" in the file.
        StorePassword("second");
        driver.Type("first");
        driver.Key(VK_TAB);
        driver.Type("third");
        driver.Key(VK_TAB);
        driver.Type("third");
        driver.Key(VK_RETURN);
    });
    EXPECT_EQ(Change(driver), 1);
    EXPECT_EQ(PasswordLines(), std::vector<std::string>{std::string(passwordKey) + "=" + Scrambled("third")});
}

}  // namespace

namespace {

// The help window, opened by WinHelp for the module's "control.hlp".
HWND HelpWindowOpenedBy(HWND owner)
{
    // WinHelp gives back no handle, so the new window is recognised by the change of the active
    // one. The result is null when the call fails, and also when the active window stays the same.
    HWND before = GetActiveWindow();
    if (!WinHelp(owner, "control.hlp", HELP_CONTEXT, passwordHelpContext))
        return HWND();
    HWND help = GetActiveWindow();
    return help != before ? help : HWND();
}

TEST_F(ChangePasswordTest, HelpOpensFromItsButtonAndF1AndClosesWithTheDialog)
{
    // With help up, the dialog is no longer the active window.
    using Act = std::function<void(DialogDriver&, HWND dialog)>;
    const struct {
        const char* what;
        Act open;
        Act end;
        int result;
    } cases[] = {
        {"the Help button, then OK",
         [](DialogDriver& d, HWND dialog) { d.Click(GetDlgItem(dialog, IDC_PASSWORD_HELP)); },
         [](DialogDriver& d, HWND) {
             // Keys go to the active window, which is now the help window. The click brings the
             // dialog back to the front and puts the focus in the new field.
             d.Click(newPasswordEdit);
             d.Type("sora");
             d.Key(VK_TAB);
             d.Type("sora");
             d.Key(VK_RETURN);
         },
         1},
        {"F1, then Cancel", [](DialogDriver& d, HWND) { d.Key(VK_F1); },
         [](DialogDriver& d, HWND dialog) { d.Click(GetDlgItem(dialog, IDCANCEL)); }, 0},
        {"Alt+H, then Escape", [](DialogDriver& d, HWND) { d.Key('H', false, true); },
         [](DialogDriver& d, HWND) {
             // Escape must reach the dialog and not the help window, so the dialog is clicked
             // first.
             d.Click(newPasswordEdit);
             d.Key(VK_ESCAPE);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases[0])
            Restart();
        // F1 comes through the saver's hook, as in the running program.
        helpMessage = RegisterWindowMessage(settingsSection);
        // The help message is registered before the hook goes in, since that message is what F1 is
        // turned into. The hook is put in for each case and taken out at its end, because the
        // fixture expects no counted object to be left.
        nextHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
        HWND dialog, help;
        DialogDriver driver(backend());
        driver.Then([&] {
            dialog = GetActiveWindow();
            c.open(driver, dialog);
        });
        driver.Then([&] {
            help = GetActiveWindow();
            EXPECT_NE(help, dialog) << "the help window comes up beside the dialog";
            EXPECT_TRUE(IsWindowVisible(help));
            // The dialog sets this flag when help has opened, and looks at it on closing to decide
            // whether to ask help to quit.
            EXPECT_NE(helpOpened, 0);
            c.end(driver, dialog);
        });
        EXPECT_EQ(Change(driver), c.result);
        EXPECT_FALSE(IsWindow(help)) << "closed with the dialog";
        UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    }
}

// A help window that the dialog did not open is closed by it only once help
// opened from the dialog earlier in the program's run, and never after help
// failed to open.
TEST_F(ChangePasswordTest, TheDialogAsksHelpToQuitOnlyOnceItOpenedIt)
{
    // Owns a help window that has nothing to do with the dialog, to see whether the dialog closes
    // that one.
    ModuleWindow other(instance());
    HWND dialog;
    std::vector<ShownBox> boxes;
    // One run of the dialog: it notes the handle, makes a separate step of each act and then
    // clicks Cancel. Cancel is found through the noted handle, since help may be the active window
    // by then.
    auto cancelAfter = [&](std::vector<std::function<void(DialogDriver&)>> acts) {
        DialogDriver driver(backend());
        driver.Then([&] { dialog = GetActiveWindow(); });
        for (auto& act : acts)
            driver.Then([&driver, act] { act(driver); });
        driver.Then([&] { driver.Click(GetDlgItem(dialog, IDCANCEL)); });
        EXPECT_EQ(Change(driver), 0);
    };
    auto pressHelp = [](DialogDriver& d) { d.Click(Item(IDC_PASSWORD_HELP)); };

    HWND help = HelpWindowOpenedBy(other.window);
    ASSERT_TRUE(help) << "the module's control.hlp has topic 9000";
    cancelAfter({});
    EXPECT_TRUE(IsWindow(help)) << "no quit request before help opened from the dialog";

    const std::string shipped = helpFile;
    // With this file WinHelp fails and the memory message comes up. The name has 10 characters
    // against the 11 of "control.hlp", so it fits the buffer. The right name goes back straight
    // after the run, for the later ones need it.
    lstrcpy(helpFile, "nohelp.hlp");
    cancelAfter({pressHelp, [&](DialogDriver& d) { d.AnswerBox(dialog, boxes)(); }});
    lstrcpy(helpFile, shipped.c_str());
    const ShownBox noMemory{"ソラネ",
                            "ヘルプを起動するのに必要なメモリが足りません。."
                            "\n\nいくつかのWindowsアプリケーションを終了して、やり直してください。"};
    EXPECT_EQ(boxes, std::vector<ShownBox>{noMemory});
    // A failed attempt leaves the flag at 0, which is why the other window's help survives this
    // run.
    EXPECT_EQ(helpOpened, 0);
    EXPECT_TRUE(IsWindow(help)) << "none after help failed to open";

    // This time help opens and the flag is set, so closing the dialog also closes the help window
    // that the other owner had brought up.
    cancelAfter({pressHelp});
    EXPECT_FALSE(IsWindow(help));

    help = HelpWindowOpenedBy(other.window);
    ASSERT_TRUE(help);
    // The same run without acts as the first one, with the opposite outcome: the flag set by the
    // run before still holds, so help is asked to quit.
    cancelAfter({});
    EXPECT_FALSE(IsWindow(help)) << "the flag stays set for later runs of the dialog";
}

}  // namespace
