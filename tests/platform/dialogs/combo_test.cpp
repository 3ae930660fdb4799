// Drop-down list combo boxes: the sorted list and its messages, the
// keyboard, and the list dropped and used with the mouse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/dialogs/combo_items.h"
#include "tests/platform/dialogs/dialog_fixture.h"

namespace dialog_test {

namespace {

using plat::dialogs::ComboItems;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> All(const ComboItems& items) {
    std::vector<std::string> out;
    // at() hands back something to dereference, valid here because the index stays below count().
    for (int i = 0; i < items.count(); ++i) out.push_back(*items.at(i));
    return out;
}

// ゼ is 83 5A and ャ 83 61 in CP932: folding the trail byte as a letter
// would put ャ first and take one for the other.
TEST(ComboItemsTest, ASortedListIgnoresLetterCaseButNeverTakesATrailByteForALetter) {
    ComboItems items(true);
    for (const char* text : {"b", "ャ", "B2", "あいう", "a", "ｶﾆ", "ゼ", "A1"}) items.add(text);
    // Without case folding the capitals would come first, as "A1", "B2", "a", "b". The rest follow
    // their CP932 bytes: あ starts with 82, ゼ and ャ with 83, and the half-width ｶ is the single
    // byte B6.
    EXPECT_THAT(All(items), ElementsAre("a", "A1", "b", "B2", "あいう", "ゼ", "ャ", "ｶﾆ"));
    ComboItems unsorted;
    for (const char* text : {"b", "a"}) unsorted.add(text);
    EXPECT_THAT(All(unsorted), ElementsAre("b", "a"));
}

TEST(ComboItemsTest, APrefixIsFoundFromTheItemAfterTheStartRoundToTheTop) {
    ComboItems items(true);
    for (const char* text : {"a", "A1", "b", "B2", "あいう", "ゼ"}) items.add(text);
    struct Case {
        int start;
        const char* prefix;
        int found;
    };
    // The list is a, A1, b, B2, あいう, ゼ. From start 3, "B" is sought at 4, 5, 0, 1 and found at 2.
    // A start of -1 or past the end, such as 99, searches from the top. An empty prefix fits the
    // first item looked at, and "a1x" fits none because it is longer than A1.
    const Case cases[] = {
        {-1, "b", 2},  {2, "b", 3}, {3, "B", 2}, {-1, "A", 0},   {0, "a", 1},  {-1, "あい", 4},
        {-1, "x", -1}, {-1, "", 0}, {5, "", 0},  {-1, "ャ", -1}, {99, "a", 0}, {-1, "a1x", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(items.findPrefix(c.start, c.prefix), c.found) << c.start << " " << c.prefix;
}

class ComboBox : public DialogTest {
protected:
    // The scene list holds six items; four rows show when it drops.
    void SetUp() override {
        DialogTest::SetUp();
        // Runs for every dialog of these tests. The items go in unsorted and the box sorts them:
        // "Balloon", added third, is item 0 and カニ is item 1.
        handler = [](HWND d, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
            if (m == WM_COMMAND) return TRUE;  // recorded only
            if (m != WM_INITDIALOG) return std::nullopt;
            for (const char* text : {"花火", "カニ", "Balloon", "島", "曲線", "写真"})
                SendDlgItemMessage(d, kScene, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            // Must follow the additions, since an index without an item is refused. Selecting by
            // message sends no CBN_SELCHANGE, so the tests count the user's changes alone.
            SendDlgItemMessage(d, kScene, CB_SETCURSEL, 0, 0);
            SetFocus(GetDlgItem(d, kScene));
            // FALSE from WM_INITDIALOG keeps the focus just set; TRUE would have the dialog choose
            // a control itself.
            return FALSE;
        };
    }

    // Gives CB_ERR, which is -1, when nothing is selected.
    int Selection() { return int(SendDlgItemMessage(dialog, kScene, CB_GETCURSEL, 0, 0)); }
    bool Dropped() { return SendDlgItemMessage(dialog, kScene, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    // The scene box's notification codes in the order they came, with those of other controls left
    // out.
    std::vector<WORD> Notes() {
        std::vector<WORD> out;
        for (auto [id, code] : Commands())
            if (id == kScene) out.push_back(code);
        return out;
    }
    // The dropped list: the top window, owned by the dialog.
    HWND List() { return GetWindow(GetDesktopWindow(), GW_CHILD); }
    // The row is counted from the top of what is visible, not from item 0, and the list must be
    // open. Past a border of 1 pixel each row is 16 high and the 8 aims at its middle: row 3 is
    // clicked 57 pixels below the top.
    void ClickRow(int row) {
        RECT r;
        GetWindowRect(List(), &r);
        Click(r.left + 20, r.top + 1 + 16 * row + 8);
    }
};

TEST_F(ComboBox, TheListMessagesAnswerAsThePlatformsDid) {
    Run(kSampler, {[&] {
            // Asked for first, yet the controls still answer below: the dialog goes away after the
            // step has returned. A check that fails cannot leave it running.
            EndDialog(dialog, 0);
            auto send = [&](UINT m, WPARAM w, const char* text = nullptr) {
                return SendDlgItemMessage(dialog, kScene, m, w, reinterpret_cast<LPARAM>(text));
            };
            EXPECT_EQ(send(CB_GETCOUNT, 0), 6);
            char text[32];
            EXPECT_EQ(SendDlgItemMessage(dialog, kScene, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 7);
            EXPECT_STREQ(text, "Balloon");
            // Lengths are in bytes, and each of the two characters takes two in CP932.
            EXPECT_EQ(send(CB_GETLBTEXTLEN, 1), 4);  // カニ
            EXPECT_EQ(send(CB_GETLBTEXT, 6), CB_ERR);
            EXPECT_EQ(send(CB_FINDSTRING, WPARAM(-1), "ba"), 0);
            // One item begins with 島, so the search reaches it from either start.
            EXPECT_EQ(send(CB_FINDSTRING, WPARAM(-1), "島"), send(CB_FINDSTRING, 0, "島"));
            // An index past the end is refused and also clears the selection, which the next line
            // sees.
            EXPECT_EQ(send(CB_SETCURSEL, 9), CB_ERR);
            EXPECT_EQ(send(CB_GETCURSEL, 0), CB_ERR);
            EXPECT_EQ(send(CB_SETCURSEL, 2), 2);
            // The box's own text is that of the selected item, so its length agrees with the
            // length of item 2.
            EXPECT_EQ(GetDlgItemText(dialog, kScene, text, sizeof text), int(send(CB_GETLBTEXTLEN, 2)));
            send(CB_RESETCONTENT, 0);
            EXPECT_EQ(send(CB_GETCOUNT, 0), 0);
            EXPECT_EQ(send(CB_GETCURSEL, 0), CB_ERR);
        }});
}

TEST_F(ComboBox, TheArrowsAndLettersChooseWithoutOpeningTheList) {
    std::vector<int> seen;
    auto then = [&](int key, const std::string& text = "") {
        // The step notes the selection before it presses its key, so each entry in seen shows the
        // effect of the key before it. Key and text are captured by value because they are gone
        // once then() has returned.
        return [&, key, text] {
            seen.push_back(Selection());
            Key(key, text);
        };
    };
    Run(kSampler, {then(VK_DOWN), then(VK_DOWN), then(VK_UP), then(VK_END), then(VK_DOWN), then(VK_HOME),
                   then('B', "b"), then(VK_RIGHT), [&] {
                       EndDialog(dialog, 0);
                       seen.push_back(Selection());
                       EXPECT_FALSE(Dropped());
                   }});
    // Down at the last item stays at 5. The letter B finds Balloon, already selected at 0, and
    // changes nothing.
    EXPECT_THAT(seen, ElementsAre(0, 1, 2, 1, 5, 5, 0, 0, 1));
    // One CBN_SELCHANGE per change, after the focus came.
    std::vector<WORD> notes = Notes();
    // The changes are 0 to 1, 1 to 2, 2 to 1, 1 to 5, 5 to 0 and 0 to 1; the two keys that moved
    // nothing must not be reported.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), CBN_SELCHANGE), 6);
    EXPECT_EQ(notes.front(), CBN_SETFOCUS);
}

TEST_F(ComboBox, AltDownAndF4OpenTheListEnterClosesItAndEscapeDoesNotCancelTheDialog) {
    // Input given in one step is checked in the next, after the dialog has handled it.
    Run(kSampler, {[&] { Alt(VK_DOWN); },
                   [&] {
                       EXPECT_TRUE(Dropped());
                       Key(VK_DOWN);
                   },
                   [&] {
                       // The arrow moves the selection at once while the list is open, so
                       // CBN_SELCHANGE comes before the CBN_CLOSEUP that Enter causes.
                       EXPECT_EQ(Selection(), 1);
                       Key(VK_RETURN);
                   },
                   [&] {
                       EXPECT_FALSE(Dropped());
                       Key(VK_F4);
                   },
                   [&] {
                       EXPECT_TRUE(Dropped());
                       Key(VK_ESCAPE);
                   },
                   [&] {
                       EndDialog(dialog, 0);
                       EXPECT_FALSE(Dropped());
                   }});
    // Escape is used up by the open list. Had it reached the dialog, an IDCANCEL click would be
    // recorded here.
    EXPECT_THAT(Commands(), ::testing::Not(::testing::Contains(std::pair(IDCANCEL, BN_CLICKED))));
    std::vector<WORD> opening;
    for (WORD code : Notes())
        if (code == CBN_DROPDOWN || code == CBN_CLOSEUP || code == CBN_SELCHANGE) opening.push_back(code);
    EXPECT_THAT(opening, ElementsAre(CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP, CBN_DROPDOWN, CBN_CLOSEUP));
}

TEST_F(ComboBox, TheMouseOpensTheListScrollsItAndPicksARow) {
    Run(kSampler, {[&] { ClickOn(Item(kScene)); },
                   [&] {
                       ASSERT_TRUE(Dropped());
                       EXPECT_EQ(GetWindow(List(), GW_OWNER), dialog);
                       EXPECT_EQ(GetActiveWindow(), dialog) << "the list never takes the activation";
                       RECT combo, list;
                       GetWindowRect(Item(kScene), &combo);
                       GetWindowRect(List(), &list);
                       EXPECT_EQ(list.top, combo.bottom);
                       // Four rows of 16 pixels and a border of 1 at top and bottom make 66.
                       EXPECT_EQ(list.bottom - list.top, 4 * 16 + 2);
                       // The scroll bar's down arrow, at the bottom right.
                       Click(list.right - 8, list.bottom - 8);
                   },
                   [&] {
                       ClickRow(3);  // the fifth item now
                   },
                   [&] {
                       EndDialog(dialog, 0);
                       EXPECT_FALSE(Dropped());
                       // One click on the arrow moves the top item from 0 to 1, so visible row 3
                       // is item 4.
                       EXPECT_EQ(Selection(), 4);
                   }});
    std::vector<WORD> opening;
    for (WORD code : Notes())
        if (code == CBN_DROPDOWN || code == CBN_CLOSEUP || code == CBN_SELCHANGE) opening.push_back(code);
    // Scrolling leaves no notification; only the picked row counts as a change.
    EXPECT_THAT(opening, ElementsAre(CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP));
}

TEST_F(ComboBox, APressOutsideClosesTheListAndTheThumbDragsIt) {
    Run(kSampler, {[&] { ClickOn(Item(kScene)); },
                   [&] {
                       RECT list;
                       GetWindowRect(List(), &list);
                       // The thumb sits under the up arrow; dragged to the bottom the last rows show.
                       Press(List(), list.right - list.left - 8, 1 + 16 + 8, true);
                       // MoveMouse takes screen coordinates, while Press counts from the corner of
                       // its window, so the same x is written without subtracting list.left.
                       MoveMouse(list.right - 8, list.bottom - 2);
                       Press(List(), list.right - list.left - 8, list.bottom - list.top - 2, false);
                   },
                   [&] { ClickRow(3); },
                   [&] {
                       // Scrolled to its end, a list of six with four visible rows starts at item
                       // 2, which makes row 3 item 5.
                       EXPECT_EQ(Selection(), 5);
                       ClickOn(Item(kScene));
                   },
                   [&] {
                       ASSERT_TRUE(Dropped());
                       // The point lies outside both the list and the box; the press closes the
                       // list and keeps the selection at 5.
                       Click(5, 470);
                   },
                   [&] {
                       EndDialog(dialog, 0);
                       EXPECT_FALSE(Dropped());
                       EXPECT_EQ(Selection(), 5);
                   }});
}

}  // namespace

}  // namespace dialog_test
