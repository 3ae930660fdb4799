// Uses the program's modal dialogs on the headless backend as a person
// would: clicks, keys and typing. The steps wait in a queue; each time every
// loop waits for input, the next one runs, from a message of its own, so a
// step may open a message box whose loop then plays the steps after it.
// When the steps run out while a dialog still waits, the wait throws.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/win16.h"

namespace sorane::testing {

// A message box as it showed: its caption, its text (CP932) and whether it
// showed the stop sign.
struct ShownBox {
    std::string caption;
    std::string text;
    bool stop = false;
    friend bool operator==(const ShownBox&, const ShownBox&) = default;
    friend void PrintTo(const ShownBox& box, std::ostream* out);  // readable, in UTF-8
};

class DialogDriver {
public:
    explicit DialogDriver(plat::HeadlessBackend& backend);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    DialogDriver& Then(std::function<void()> step);
    // Input, due at once: for the steps.
    void Click(HWND window);  // the left button, at its centre
    void Key(int key, bool shift = false, bool alt = false);
    void Type(const std::string& utf8);

    // A step: when the active window is not `dialog` (a message box is up),
    // notes it in `boxes` and closes it with Enter.
    std::function<void()> AnswerBox(const HWND& dialog, std::vector<ShownBox>& boxes);

    std::size_t StepsLeft() const { return steps_.size() - next_; }

private:
    static LRESULT StepWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Idle();

    plat::HeadlessBackend& backend_;
    HWND stepWindow_;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    bool stepPosted_ = false;
};

// The window's text (CP932).
std::string TextOf(HWND window);
// The text of the item selected in a combo box; "" when none is.
std::string SelectedItem(HWND comboBox);
// Whether a check box or radio button is checked.
bool Checked(HWND button);
// What a message box shows.
ShownBox BoxShown(HWND box);

}  // namespace sorane::testing
