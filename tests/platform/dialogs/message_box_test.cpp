// Message boxes: sized to their text, centred, with their icon and buttons,
// answering Enter, Escape and the mouse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/dialogs/dialog_fixture.h"

namespace dialog_test {

namespace {

// The box's controls, in their order.
std::vector<HWND> ControlsOf(HWND box) {
    // Walks the children in their window order. The tests rely on it: the icon first if there is
    // one, then the text, then the buttons.
    std::vector<HWND> out;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

std::string TextOf(HWND window) {
    char text[1024];
    GetWindowText(window, text, sizeof text);
    return text;
}

class MessageBoxTest : public DialogTest {
protected:
    using DialogTest::DialogTest;

    // MessageBox does not return until the box is answered, so the steps run inside its own
    // message loop. One of them has to close the box, and the result is the id of the button
    // chosen.
    int Show(LPCSTR text, LPCSTR caption, UINT style, std::vector<Step> steps) {
        return RunWith([&] { return MessageBox(HWND(), text, caption, style); }, std::move(steps));
    }
};

// One box to lay out. The text given and the text shown differ when a line is too long and the box
// breaks it.
struct LayoutCase {
    const char* what;
    std::string text;
    UINT style;
    std::string shown;  // what the static holds, lines ended by line breaks
    bool icon;
};

TEST_F(MessageBoxTest, TheBoxIsSizedToItsTextAndCentredOnTheScreen) {
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "あ";
    // 5/8 of the 640-pixel screen is 400 pixels: 25 full-width characters a line.
    std::string wrapped;
    for (int line = 0; line < 2; ++line) {
        if (line) wrapped += "\n";
        for (int i = 0; i < 25; ++i) wrapped += "あ";
    }
    // Fifty characters of 16 pixels are 800 pixels, which makes two full lines of 400. The
    // ampersand in "A&B" must show as it is, without becoming an underline.
    const LayoutCase cases[] = {
        {"one line", "一行だけ", MB_OK, "一行だけ", false},
        {"line breaks kept", "一行目\n\n三行目", MB_OK | MB_ICONEXCLAMATION, "一行目\n\n三行目", true},
        {"a long line wrapped", fifty, MB_OK | MB_ICONHAND, wrapped, true},
        {"no mnemonics", "A&B", MB_OK, "A&B", false},
    };
    for (const LayoutCase& c : cases) {
        Show(c.text.c_str(), "題", c.style, {[&] {
                 HWND box = GetActiveWindow();
                 std::vector<HWND> controls = ControlsOf(box);
                 // The text and the single OK button make two controls, and an icon makes three.
                 // The check comes before the indexing below, which depends on it.
                 ASSERT_EQ(controls.size(), c.icon ? 3u : 2u) << c.what;
                 HWND text = controls[c.icon ? 1 : 0];
                 EXPECT_EQ(TextOf(text), c.shown) << c.what;
                 RECT r, t, client;
                 GetWindowRect(box, &r);
                 GetWindowRect(text, &t);
                 GetClientRect(box, &client);
                 // The middle of a 640 by 480 screen. One pixel of tolerance allows for boxes with
                 // an odd width or height.
                 EXPECT_NEAR((r.left + r.right) / 2, 320, 1) << c.what;
                 EXPECT_NEAR((r.top + r.bottom) / 2, 240, 1) << c.what;
                 EXPECT_LE(t.right - t.left, 400) << c.what;
                 // Two line breaks mean three lines, so that text needs at least 3 * 16 = 48
                 // pixels. Empty lines count as well.
                 EXPECT_GE(t.bottom - t.top, 16 * (1 + int(std::count(c.shown.begin(), c.shown.end(), '\n'))))
                     << c.what;
                 EXPECT_LT(client.right, 400 + 32 + 48 + 1) << c.what << ": no wider than its text needs";
                 if (c.icon) {
                     HICON expected =
                         LoadIcon(HINSTANCE(), (c.style & 0xF0) == MB_ICONHAND ? IDI_HAND : IDI_EXCLAMATION);
                     // The comparison is by handle, so loading the same system icon again has to
                     // give the same handle.
                     EXPECT_EQ(SendMessage(controls[0], STM_GETICON, 0, 0), expected.value) << c.what;
                 }
                 EXPECT_EQ(TextOf(controls.back()), "OK");
                 Key(VK_RETURN);
             }});
    }
}

// One way to answer a box and the button id it must give. The action gets the fixture as an
// argument, so the table's entries need not capture it.
struct AnswerCase {
    const char* what;
    UINT style;
    std::function<void(DialogTest&)> answer;
    int result;
};

TEST_F(MessageBoxTest, TheAnswerIsTheButtonChosen) {
    auto button = [](int index) {
        return [index](DialogTest& t) {
            // The controls are looked up when the step runs, because the box does not exist yet
            // when the table is built.
            std::vector<HWND> controls = ControlsOf(GetActiveWindow());
            // Counts from the end, where the two buttons stand: with three controls, index 0 is
            // control 1, OK, and index 1 is control 2, Cancel. This holds for boxes with two
            // buttons only.
            t.ClickOn(controls[controls.size() - 2 + std::size_t(index)]);
        };
    };
    const AnswerCase cases[] = {
        {"Enter", MB_OK, [](DialogTest& t) { t.Key(VK_RETURN); }, IDOK},
        {"Escape without Cancel", MB_OK, [](DialogTest& t) { t.Key(VK_ESCAPE); }, IDOK},
        {"Alt+F4 without Cancel", MB_OK, [](DialogTest& t) { t.Alt(VK_F4); }, IDOK},
        {"Escape", MB_OKCANCEL, [](DialogTest& t) { t.Key(VK_ESCAPE); }, IDCANCEL},
        {"Tab, then Enter", MB_OKCANCEL,
         [](DialogTest& t) {
             // The focus starts on OK. Tab takes it to Cancel, and Enter then chooses the focused
             // button and not the first one.
             t.Key(VK_TAB, "\t");
             t.Key(VK_RETURN);
         },
         IDCANCEL},
        {"a click on OK", MB_OKCANCEL, button(0), IDOK},
        {"a click on Cancel", MB_OKCANCEL, button(1), IDCANCEL},
    };
    for (const AnswerCase& c : cases)
        EXPECT_EQ(Show("質問", nullptr, c.style, {[&] { c.answer(*this); }}), c.result) << c.what;
}

TEST_F(MessageBoxTest, WithoutACaptionTheBoxSaysError) {
    Show("本文", nullptr, MB_OK, {[&] {
             EXPECT_EQ(TextOf(GetActiveWindow()), "エラー");
             Key(VK_RETURN);
         }});
}

class TinyScreen : public MessageBoxTest {
protected:
    // Small enough that a long text cannot fit, unlike the screen the other tests use.
    TinyScreen() : MessageBoxTest(160, 120) {}
};

TEST_F(TinyScreen, ABoxLargerThanTheScreenShowsItsCaptionAndStillAnswers) {
    std::string many;
    // Twenty lines of 16 pixels need at least 320, far more than the screen's 120.
    for (int i = 0; i < 20; ++i) many += "長い説明の行です。\n";
    EXPECT_EQ(Show(many.c_str(), "題", MB_OK, {[&] {
                       RECT r;
                       GetWindowRect(GetActiveWindow(), &r);
                       EXPECT_GE(r.left, 0);
                       // Plain centring would give a negative top, (120 - 320) / 2 = -100 or less,
                       // and put the caption off the screen. The box is held at 0 instead.
                       EXPECT_EQ(r.top, 0);
                       Key(VK_RETURN);
                   }}),
              IDOK);
}

}  // namespace

}  // namespace dialog_test
