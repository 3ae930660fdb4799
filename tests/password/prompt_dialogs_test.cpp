/*
 * Reads the two password dialogs from the program's resources, parses them and compares each as a
 * whole with a template written out here. One changed style bit, coordinate, text or control
 * position is enough to fail a test. The fixture supplies the instance whose resources are
 * searched, and both tests go through the same loading helper.
 */
#include <gtest/gtest.h>

#include <span>

#include "platform/dialogs/dialogs.h"
#include "platform/kernel/dialog_template.h"
#include "resources/resource_ids.h"
#include "tests/host/saver_fixture.h"

namespace {

using PromptDialogsTest = SaverTest;

// DS_SETFONT belongs with the point size 8 and the face "System" in both expected templates:
// without that bit a dialog resource carries no font.
constexpr DWORD frame = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD child = WS_CHILD | WS_VISIBLE;

// Gives an empty template when loading or parsing fails, so the caller's comparison still runs and
// fails too.
plat::DialogTemplate Template(HINSTANCE instance, WORD id)
{
    HRSRC found = FindResource(instance, MAKEINTRESOURCE(id), RT_DIALOG);
    HGLOBAL loaded = LoadResource(instance, found);
    auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
    std::optional<plat::DialogTemplate> parsed;
    if (bytes)
        parsed = plat::ParseDialogTemplate({bytes, SizeofResource(instance, found)});
    // The parser reads straight from the resource's memory, so the release has to wait until it is
    // done.
    FreeResource(loaded);
    // EXPECT, not ASSERT: a fatal assertion can only stand in a function that returns void.
    EXPECT_TRUE(parsed) << "dialog " << id;
    return parsed.value_or(plat::DialogTemplate{});
}

TEST_F(PromptDialogsTest, PromptHasThePasswordFieldFirstInTabOrder)
{
    // Controls are listed in tab order. The two texts before the edit field have no WS_TABSTOP, so
    // the field is the first stop, then OK, then cancel.
    plat::DialogTemplate expected{
        frame,
        0,
        50,
        40,
        185,
        96,
        "<スクリーン セーバー>",
        8,
        "System",
        {
            {-1, "STATIC",
             "このスクリーン セーバーはパスワードによりプロテクトされています。Windows画面に戻るには、このスクリーン "
             "セーバーのパスワードを入力しなければなりません。",
             child | SS_LEFT | WS_GROUP, 0, 36, 5, 145, 42},
            {IDC_PROMPT_LABEL, "STATIC", "パスワード:", child | SS_LEFT | WS_GROUP, 0, 36, 58, 45, 8},
            {IDC_PROMPT_PASSWORD, "EDIT", "", child | WS_BORDER | WS_TABSTOP | ES_PASSWORD, 0, 85, 55, 80, 14},
            {IDOK, "BUTTON", "OK", child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 47, 76, 40, 14},
            {IDCANCEL, "BUTTON", "ｷｬﾝｾﾙ", child | BS_PUSHBUTTON | WS_TABSTOP, 0, 110, 76, 40, 14},
            {IDC_PROMPT_ICON, "STATIC", "", child | SS_ICON, 0, 8, 3, 18, 20},
        }};
    EXPECT_EQ(Template(instance(), IDD_PASSWORD_PROMPT), expected);
}

TEST_F(PromptDialogsTest, NoticeHasItsIconTextAndOk)
{
    plat::DialogTemplate expected{
        frame,
        0,
        8,
        16,
        169,
        57,
        "<スクリーン セーバー>",
        8,
        "System",
        {
            {IDC_PROMPT_ICON, "STATIC", "", child | SS_ICON, 0, 3, 3, 18, 20},
            {-1, "STATIC", "パスワードが正しくありません。\nパスワードをもう一度入力してください。",
             child | SS_LEFT | WS_GROUP, 0, 27, 8, 125, 24},
            {IDOK, "BUTTON", "OK", child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 65, 39, 40, 14},
        }};
    EXPECT_EQ(Template(instance(), IDD_WRONG_PASSWORD), expected);
}

}  // namespace
