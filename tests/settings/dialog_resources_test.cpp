// The settings' and the change-password dialogs as the module carries them:
// every style, place, size, number and text, in order. The resource compiler adds
// default styles to its shorthand statements; these must not slip in.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/kernel/dialog_template.h"
#include "platform/win16.h"
#include "resources/resource_ids.h"
#include "sorane_resources.h"

namespace {

// Item adds these to each expected control, so the tables below give only the further bits.
constexpr DWORD child = WS_CHILD | WS_VISIBLE;

// Finds a dialog by type id 5, the number of RT_DIALOG, and its own number, and parses its bytes.
// Entries that go by a type name or a name are passed over, since a number does not identify them.
// nullopt means that no entry has the number; the caller has to check before it dereferences.
std::optional<plat::DialogTemplate> Dialog(WORD number)
{
    for (const plat::ResourceEntry& entry : kSoraneModule.resources) {
        if (!entry.typeName && entry.typeId == 5 && !entry.name && entry.nameId == number)
            return plat::ParseDialogTemplate({entry.data, entry.size});
    }
    return std::nullopt;
}

// Members not set here keep the defaults of DialogItem, on the expected side of the comparison.
plat::DialogItem Item(int id, const char* cls, DWORD style, short x, short y, short cx, short cy, const char* text)
{
    plat::DialogItem item;
    item.id = id;
    item.className = cls;
    item.style = child | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.text = text;
    return item;
}

// The font is the same for the three dialogs compared, so it is set here along with DS_SETFONT,
// the style bit that says a template carries a font.
plat::DialogTemplate Frame(DWORD style, short x, short y, short cx, short cy, const char* caption,
                           std::vector<plat::DialogItem> items)
{
    plat::DialogTemplate dialog;
    dialog.style = style | DS_SETFONT;
    dialog.x = x;
    dialog.y = y;
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.caption = caption;
    dialog.pointSize = 8;
    dialog.faceName = "System";
    dialog.items = std::move(items);
    return dialog;
}

TEST(DialogResources, AreTheDialogsOfTheSettingsAndThePassword)
{
    constexpr DWORD modal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const DWORD password = WS_BORDER | WS_TABSTOP | ES_PASSWORD;
    // Whole style words are compared. SS_LEFT and BS_PUSHBUTTON are zero and add no bits, but
    // WS_GROUP and WS_TABSTOP do, so leaving one out of these constants fails every control that
    // uses it.
    const DWORD label = SS_LEFT | WS_GROUP;
    const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    // The order of the items counts, as they are compared by position; in a dialog it is also the
    // tab order. Controls with id -1 occur twice in the configure dialog, so only their place
    // tells them apart.
    const struct {
        WORD number;
        plat::DialogTemplate dialog;
    } expected[] = {
        {IDD_CHANGE_PASSWORD,
         Frame(modal, 12, 19, 206, 83, "パスワードの設定",
               {Item(IDC_OLD_PASSWORD_LABEL, "STATIC", label, 5, 6, 110, 9, "古いパスワード(&O):"),
                Item(IDC_OLD_PASSWORD, "EDIT", password, 118, 4, 80, 13, ""),
                Item(IDC_NEW_PASSWORD_LABEL, "STATIC", label, 5, 23, 110, 9, "新しいパスワード(&N):"),
                Item(IDC_NEW_PASSWORD, "EDIT", password, 118, 21, 80, 13, ""),
                Item(IDC_CONFIRM_PASSWORD_LABEL, "STATIC", label, 5, 41, 110, 9, "新しいパスワードの再入力(&R):"),
                Item(IDC_CONFIRM_PASSWORD, "EDIT", password, 118, 39, 80, 13, ""),
                Item(IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 27, 62, 40, 14, "OK"),
                Item(IDC_PASSWORD_HELP, "BUTTON", push, 83, 62, 40, 14, "ﾍﾙﾌﾟ(&H)"),
                Item(IDCANCEL, "BUTTON", push, 139, 62, 40, 14, "ｷｬﾝｾﾙ")})},
        {IDD_CONFIGURE,
         Frame(modal, 34, 32, 189, 140, "ソラネの設定",
               {Item(IDC_SCENE_LIST, "COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 8, 6, 104, 67,
                     ""),
                Item(IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 125, 6, 55, 14, "O K"),
                Item(IDC_BALLOON_SETTINGS, "BUTTON", push, 126, 26, 54, 14, "Balloonの設定"),
                Item(IDCANCEL, "BUTTON", push, 126, 46, 55, 14, "ｷｬﾝｾﾙ"),
                Item(IDC_SOUND, "BUTTON", check, 125, 65, 54, 10, "音を出す(&S)"),
                Item(-1, "STATIC", label, 8, 67, 75, 8, "ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ(&D)"),
                Item(IDC_PICTURE_DIR, "EDIT", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 7, 78, 175, 12, ""),
                Item(-1, "BUTTON", BS_GROUPBOX, 5, 94, 179, 43, "パスワード オプション"),
                Item(IDC_SET_PASSWORD, "BUTTON", push, 98, 118, 80, 14, "ﾊﾟｽﾜｰﾄﾞの設定(&S)..."),
                Item(IDC_PROTECT, "BUTTON", check, 13, 105, 165, 10, "パスワードによるプロテクト(&P)")})},
        {IDD_BALLOON_SETTINGS, Frame(modal | DS_SYSMODAL, 10, 10, 177, 66, "Balloonの設定",
                                     {Item(IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 108, 6, 55, 14, "OK"),
                                      Item(IDCANCEL, "BUTTON", push, 109, 25, 55, 14, "ｷｬﾝｾﾙ"),
                                      Item(-1, "BUTTON", BS_GROUPBOX, 7, 7, 88, 52, "Balloonのｽﾋﾟｰﾄﾞ(&M)"),
                                      Item(IDC_SLOW, "BUTTON", BS_AUTORADIOBUTTON, 32, 19, 35, 10, "遅い"),
                                      Item(IDC_NORMAL, "BUTTON", BS_AUTORADIOBUTTON, 32, 31, 35, 10, "普通"),
                                      Item(IDC_FAST, "BUTTON", BS_AUTORADIOBUTTON, 32, 45, 35, 10, "速い"),
                                      Item(IDC_BURST_SOUND, "BUTTON", check, 106, 47, 62, 10, "こわれる音(&S)")})},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.number);
        std::optional<plat::DialogTemplate> dialog = Dialog(e.number);
        // Fatal, because the lines below dereference the optional.
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->style, e.dialog.style);
        EXPECT_EQ(dialog->exStyle, 0u);
        EXPECT_EQ(dialog->caption, e.dialog.caption);
        EXPECT_EQ(dialog->pointSize, e.dialog.pointSize);
        EXPECT_EQ(dialog->faceName, e.dialog.faceName);
        // One vector for the four numbers, so that a failure prints the whole rectangle and not a
        // lone coordinate.
        EXPECT_EQ((std::vector<short>{dialog->x, dialog->y, dialog->cx, dialog->cy}),
                  (std::vector<short>{e.dialog.x, e.dialog.y, e.dialog.cx, e.dialog.cy}));
        // The loop uses one index for both lists, so a different count has to end the test here.
        ASSERT_EQ(dialog->items.size(), e.dialog.items.size());
        for (std::size_t i = 0; i < dialog->items.size(); ++i) {
            SCOPED_TRACE(e.dialog.items[i].id);
            EXPECT_EQ(dialog->items[i], e.dialog.items[i]);
        }
    }
}

// The other tests name them; here they are the numbers the module is known by.
TEST(DialogResources, TheModuleCarriesItsStringsAndDialogsUnderTheirNumbers)
{
    // Sets drop order and repetition: the test asks which numbers occur, not where or how often.
    std::set<WORD> strings, dialogs;
    for (const plat::ResourceEntry& entry : kSoraneModule.resources) {
        if (entry.typeName || entry.name)
            continue;
        // Type 6 is RT_STRING. Windows itself numbers string resources by blocks of 16, which
        // would put string 1000 in block 1000 / 16 + 1 = 63. The entries here carry the string's
        // own number, as the expected set shows.
        if (entry.typeId == 6)
            strings.insert(entry.nameId);
        if (entry.typeId == 5)
            dialogs.insert(entry.nameId);
    }
    EXPECT_EQ(strings, (std::set<WORD>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1100, 1101, 1102,
                                       1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1114}));
    // All the numbered dialogs are listed here, while the test above compares the content of three
    // of them.
    EXPECT_EQ(dialogs, (std::set<WORD>{2000, 2001, 2002, 2003, 2005}));
}

}  // namespace
