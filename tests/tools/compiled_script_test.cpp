// What the compiler made of fixtures/every_kind.rc, read back through the
// resource runtime.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "every_kind_resources.h"
#include "platform/dialogs/dialogs.h"
#include "platform/kernel/dialog_template.h"
#include "platform/kernel/icon_group.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/objects.h"

namespace {

// A file that cannot be opened yields an empty vector, not an error.
std::vector<unsigned char> FixtureBytes(const char* name) {
    std::ifstream in(std::string(FIXTURES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads the compiled module for each test and checks that reading from it leaves no object behind.
// Bytes and String fetch resources through the same calls a program would use.
class CompiledScript : public ::testing::Test {
protected:
    void SetUp() override {
        // Counted before the image is loaded, so the image itself must be gone again at the end;
        // TearDown therefore frees it before comparing.
        before = plat::LiveObjects();
        instance = plat::LoadModuleImage(kEveryKind);
    }
    void TearDown() override {
        plat::FreeModuleImage(instance);
        EXPECT_EQ(plat::LiveObjects(), before) << plat::LiveObjects().describe();
    }

    // The bytes of a resource, through LoadResource and LockResource.
    std::optional<std::vector<unsigned char>> Bytes(LPCSTR name, LPCSTR type) {
        HRSRC found = FindResource(instance, name, type);
        // A missing resource becomes nullopt, which compares unequal to any expected bytes and so
        // fails the test without reading through a null pointer.
        if (!found) return std::nullopt;
        HGLOBAL loaded = LoadResource(instance, found);
        auto* p = static_cast<const unsigned char*>(LockResource(loaded));
        // Copied while the block is locked, because the pointer is not to be used after the unlock
        // and release below.
        std::vector<unsigned char> bytes(p, p + SizeofResource(instance, found));
        GlobalUnlock(loaded);
        FreeResource(loaded);
        return bytes;
    }

    std::string String(UINT id) {
        char buffer[256];
        // LoadString returns the length without the terminating zero, and 0 for an id that does
        // not exist, which gives an empty string.
        int n = LoadString(instance, id, buffer, sizeof buffer);
        return std::string(buffer, std::size_t(n));
    }

    HINSTANCE instance;
    plat::ObjectCounts before;
};

TEST_F(CompiledScript, ModuleTextsAreCp932) {
    EXPECT_STREQ(kEveryKind.moduleName, "テスト");
    EXPECT_STREQ(kEveryKind.description, "SCRNSAVE : テスト");
}

TEST_F(CompiledScript, StringsKeepEscapesAndComeOutAsTheCompilersOwnLiterals) {
    // The literals here are CP932 because of the compiler's execution
    // character set; the resource texts are CP932 because the tool converted them.
    EXPECT_EQ(String(1), "plain");
    EXPECT_EQ(String(2), "tab\there\nline \"quoted\" \"doubled\" back\\slash");
    EXPECT_EQ(String(3), "日本語ｶﾀｶﾅ");
    // The same string as bytes, so that the check does not rest on the compiler's character set
    // alone: 日本語 takes two bytes per character and the four half-width katakana one each, ten in
    // all.
    EXPECT_EQ(String(3), "\x93\xfa\x96\x7b\x8c\xea\xb6\xc0\xb6\xc5");
    EXPECT_EQ(String(15), "fifteen");
}

TEST_F(CompiledScript, BitmapsHoldTheFileWithoutItsFileHeader) {
    const auto file = FixtureBytes("tiny.bmp");
    // A .bmp file opens with a 14-byte file header, which a bitmap resource leaves out; the
    // resource begins with the info header.
    const std::vector<unsigned char> body(file.begin() + 14, file.end());
    // The same picture under a Latin name, a Japanese name and a number, so all three ways of
    // naming a resource are looked up.
    EXPECT_EQ(Bytes("PICTURE", RT_BITMAP), body);
    EXPECT_EQ(Bytes("とり", RT_BITMAP), body);
    EXPECT_EQ(Bytes(MAKEINTRESOURCE(42), RT_BITMAP), body);
}

// Unlike a bitmap, a resource of a custom type loses nothing from its file.
TEST_F(CompiledScript, CustomTypeHoldsTheWholeFile) { EXPECT_EQ(Bytes("ﾊﾞｰﾝ", "wave"), FixtureBytes("tiny.wav")); }

TEST_F(CompiledScript, IconGroupNamesEachImageByNumber) {
    auto bytes = Bytes("ｶﾆ", RT_GROUP_ICON);
    ASSERT_TRUE(bytes);
    auto group = plat::ParseIconGroup(*bytes);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->size(), 2u);
    const auto file = FixtureBytes("tiny.ico");
    // Reads four bytes with the lowest first: 16 01 00 00 in hex gives 0x116, which is 278.
    auto le = [&](std::size_t at) {
        return DWORD(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const plat::IconGroupEntry& entry = (*group)[i];
        // An .ico file has a 6-byte header and then 16 bytes per image, so the second entry starts
        // at 22.
        const std::size_t fileEntry = 6 + i * 16;
        EXPECT_EQ(entry.width, file[fileEntry]);
        EXPECT_EQ(entry.height, file[fileEntry + 1]);
        // Four bits per pixel give 2 to the power of 4, that is 16 colours, so the two fields must
        // agree.
        EXPECT_EQ(entry.colourCount, 16);
        EXPECT_EQ(entry.bitCount, 4);
        EXPECT_EQ(entry.bytes, le(fileEntry + 8));
        auto image = Bytes(MAKEINTRESOURCE(entry.id), RT_ICON);
        ASSERT_TRUE(image);
        // The file's entry ends with the offset of the image data, where the group resource holds
        // the number of an RT_ICON resource instead. Following both must lead to the same bytes.
        const auto offset = long(le(fileEntry + 12));
        EXPECT_EQ(*image, std::vector<unsigned char>(file.begin() + offset, file.begin() + offset + long(entry.bytes)));
    }
    // With equal numbers both entries would lead to one and the same image.
    EXPECT_NE((*group)[0].id, (*group)[1].id);
}

TEST_F(CompiledScript, DialogWithEveryControlKind) {
    auto bytes = Bytes(MAKEINTRESOURCE(2003), RT_DIALOG);
    ASSERT_TRUE(bytes);
    auto dialog = plat::ParseDialogTemplate(*bytes);
    ASSERT_TRUE(dialog);
    // DS_SETFONT announces the point size and face name in the template, which are checked below.
    EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog->exStyle, 0u);
    EXPECT_EQ(std::vector<short>({dialog->x, dialog->y, dialog->cx, dialog->cy}),
              std::vector<short>({34, 32, 189, 140}));
    EXPECT_EQ(dialog->caption, "ソラネの設定");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->faceName, "System");

    // Styles that each control below has in common; the rows add what their own kind brings.
    constexpr DWORD base = WS_CHILD | WS_VISIBLE;
    // In the order of the script, as the id -1 occurs several times and cannot tell items apart.
    // An icon control carries the icon's name as its text, and "#7" is the written form of a
    // numeric name.
    const plat::DialogItem expected[] = {
        {1016, "COMBOBOX", "", base | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 0, 8, 6, 104, 67},
        {1, "BUTTON", "O K", base | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 125, 6, 55, 14},
        {2, "BUTTON", "ｷｬﾝｾﾙ", base | BS_PUSHBUTTON | WS_TABSTOP, 0, 126, 46, 55, 14},
        {3, "BUTTON", "c", base | BS_CHECKBOX | WS_TABSTOP, 0, 1, 2, 3, 4},
        {1032, "BUTTON", "音を出す(&S)", base | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 125, 65, 54, 10},
        {-1, "STATIC", "ﾋﾞｯﾄﾏｯﾌﾟﾃﾞｨﾚｸﾄﾘ(&D)", base | SS_LEFT | WS_GROUP, 0, 8, 67, 75, 8},
        {-1, "STATIC", "centre", base | SS_CENTER | WS_GROUP, 0, 1, 2, 3, 4},
        {-1, "STATIC", "right", base | SS_RIGHT | WS_GROUP | SS_NOPREFIX, 0, 1, 2, 3, 4},
        {1038, "EDIT", "", base | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 7, 78, 175, 12},
        {-1, "BUTTON", "パスワード オプション", base | BS_GROUPBOX, 0, 5, 94, 179, 43},
        {10, "BUTTON", "遅い", base | BS_AUTORADIOBUTTON, 0, 32, 19, 35, 10},
        {108, "STATIC", "ｶﾆ", base | SS_ICON, 0, 8, 3, 18, 20},
        {109, "STATIC", "#7", base | SS_ICON, 0, 1, 2, 0, 0},
        {200, "BUTTON", "x", base | BS_AUTOCHECKBOX | WS_TABSTOP, 0x20, 1, 2, 3, 4},
        {300, "LISTBOX", "", base | 0x0001 | WS_BORDER, 0, 1, 2, 3, 4},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists by the same count.
    ASSERT_EQ(dialog->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(dialog->items[i], expected[i]);
    }
}

TEST_F(CompiledScript, DialogWithoutStatementsGetsTheDefaultFrame) {
    auto bytes = Bytes("PLAIN", RT_DIALOG);
    ASSERT_TRUE(bytes);
    auto dialog = plat::ParseDialogTemplate(*bytes);
    ASSERT_TRUE(dialog);
    // With no style given the dialog still gets a popup frame with border and system menu.
    // DS_SETFONT is absent, which fits the point size of 0.
    EXPECT_EQ(dialog->style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_EQ(dialog->pointSize, 0);
    EXPECT_TRUE(dialog->caption.empty());
    EXPECT_TRUE(dialog->items.empty());
}

}  // namespace
