/*
 * Drives a modal call from inside its own loop: the backend's idle handler hands out one step each
 * time the loop has nothing left to do, and the input a step queues is dispatched before the next
 * step runs. Messages come back through a static procedure, which finds the running test by a
 * single static pointer, records the message, asks the test's handler and then falls back to its
 * defaults. That pointer is set once the layer and module are up and cleared before they go.
 */
#include "tests/platform/dialogs/dialog_fixture.h"

#include <stdexcept>

#include "platform/kernel/module.h"

namespace dialog_test {

namespace {

// Returns a reference so that SetUp and TearDown can assign through it. One pointer is enough as
// long as one test runs at a time.
DialogTest*& Current() {
    static DialogTest* current = nullptr;
    return current;
}

plat::InputEvent KeyEvent(plat::InputEvent::Kind kind, int key, const std::string& text = "") {
    plat::InputEvent e;
    e.kind = kind;
    e.key = key;
    e.text = text;
    return e;
}

}  // namespace

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

void DialogTest::SetUp() {
    LayerTest::SetUp();
    module = plat::LoadModuleImage(kTestDialogs);
    Current() = this;
}

// The pointer goes first: messages sent to a leftover dialog while the rest is torn down then get
// FALSE and don't touch the test. The module is freed before the layer it was loaded in.
void DialogTest::TearDown() {
    Current() = nullptr;
    plat::FreeModuleImage(module);
    LayerTest::TearDown();
}

int DialogTest::Run(int id, std::vector<Step> steps, HWND owner) {
    return RunWith([&] { return DialogBox(module, MAKEINTRESOURCE(WORD(id)), owner, Procedure); }, std::move(steps));
}

int DialogTest::RunWith(const std::function<int()>& modal, std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    backend().setIdleHandler([this] {
        // False says that no step is left. Input scheduled for later can still end the loop after
        // that.
        if (next_ >= steps_.size()) return false;
        // Copied and counted before it is called, because a step may itself open a message box,
        // whose loop asks for the next step while this one is still running.
        Step step = steps_[next_++];
        step();
        return true;
    });
    // Differs from DialogBox's -1, so a loop that threw can't pass for a dialog that could not be
    // made.
    int result = -2;
    try {
        result = modal();
    } catch (const std::runtime_error&) {
        ADD_FAILURE() << "the loop was still running after its last step (" << steps_.size() << " steps)";
    }
    backend().setIdleHandler(nullptr);
    EXPECT_EQ(next_, steps_.size()) << "the loop ended before its last step";
    return result;
}

BOOL DialogTest::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogTest* test = Current();
    if (!test) return FALSE;  // a dialog left over by a failed test, as the layer is reset
    // Stored before the handler is asked, so the handler can already use Item during
    // WM_INITDIALOG.
    if (message == WM_INITDIALOG) test->dialog = window;
    test->got.push_back({message, wParam, lParam});
    if (test->handler)
        if (auto answer = test->handler(window, message, wParam, lParam)) return *answer;
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(window, wParam);
        return TRUE;
    }
    return FALSE;
}

std::vector<std::pair<int, WORD>> DialogTest::Commands() const {
    std::vector<std::pair<int, WORD>> out;
    // The control number is read as a signed 16-bit value, so 0xFFFF gives -1. The notification is
    // the high word of lParam; the low word holds the control's handle.
    for (const Got& g : got)
        if (g.message == WM_COMMAND) out.emplace_back(short(g.wParam), HIWORD(DWORD(g.lParam)));
    return out;
}

int DialogTest::Count(UINT message) const {
    int n = 0;
    for (const Got& g : got) n += g.message == message;
    return n;
}

void DialogTest::Key(int key, const std::string& text) { PressKey(key, text); }

void DialogTest::Held(std::initializer_list<int> modifiers, int key, const std::string& text) {
    for (int modifier : modifiers) backend().pushInputNow(KeyEvent(plat::InputEvent::Kind::KeyDown, modifier));
    PressKey(key, text);
    for (int modifier : modifiers) backend().pushInputNow(KeyEvent(plat::InputEvent::Kind::KeyUp, modifier));
}

void DialogTest::Type(const std::string& utf8) {
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::Text;
    e.text = utf8;
    backend().pushInputNow(e);
}

POINT DialogTest::Middle(HWND window) const {
    RECT r;
    GetWindowRect(window, &r);
    return {short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
}

void DialogTest::ClickOn(HWND window, int dx, int dy) {
    RECT r;
    GetWindowRect(window, &r);
    POINT middle = Middle(window);
    // Each axis is chosen on its own: 5, -1 clicks five pixels from the left edge at half height.
    // Offsets count from the window's outer corner, not its client area.
    Click(dx < 0 ? middle.x : r.left + dx, dy < 0 ? middle.y : r.top + dy);
}

void DialogTest::Press(HWND window, int dx, int dy, bool down) {
    RECT r;
    GetWindowRect(window, &r);
    plat::InputEvent e;
    e.kind = down ? plat::InputEvent::Kind::ButtonDown : plat::InputEvent::Kind::ButtonUp;
    e.x = r.left + dx;
    e.y = r.top + dy;
    backend().pushInputNow(e);
}

std::uint32_t DialogTest::PixelOf(HWND window, int x, int y) {
    POINT p{short(x), short(y)};
    ClientToScreen(window, &p);
    return backend().screenPixel(p.x, p.y);
}

}  // namespace dialog_test
