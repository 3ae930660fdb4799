/*
 * Plays queued steps against modal dialogs by turning the backend's idle callback into a posted
 * message. Idle posts runStep to a hidden window, and whichever message loop dispatches it reaches
 * StepWindowProc, which runs the next step. Steps push input through the backend or read windows
 * with the free functions at the end. The window procedure finds its driver through Current(), so
 * the driver must outlive the loops it drives.
 */
#include "tests/settings/dialog_driver.h"

#include <stdexcept>

#include "platform/dialogs/dialogs.h"
#include "platform/kernel/codepage.h"

namespace sorane::testing {

namespace {

constexpr char stepClass[] = "SoraneDialogDriver";
constexpr UINT runStep = WM_USER + 77;

// Returns the slot by reference so that the constructor and destructor can set it.
DialogDriver*& Current()
{
    static DialogDriver* current = nullptr;
    return current;
}

// The characters a key types, as the real keyboard's backend gives them.
std::string KeyText(int key, bool shift)
{
    switch (key) {
    case VK_BACK:
        return "\b";
    case VK_TAB:
        return "\t";
    case VK_RETURN:
        return "\r";
    case VK_ESCAPE:
        return "\x1b";
    case VK_SPACE:
        return " ";
    default:
        break;
    }
    // Letter key codes equal the capitals' ASCII codes: 'A' without Shift gives 65 - 65 + 97, 'a'.
    if (key >= 'A' && key <= 'Z')
        return std::string(1, char(shift ? key : key - 'A' + 'a'));
    if (key >= '0' && key <= '9')
        return std::string(1, char(key));
    return "";
}

plat::InputEvent Event(plat::InputEvent::Kind kind)
{
    plat::InputEvent event;
    event.kind = kind;
    return event;
}

}  // namespace

DialogDriver::DialogDriver(plat::HeadlessBackend& backend) : backend_(backend)
{
    if (Current())
        throw std::logic_error("one DialogDriver at a time");
    WNDCLASS steps{};
    steps.lpfnWndProc = StepWindowProc;
    steps.lpszClassName = stepClass;
    if (!RegisterClass(&steps))
        throw std::runtime_error("cannot register the driver's window class");
    // Hidden and owned by nobody, so no dialog disables it.
    stepWindow_ = CreateWindow(stepClass, "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
    // Set after the checks that throw, so a failed construction leaves the slot empty. Messages
    // sent during CreateWindow find it null and go to DefWindowProc.
    Current() = this;
    backend_.setIdleHandler([this] { return Idle(); });
}

DialogDriver::~DialogDriver()
{
    // The handler captures this, so it goes first. The window must be gone before its class can be
    // unregistered.
    backend_.setIdleHandler(nullptr);
    Current() = nullptr;
    DestroyWindow(stepWindow_);
    UnregisterClass(stepClass, HINSTANCE());
}

DialogDriver& DialogDriver::Then(std::function<void()> step)
{
    steps_.push_back(std::move(step));
    return *this;
}

bool DialogDriver::Idle()
{
    // At most one runStep is pending. With one step left, a second post would make StepWindowProc
    // index past the end of steps_.
    if (stepPosted_)
        return true;
    if (next_ == steps_.size())
        return false;
    stepPosted_ = PostMessage(stepWindow_, runStep, 0, 0) != 0;
    return stepPosted_;
}

LRESULT DialogDriver::StepWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogDriver* self = Current();
    if (message != runStep || !self)
        return DefWindowProc(window, message, wParam, lParam);
    // Cleared before the step runs; otherwise Idle, called from a loop inside the step, would
    // report a pending message and post nothing.
    self->stepPosted_ = false;
    // Taken before it runs: the step may open a loop that plays the next ones.
    std::function<void()> step = self->steps_[self->next_++];
    // This is a copy, so a step may call Then and reallocate steps_ while it runs.
    step();
    return 0;
}

void DialogDriver::Click(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    // One event serves all three pushes, so press and release share the point: edges 100 and 180
    // give x = 140.
    plat::InputEvent event = Event(plat::InputEvent::Kind::MouseMove);
    event.x = (r.left + r.right) / 2;
    event.y = (r.top + r.bottom) / 2;
    backend_.pushInputNow(event);
    event.kind = plat::InputEvent::Kind::ButtonDown;
    backend_.pushInputNow(event);
    event.kind = plat::InputEvent::Kind::ButtonUp;
    backend_.pushInputNow(event);
}

void DialogDriver::Key(int key, bool shift, bool alt)
{
    // As a keyboard gives it: Alt goes down first and comes up last.
    plat::InputEvent altKey = Event(plat::InputEvent::Kind::KeyDown);
    altKey.key = VK_MENU;
    altKey.alt = true;
    if (alt)
        backend_.pushInputNow(altKey);
    plat::InputEvent event = Event(plat::InputEvent::Kind::KeyDown);
    event.key = key;
    event.shift = shift;
    event.alt = alt;
    event.text = KeyText(key, shift);
    backend_.pushInputNow(event);
    event.kind = plat::InputEvent::Kind::KeyUp;
    // Only the key-down carries text.
    event.text.clear();
    backend_.pushInputNow(event);
    altKey.kind = plat::InputEvent::Kind::KeyUp;
    altKey.alt = false;
    if (alt)
        backend_.pushInputNow(altKey);
}

void DialogDriver::Type(const std::string& utf8)
{
    plat::InputEvent event = Event(plat::InputEvent::Kind::Text);
    event.text = utf8;
    backend_.pushInputNow(event);
}

// Both references are read when the step runs, so they must outlive it, and dialog may be assigned
// after queueing.
std::function<void()> DialogDriver::AnswerBox(const HWND& dialog, std::vector<ShownBox>& boxes)
{
    return [this, &dialog, &boxes] {
        HWND box = GetActiveWindow();
        // With no box up the step does nothing, yet it is still used up.
        if (!box || box == dialog)
            return;
        boxes.push_back(BoxShown(box));
        Key(VK_RETURN);
    };
}

void PrintTo(const ShownBox& box, std::ostream* out)
{
    // Line breaks are escaped to keep the printed box on one line.
    auto shown = [](const std::string& cp932) {
        std::string text = plat::kernel::Cp932ToUtf8(cp932).value_or("(not CP932)");
        std::string escaped;
        for (char c : text)
            escaped += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
        return escaped;
    };
    *out << "{\"" << shown(box.caption) << "\", \"" << shown(box.text) << "\"" << (box.stop ? ", stop" : "") << "}";
}

std::string TextOf(HWND window)
{
    // Longer text is cut to fit, terminator included.
    char text[512];
    int length = GetWindowText(window, text, sizeof text);
    return std::string(text, std::size_t(length > 0 ? length : 0));
}

std::string SelectedItem(HWND comboBox)
{
    LRESULT item = SendMessage(comboBox, CB_GETCURSEL, 0, 0);
    if (item == CB_ERR)
        return "";
    char text[256] = {};
    SendMessage(comboBox, CB_GETLBTEXT, WPARAM(item), reinterpret_cast<LPARAM>(text));
    return text;
}

bool Checked(HWND button)
{
    // Nonzero also covers the indeterminate state of a three-state box.
    return SendMessage(button, BM_GETCHECK, 0, 0) != 0;
}

ShownBox BoxShown(HWND box)
{
    ShownBox shown{TextOf(box), "", false};
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The low four bits hold the static control's type: 0x50000003 & 0x0F is 3, SS_ICON.
        if ((GetWindowLong(child, GWL_STYLE) & 0x0F) == SS_ICON) {
            // Loading a system icon again yields the same shared handle, so comparing handles is
            // enough.
            shown.stop = SendMessage(child, STM_GETICON, 0, 0) == LoadIcon(HINSTANCE(), IDI_HAND).value;
            continue;
        }
        // The text is the longest; the rest are its buttons.
        std::string text = TextOf(child);
        if (text.size() > shown.text.size())
            shown.text = text;
    }
    return shown;
}

}  // namespace sorane::testing
