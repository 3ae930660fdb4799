// What the prompt and the notice answer the messages that switch away from
// them: nonzero keeps the system from acting on the message.
#include "password/password_prompt.h"

#include <gtest/gtest.h>

namespace {

// One call to make: the message and its wParam, the value the state flag holds beforehand, and the
// exact result expected. ExpectAnswers passes 0 as lParam for every row.
struct Answer {
    UINT message;
    WPARAM wParam;
    BOOL noticeState;  // noticeShowing for the prompt, noticeClosing for the notice
    BOOL answer;
};

// Calls the dialog procedure directly with a null window, so only its return value is judged. The
// flag comes in by reference because the rows have to change the caller's own variable, not a
// copy.
void ExpectAnswers(DLGPROC proc, BOOL& state, std::initializer_list<Answer> answers)
{
    for (const Answer& a : answers) {
        // Set anew before each call, so no row depends on what the row before it left behind.
        state = a.noticeState;
        EXPECT_EQ(proc(HWND(), a.message, a.wParam, 0), a.answer)
            << "message " << a.message << ", parameter " << std::hex << a.wParam << ", state " << a.noticeState;
    }
    // EXPECT_EQ does not leave the function, so the flag is put back to zero even after a failed
    // row and the next test starts from a known value.
    state = 0;
}

TEST(PromptAnswers, PromptKeepsTheActivationAndSwallowsSwitchingUnlessTheNoticeIsUp)
{
    // Switching to the next or previous window is answered 1 with the flag clear and 0 with it
    // set, while close, task list and hot key get 1 either way. Losing the activation (wParam 0 or
    // WA_INACTIVE) follows the flag too; gaining it is answered 0.
    ExpectAnswers(DLGGETPASSWORD, noticeShowing,
                  {
                      {WM_SYSCOMMAND, SC_NEXTWINDOW, 0, 1},
                      {WM_SYSCOMMAND, SC_NEXTWINDOW, 1, 0},
                      {WM_SYSCOMMAND, SC_PREVWINDOW, 0, 1},
                      {WM_SYSCOMMAND, SC_PREVWINDOW, 1, 0},
                      {WM_SYSCOMMAND, SC_CLOSE, 0, 1},
                      {WM_SYSCOMMAND, SC_CLOSE, 1, 1},
                      {WM_SYSCOMMAND, SC_TASKLIST, 0, 1},
                      {WM_SYSCOMMAND, SC_TASKLIST, 1, 1},
                      {WM_SYSCOMMAND, SC_HOTKEY, 0, 1},
                      {WM_SYSCOMMAND, SC_HOTKEY, 1, 1},
                      {WM_SYSCOMMAND, SC_MOVE, 0, 0},
                      {WM_SYSCOMMAND, SC_SCREENSAVE, 0, 0},
                      {WM_NCACTIVATE, 0, 0, 1},
                      {WM_NCACTIVATE, 0, 1, 0},
                      {WM_NCACTIVATE, 1, 0, 0},
                      {WM_ACTIVATE, WA_INACTIVE, 0, 1},
                      {WM_ACTIVATE, WA_INACTIVE, 1, 0},
                      {WM_ACTIVATE, WA_ACTIVE, 0, 0},
                      {WM_ACTIVATEAPP, 0, 0, 1},
                      {WM_ACTIVATEAPP, 0, 1, 0},
                      {WM_ACTIVATEAPP, 1, 0, 0},
                  });
}

TEST(PromptAnswers, NoticeHoldsTheActivationUntilDismissedAndLetsCloseThrough)
{
    // Unlike the prompt, the notice answers 0 to SC_CLOSE, WM_ACTIVATE and WM_ACTIVATEAPP even
    // with its flag clear.
    ExpectAnswers(DLGINVALIDPASSWORD, noticeClosing,
                  {
                      {WM_SYSCOMMAND, SC_NEXTWINDOW, 0, 1},
                      {WM_SYSCOMMAND, SC_PREVWINDOW, 0, 1},
                      {WM_SYSCOMMAND, SC_TASKLIST, 0, 1},
                      {WM_SYSCOMMAND, SC_HOTKEY, 0, 1},
                      {WM_SYSCOMMAND, SC_CLOSE, 0, 0},
                      {WM_SYSCOMMAND, SC_MOVE, 0, 0},
                      {WM_NCACTIVATE, 0, 0, 1},
                      {WM_NCACTIVATE, 0, 1, 0},
                      {WM_NCACTIVATE, 1, 0, 0},
                      {WM_ACTIVATE, WA_INACTIVE, 0, 0},
                      {WM_ACTIVATEAPP, 0, 0, 0},
                  });
}

}  // namespace
