// Dialogs 2000, 2003 and 2005 as the module carries them: every style,
// place, size, number and text, in order. The resource compiler adds
// default styles to its shorthand statements; these must not slip in.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/kernel/dialog_template.h"
#include "platform/win16.h"
#include "sorane_resources.h"

namespace {

constexpr DWORD child = WS_CHILD | WS_VISIBLE;

std::optional<plat::DialogTemplate> Dialog(WORD number)
{
    for (const plat::ResourceEntry& entry : kSoraneModule.resources) {
        if (!entry.typeName && entry.typeId == 5 && !entry.name && entry.nameId == number)
            return plat::ParseDialogTemplate({entry.data, entry.size});
    }
    return std::nullopt;
}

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
    const DWORD label = SS_LEFT | WS_GROUP;
    const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    const struct {
        WORD number;
        plat::DialogTemplate dialog;
    } expected[] = {
        {2000, Frame(modal, 12, 19, 206, 83, "パスワードの設定",
                     {Item(100, "STATIC", label, 5, 6, 110, 9, "古いパスワード(&O):"),
                      Item(104, "EDIT", password, 118, 4, 80, 13, ""),
                      Item(101, "STATIC", label, 5, 23, 110, 9, "新しいパスワード(&N):"),
                      Item(105, "EDIT", password, 118, 21, 80, 13, ""),
                      Item(102, "STATIC", label, 5, 41, 110, 9, "新しいパスワードの再入力(&R):"),
                      Item(106, "EDIT", password, 118, 39, 80, 13, ""),
                      Item(1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 27, 62, 40, 14, "OK"),
                      Item(109, "BUTTON", push, 83, 62, 40, 14, "ﾍﾙﾌﾟ(&H)"),
                      Item(2, "BUTTON", push, 139, 62, 40, 14, "ｷｬﾝｾﾙ")})},
        {2003, Frame(modal, 34, 32, 189, 140, "ソラネの設定",
                     {Item(1016, "COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 8, 6, 104, 67, ""),
                      Item(1, "BUTTON", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 125, 6, 55, 14, "O K"),
                      Item(1044, "BUTTON", push, 126, 26, 54, 14, "Balloonの設定"),
                      Item(2, "BUTTON", push, 126, 46, 55, 14, "ｷｬﾝｾﾙ"),
                      Item(1032, "BUTTON", check, 125, 65, 54, 10, "音を出す(&S)"),
                      Item(-1, "STATIC", label, 8, 67, 75, 8, "ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ(&D)"),
                      Item(1038, "EDIT", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 7, 78, 175, 12, ""),
                      Item(-1, "BUTTON", BS_GROUPBOX, 5, 94, 179, 43, "パスワード オプション"),
                      Item(109, "BUTTON", push, 98, 118, 80, 14, "ﾊﾟｽﾜｰﾄﾞの設定(&S)..."),
                      Item(108, "BUTTON", check, 13, 105, 165, 10, "パスワードによるプロテクト(&P)")})},
        {2005, Frame(modal | DS_SYSMODAL, 10, 10, 177, 66, "Balloonの設定",
                     {Item(1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 108, 6, 55, 14, "OK"),
                      Item(2, "BUTTON", push, 109, 25, 55, 14, "ｷｬﾝｾﾙ"),
                      Item(-1, "BUTTON", BS_GROUPBOX, 7, 7, 88, 52, "Balloonのｽﾋﾟｰﾄﾞ(&M)"),
                      Item(10, "BUTTON", BS_AUTORADIOBUTTON, 32, 19, 35, 10, "遅い"),
                      Item(20, "BUTTON", BS_AUTORADIOBUTTON, 32, 31, 35, 10, "普通"),
                      Item(30, "BUTTON", BS_AUTORADIOBUTTON, 32, 45, 35, 10, "速い"),
                      Item(106, "BUTTON", check, 106, 47, 62, 10, "こわれる音(&S)")})},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.number);
        std::optional<plat::DialogTemplate> dialog = Dialog(e.number);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->style, e.dialog.style);
        EXPECT_EQ(dialog->exStyle, 0u);
        EXPECT_EQ(dialog->caption, e.dialog.caption);
        EXPECT_EQ(dialog->pointSize, e.dialog.pointSize);
        EXPECT_EQ(dialog->faceName, e.dialog.faceName);
        EXPECT_EQ((std::vector<short>{dialog->x, dialog->y, dialog->cx, dialog->cy}),
                  (std::vector<short>{e.dialog.x, e.dialog.y, e.dialog.cx, e.dialog.cy}));
        ASSERT_EQ(dialog->items.size(), e.dialog.items.size());
        for (std::size_t i = 0; i < dialog->items.size(); ++i) {
            SCOPED_TRACE(e.dialog.items[i].id);
            EXPECT_EQ(dialog->items[i], e.dialog.items[i]);
        }
    }
}

}  // namespace
