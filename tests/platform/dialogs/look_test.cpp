// The classic look on the presented screen: the grey face, the caption, the
// default button's heavy border, the pressed button, the dotted focus
// rectangle, greyed text and the mnemonic's underline.
#include <gtest/gtest.h>

#include "tests/platform/dialogs/dialog_fixture.h"

namespace dialog_test {

namespace {

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kFace = 0xC0C0C0, kShadow = 0x808080, kNavy = 0x000080;

class Look : public DialogTest {
protected:
    int CountIn(HWND window, int left, int top, int right, int bottom, std::uint32_t colour) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += PixelOf(window, x, y) == colour;
        return n;
    }
};

TEST_F(Look, TheFaceTheCaptionAndTheDefaultButton) {
    Run(kSampler, {[&] {
                       EXPECT_EQ(PixelOf(dialog, 300, 200), kFace);
                       EXPECT_EQ(PixelOf(dialog, 400, -10), kNavy) << "the active caption";
                       // Outline, then a second line for the default button, the highlight for the others.
                       EXPECT_EQ(PixelOf(Item(IDOK), 48, 0), kBlack);
                       EXPECT_EQ(PixelOf(Item(IDOK), 48, 1), kBlack);
                       EXPECT_EQ(PixelOf(Item(kWarn), 48, 1), kWhite);
                       EXPECT_EQ(PixelOf(Item(kWarn), 0, 0), kFace) << "the corners left out";
                       SetFocus(Item(kWarn));
                   },
                   [&] {
                       // A focused push button is the default while it has the focus.
                       EXPECT_EQ(PixelOf(Item(IDOK), 48, 1), kWhite);
                       EXPECT_EQ(PixelOf(Item(kWarn), 48, 1), kBlack);
                       Press(Item(kWarn), 10, 10, true);
                   },
                   [&] {
                       EXPECT_EQ(PixelOf(Item(kWarn), 48, 2), kShadow) << "pressed in";
                       Press(Item(kWarn), 10, 10, false);
                   },
                   [&] {
                       EXPECT_EQ(PixelOf(Item(kWarn), 48, 2), kWhite) << "raised again";
                       EXPECT_EQ(MessageBox(dialog, "", "", MB_OK), IDOK);
                   },
                   [&] {
                       EXPECT_EQ(PixelOf(dialog, 400, -10), kShadow) << "the caption of a dialog that is not active";
                       Key(VK_RETURN);
                   },
                   [&] { EndDialog(dialog, 0); }});
}

TEST_F(Look, TheFocusRectangleGreyedTextAndTheMnemonicsUnderline) {
    Run(kSampler, {[&] {
                       SetDlgItemText(dialog, kName, "WWW");
                       EnableWindow(Item(kName), FALSE);
                       SendMessage(dialog, WM_NEXTDLGCTL, Item(kSound).value, TRUE);
                   },
                   [&] {
                       EndDialog(dialog, 0);
                       // Every other pixel of the rectangle around the check box's text.
                       for (int x = 14; x < 30; ++x)
                           EXPECT_EQ(PixelOf(Item(kSound), x, 2), x % 2 == 0 ? kBlack : kFace) << x;
                       EXPECT_GT(CountIn(Item(kName), 2, 0, 26, 22, kShadow), 20) << "greyed text";
                       EXPECT_EQ(CountIn(Item(kName), 0, 0, 198, 22, kBlack), 0);
                       // 名前(&N): the N is the fifth half-width cell, underlined on the bottom row.
                       EXPECT_EQ(CountIn(Item(kNameLabel), 40, 15, 48, 16, kBlack), 8);
                       EXPECT_EQ(CountIn(Item(kNameLabel), 48, 15, 56, 16, kBlack), 0);
                   }});
}

}  // namespace

}  // namespace dialog_test
