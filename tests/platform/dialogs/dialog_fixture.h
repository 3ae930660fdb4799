// The fixture of the dialog manager's tests: a fresh layer per test with the
// test dialogs' module, a dialog procedure that records what it gets and lets
// the test answer, and steps that run whenever the dialog's loop waits.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "test_dialog_resources.h"
#include "tests/support/layer_test.h"

namespace dialog_test {

// The dialogs of test_dialogs.rc and their controls.
enum : int {
    kSampler = 100,
    kSystemModal = 101,
    kUnmakeable = 102,
    kTooLarge = 103,
    kNameLabel = 10,
    kName = 11,
    kSecretLabel = 12,
    kSecret = 13,
    kSceneLabel = 14,
    kScene = 15,
    kSound = 16,
    kManual = 17,
    kSlow = 20,
    kNormal = 21,
    kFast = 22,
    kIcon = 23,
    kWarn = 3,
    kDisabled = 4,
};

struct Got {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class DialogTest : public sorane::testing::LayerTest {
protected:
    using Step = std::function<void()>;
    using Handler = std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)>;

    explicit DialogTest(int screenWidth = 640, int screenHeight = 480) : LayerTest(screenWidth, screenHeight) {}
    void SetUp() override;
    void TearDown() override;

    // Runs a dialog of the test module. The steps run one at a time, each
    // when everything before it has been dispatched and the screen shown.
    // The procedure answers WM_INITDIALOG with TRUE and ends the dialog on
    // IDOK and IDCANCEL with their number, unless `handler` answers first.
    int Run(int id, std::vector<Step> steps, HWND owner = HWND());
    // The same for any call that runs a modal loop (a message box, say).
    int RunWith(const std::function<int()>& modal, std::vector<Step> steps);

    HWND Item(int id) const { return GetDlgItem(dialog, id); }
    // (control number, notification) of every WM_COMMAND the procedure got.
    std::vector<std::pair<int, WORD>> Commands() const;
    int Count(UINT message) const;

public:
    // Input, due now.
    void Key(int key, const std::string& text = "");
    void Held(std::initializer_list<int> modifiers, int key, const std::string& text = "");
    void Alt(int key) { PressKey(key, "", true); }
    void Type(const std::string& utf8);                   // characters as the input method gives them
    void ClickOn(HWND window, int dx = -1, int dy = -1);  // -1: the middle
    void Press(HWND window, int dx, int dy, bool down);
    POINT Middle(HWND window) const;

    std::uint32_t PixelOf(HWND window, int x, int y);  // of the presented screen, in the window's client coordinates

protected:
    HINSTANCE module;
    HWND dialog;
    std::vector<Got> got;
    Handler handler;

private:
    static BOOL Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

// UTF-8 text from a u8 literal, and CP932 from UTF-8 (narrow literals are CP932 in this build).
std::string U8(const char8_t* s);

}  // namespace dialog_test
