// Single-line edit fields: the buffer's rules, then the field in a dialog
// with the keyboard, the mouse, the messages and the password style.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dialogs/clipboard.h"
#include "platform/dialogs/edit_buffer.h"
#include "tests/platform/dialogs/dialog_fixture.h"

namespace dialog_test {

namespace {

using plat::dialogs::EditBuffer;
using ::testing::ElementsAre;
using Move = EditBuffer::Move;

// 日 and 本 are two bytes each in CP932.
TEST(EditBufferTest, TheLimitCountsBytesAndNeverSplitsACharacter) {
    // The pieces in `typed` go in one after another, each at the caret the last one left.
    // `lastFitted` is the answer to the last piece only.
    struct Case {
        std::size_t limit;
        std::vector<const char*> typed;
        const char* text;
        bool lastFitted;
    };
    // In the first case "ab" and 日 take 4 of 5 bytes and 本 would need 6, so it is left out whole.
    // The second case then shows that the free fifth byte still takes "c". In the fourth, one byte
    // is free and 日 needs two, so nothing of it goes in.
    const Case cases[] = {
        {5, {"ab", "日本"}, "ab日", false}, {5, {"ab", "日本", "c"}, "ab日c", true}, {3, {"a日本"}, "a日", false},
        {2, {"a", "日"}, "a", false},       {0, {"日本語"}, "日本語", true},  // 0: the largest limit
    };
    for (const Case& c : cases) {
        EditBuffer b;
        b.setLimit(c.limit);
        bool fitted = true;
        for (const char* t : c.typed) fitted = b.replaceSelection(t);
        EXPECT_EQ(b.text(), c.text) << c.limit;
        EXPECT_EQ(fitted, c.lastFitted) << c.limit;
        // The caret is a byte position and stands behind whatever went in, also when the text was
        // cut.
        EXPECT_EQ(b.caret(), b.text().size());
    }
}

TEST(EditBufferTest, TheCaretAndTheSelectionMoveByWholeCharacters) {
    EditBuffer b;
    b.setText("a日b");  // bytes: a 0, 日 1-2, b 3
    // Position 4 is the end of the text. The first move left passes b and stops at 3, the second
    // passes both bytes of 日 and stops at 1.
    b.moveTo(4, false);
    b.move(Move::Left, false);
    EXPECT_EQ(b.caret(), 3u);
    b.move(Move::Left, true);
    EXPECT_EQ(b.selectionStart(), 1u);
    EXPECT_EQ(b.selectionEnd(), 3u);
    EXPECT_EQ(b.selectedText(), "日");
    b.move(Move::Right, false);  // collapses to the selection's end
    EXPECT_EQ(b.caret(), 3u);
    EXPECT_FALSE(b.hasSelection());
    b.select(0, 2);  // the end inside 日 goes back to its start
    EXPECT_EQ(b.selectionStart(), 0u);
    EXPECT_EQ(b.caret(), 1u);
    b.moveTo(3, false);
    // From 3 one deletion takes bytes 1 and 2 together, or half of 日 would remain.
    EXPECT_TRUE(b.deleteBackward());
    EXPECT_EQ(b.text(), "ab");
    b.move(Move::End, false);
    // At the end there is nothing to delete, and the answer says so.
    EXPECT_FALSE(b.deleteForward());
    // Moving home with the selection on takes in all of "ab", so the next text replaces it.
    b.move(Move::Home, true);
    EXPECT_TRUE(b.replaceSelection("本"));
    EXPECT_EQ(b.text(), "本");
    b.move(Move::Home, false);
    EXPECT_TRUE(b.deleteForward());
    EXPECT_EQ(b.text(), "");
    EXPECT_FALSE(b.deleteBackward());
}

// Fields in a running dialog. The tests hand Run a list of steps: input given in one step is
// dispatched before the next, so its effect is checked there. Text, Selection and Notifications
// read a field through dialog messages, as a program would.
class EditField : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The clipboard's text is cleared before and after each test, so that none starts with
        // what another copied.
        plat::dialogs::ClipboardText().clear();
        handler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
            // Answering WM_COMMAND here keeps the fixture from ending the dialog on IDOK or
            // IDCANCEL, so each test calls EndDialog itself. Other messages get the fixture's own
            // answer.
            if (m == WM_COMMAND) return TRUE;  // recorded only
            return std::nullopt;
        };
    }
    void TearDown() override {
        plat::dialogs::ClipboardText().clear();
        DialogTest::TearDown();
    }

    std::string Text(int id) {
        char text[256];
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    // EM_GETSEL packs the start into the low word and the end into the high word. Both count
    // bytes, so 日 alone is two apart.
    std::pair<int, int> Selection(int id) {
        DWORD sel = DWORD(SendDlgItemMessage(dialog, id, EM_GETSEL, 0, 0));
        return {LOWORD(sel), HIWORD(sel)};
    }
    std::vector<WORD> Notifications(int id) {
        std::vector<WORD> out;
        for (auto [control, code] : Commands())
            if (control == id) out.push_back(code);
        return out;
    }
};

TEST_F(EditField, TypingTakesAsciiAndJapaneseWithTheirNotifications) {
    Run(kSampler, {[&] {
                       // Forgets what the opening of the dialog recorded, so that only the typing
                       // is counted.
                       got.clear();
                       Type(U8(u8"ab日本"));
                   },
                   [&] {
                       EXPECT_EQ(Text(kName), "ab日本");
                       // Four characters bring four pairs, EN_UPDATE before EN_CHANGE. 日 and 本
                       // bring one pair each, not one for each byte.
                       EXPECT_THAT(Notifications(kName), ElementsAre(EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                                                     EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE));
                       // A double-byte character that comes in two messages goes in whole.
                       PostMessage(Item(kName), WM_CHAR, WPARAM(BYTE("語"[0])), 0);
                       // The second half of the character. The first byte has to be held until
                       // this one comes, since it is no character alone.
                       PostMessage(Item(kName), WM_CHAR, WPARAM(BYTE("語"[1])), 0);
                   },
                   [&] {
                       EXPECT_EQ(Text(kName), "ab日本語");
                       // Cleared again, so that the next step sees only the notifications of the
                       // change of focus.
                       got.clear();
                       Key(VK_TAB, "\t");
                   },
                   [&] {
                       EndDialog(dialog, 0);
                       EXPECT_THAT(Notifications(kName), ElementsAre(EN_KILLFOCUS));
                       EXPECT_THAT(Notifications(kSecret), ElementsAre(EN_SETFOCUS));
                   }});
}

TEST_F(EditField, ALimitPostedAtTheStartStopsTypingAtItsBytes) {
    // This replaces the handler set in SetUp, so it has to answer WM_COMMAND as well.
    handler = [](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        // The message is posted and so reaches the field through the dialog's loop, yet before the
        // first step types. WM_INITDIALOG itself still gets the fixture's answer.
        if (m == WM_INITDIALOG) PostMessage(GetDlgItem(d, kName), EM_LIMITTEXT, 5, 0);
        return m == WM_COMMAND ? std::optional<BOOL>(TRUE) : std::nullopt;
    };
    Run(kSampler, {[&] { Type(U8(u8"ab日本")); },
                   [&] {
                       // "ab日" takes 4 bytes and 本 would need 6, so it is refused whole and the
                       // field reports EN_MAXTEXT.
                       EXPECT_EQ(Text(kName), "ab日");
                       EXPECT_THAT(Notifications(kName), ::testing::Contains(EN_MAXTEXT));
                       // One byte is still free, so a one-byte character fits after the refusal.
                       Type("c");
                   },
                   [&] {
                       // EndDialog only asks the loop to end, so the rest of this step can still
                       // read the fields.
                       EndDialog(dialog, 0);
                       EXPECT_EQ(Text(kName), "ab日c");
                   }});
}

TEST_F(EditField, TheCaretKeysSelectAndDeleteWholeCharacters) {
    auto shifted = [this](int key) { Held({VK_SHIFT}, key); };
    Run(kSampler, {[&] { Type(U8(u8"a日b本")); },  // bytes 0, 1-2, 3, 4-5
                   [&] {
                       // The caret starts at 6, behind the last character. The first key passes 本
                       // to 4, the second passes b to 3.
                       Key(VK_LEFT);
                       Key(VK_LEFT);
                   },
                   [&] {
                       EXPECT_EQ(Selection(kName), std::pair(3, 3));
                       // One shifted key takes both bytes of 日, from 3 back to 1.
                       shifted(VK_LEFT);
                   },
                   [&] {
                       EXPECT_EQ(Selection(kName), std::pair(1, 3));
                       // With a selection the key deletes just that: 日 goes and the b behind it
                       // stays.
                       Key(VK_DELETE);
                   },
                   [&] {
                       EXPECT_EQ(Text(kName), "ab本");
                       Key(VK_END);
                       // 本 is two bytes, but one backspace takes all of it.
                       Key(VK_BACK, "\b");
                   },
                   [&] {
                       EXPECT_EQ(Text(kName), "ab");
                       Key(VK_HOME);
                       shifted(VK_END);
                   },
                   [&] {
                       EXPECT_EQ(Selection(kName), std::pair(0, 2));
                       // The whole text is selected, so the typed character replaces it.
                       Type("x");
                   },
                   [&] {
                       EndDialog(dialog, 0);
                       EXPECT_EQ(Text(kName), "x");
                   }});
}

TEST_F(EditField, TheMouseSetsTheCaretAndDragsASelection) {
    constexpr int kTextLeft = 2;  // the field's margin
    Run(kSampler, {[&] { SetDlgItemText(dialog, kName, "abcdef"); },
                   [&] { Press(Item(kName), 1 + kTextLeft + 3 * 8 + 2, 10, true); },
                   [&] {
                       // The press lies 29 pixels into the field: border 1, margin 2, three cells
                       // of 8, and 2 more. That is the left part of the fourth cell, so the caret
                       // goes before it, to 3.
                       EXPECT_EQ(GetFocus(), Item(kName));
                       EXPECT_EQ(Selection(kName), std::pair(3, 3));
                       // The mouse moves in screen coordinates: the middle less 100 is the left
                       // edge of the field, which is 200 wide. From there 1 + 2 + 5 * 8 + 1 is one
                       // pixel into the sixth cell, so the selection's end goes to 5.
                       MoveMouse(Middle(Item(kName)).x - 100 + 1 + kTextLeft + 5 * 8 + 1, Middle(Item(kName)).y);
                   },
                   [&] { Press(Item(kName), 1 + kTextLeft + 5 * 8 + 1, 10, false); },
                   [&] {
                       EndDialog(dialog, 0);
                       EXPECT_EQ(Selection(kName), std::pair(3, 5));
                   }});
}

TEST_F(EditField, TextMessagesKeepDoubleByteCharactersWhole) {
    Run(kSampler, {[&] {
            // One step is enough here, because these messages are sent and not posted: each is
            // answered before the next line runs.
            EndDialog(dialog, 0);
            got.clear();
            SetDlgItemText(dialog, kName, "a日本");
            EXPECT_THAT(Notifications(kName), ElementsAre(EN_UPDATE, EN_CHANGE)) << "the dialog sees a text set";
            char small[3];
            // Three bytes leave room for two and the ending zero. "a" and the first half of 日
            // would fill them, so only "a" is given.
            EXPECT_EQ(GetDlgItemText(dialog, kName, small, sizeof small), 1);
            EXPECT_STREQ(small, "a");
            EXPECT_EQ(GetWindowTextLength(Item(kName)), 5);
            // EM_GETLINE: the size in the buffer's first word, the bytes without a zero.
            char line[8];
            // The filler shows which bytes the field wrote and which it left alone.
            std::memset(line, 'z', sizeof line);
            WORD size = 3;
            std::memcpy(line, &size, sizeof size);
            EXPECT_EQ(SendDlgItemMessage(dialog, kName, EM_GETLINE, 0, reinterpret_cast<LPARAM>(line)), 3);
            // The three bytes allowed hold "a日" exactly. The fourth is still the filler, so no
            // ending zero was added.
            EXPECT_EQ(std::string(line, 4), std::string("a日") + "z");
            // EM_SETSEL as the 16-bit platform had it: both ends in lParam.
            SendDlgItemMessage(dialog, kName, EM_SETSEL, 0, MAKELPARAM(1, 0xFFFF));
            // An end of 0xFFFF goes past the text and comes back as its length, 5.
            EXPECT_EQ(Selection(kName), std::pair(1, 5));
            // The selection from 1 to 5 is "日本", which "bc" replaces.
            SendDlgItemMessage(dialog, kName, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("bc"));
            EXPECT_EQ(Text(kName), "abc");
        }});
}

TEST_F(EditField, APasswordShowsOneMaskPerCharacterAndNeverLeavesItsField) {
    Run(kSampler, {[&] {
                       // The picture to compare with: three plain stars must look the same as a
                       // password of three characters.
                       SetDlgItemText(dialog, kName, "***");
                       SetFocus(Item(kSecret));
                       Type(U8(u8"a日c"));
                   },
                   [&] { SetFocus(Item(kScene)); },  // no caret in either field
                   [&] {
                       EXPECT_EQ(Text(kSecret), "a日c");
                       // The length counts bytes, 1 + 2 + 1, although only three masks are shown.
                       EXPECT_EQ(SendDlgItemMessage(dialog, kSecret, WM_GETTEXTLENGTH, 0, 0), 4);
                       // The field answers for its text; its window keeps no copy of it.
                       char own[16] = "x";
                       EXPECT_EQ(DefWindowProc(Item(kSecret), WM_GETTEXT, sizeof own, reinterpret_cast<LPARAM>(own)),
                                 0);
                       // The buffer began as "x", so the empty text was really written there.
                       EXPECT_STREQ(own, "");
                       // Three masks of 8 pixels end well before column 60, so a fourth one, drawn
                       // for the second byte of 日, would show as a difference.
                       for (int y = 0; y < 24; ++y)
                           for (int x = 0; x < 60; ++x)
                               ASSERT_EQ(PixelOf(Item(kSecret), x, y), PixelOf(Item(kName), x, y)) << x << "," << y;
                       // A known text in the clipboard, so that a copy or cut that went through
                       // would be seen.
                       plat::dialogs::ClipboardText() = "before";
                       SendDlgItemMessage(dialog, kSecret, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                       SendDlgItemMessage(dialog, kSecret, WM_COPY, 0, 0);
                       SendDlgItemMessage(dialog, kSecret, WM_CUT, 0, 0);
                       EXPECT_EQ(plat::dialogs::ClipboardText(), "before");
                       // The cut was refused as a whole: it did not delete the selected text
                       // either.
                       EXPECT_EQ(Text(kSecret), "a日c");
                       // The keys of the clipboard, in a field that may give its text.
                       SendMessage(dialog, WM_NEXTDLGCTL, Item(kName).value, TRUE);  // all its text selected
                       Held({VK_CONTROL}, 'C');
                   },
                   [&] {
                       EXPECT_EQ(plat::dialogs::ClipboardText(), "***");
                       SetFocus(Item(kSecret));
                       // All of the old password is selected, so that the paste takes its place
                       // and does not add to it.
                       SendDlgItemMessage(dialog, kSecret, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
                       Held({VK_SHIFT}, VK_INSERT);
                   },
                   [&] {
                       EndDialog(dialog, 0);
                       EXPECT_EQ(Text(kSecret), "***") << "pasting into a password works";
                   }});
}

TEST_F(EditField, ALongTextScrollsSoThatTheCaretStaysInTheField) {
    // The name field is 200 pixels wide with a one-pixel border and 2 of
    // margin: 194 pixels of text, the caret a line's height in the middle.
    auto caretAt = [this](int x) {
        int dark = 0;
        // Rows 3 to 18 are 16 pixels, the caret's height. The column counts as the caret only if
        // each of them is black.
        for (int y = 3; y < 19; ++y) dark += PixelOf(Item(kName), x, y) == 0x000000;
        return dark == 16;
    };
    // Forty cells of 8 pixels make 320, far more than the 194 that the field can show.
    Run(kSampler, {[&] { Type(std::string(40, '|')); },
                   [&] {
                       // '|' draws a column at its cell's middle: the last shown stands just before the caret.
                       EXPECT_EQ(Selection(kName), std::pair(40, 40));
                       // The scroll is 320 - 194 + 1 = 127, so the caret stands at 2 + 320 - 127 =
                       // 195. That is the last of the 194 columns that start at 2.
                       EXPECT_TRUE(caretAt(2 + 40 * 8 - (40 * 8 - 194 + 1))) << "the caret at the field's right";
                       Key(VK_HOME);
                   },
                   [&] {
                       EndDialog(dialog, 0);
                       // Column 2 is the first after the margin, so the text is scrolled all the
                       // way back.
                       EXPECT_TRUE(caretAt(2)) << "the caret back at the left";
                   }});
}

}  // namespace

}  // namespace dialog_test
