// Procedure instances and the input method switch.
#include <gtest/gtest.h>

#include "platform/user/text_input.h"
#include "tests/support/layer_test.h"

namespace {

using sorane::testing::LayerTest;

// Checks two services by their visible effects: the live-object count that procedure instances
// leave behind, and the backend's text input state. Text input depends on two switches, the input
// method and a field's wish for characters, so the second test flips them one at a time and reads
// the backend after the changes.
class Services : public LayerTest {};

LRESULT Procedure(HWND, UINT, WPARAM, LPARAM) { return 0; }

TEST_F(Services, ProcInstancesAreCountedUntilFreed) {
    auto before = plat::LiveObjects()[plat::ObjectKind::ProcInstance];
    WNDPROC a = MakeProcInstance(Procedure, HINSTANCE(1));
    WNDPROC b = MakeProcInstance(Procedure, HINSTANCE(1));
    EXPECT_EQ(a, &Procedure) << "the procedure itself serves";
    EXPECT_EQ(b, &Procedure);
    // Both calls returned the same pointer, so a rise of 2 shows that calls are counted, not
    // distinct procedures.
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::ProcInstance], before + 2);
    EXPECT_EQ(MakeProcInstance(static_cast<WNDPROC>(nullptr), HINSTANCE(1)), nullptr);
    FreeProcInstance(a);
    FreeProcInstance(b);
    FreeProcInstance(b);  // one too many: nothing happens
    EXPECT_EQ(plat::LiveObjects()[plat::ObjectKind::ProcInstance], before);
}

TEST_F(Services, TextInputRunsOnlyWhileTheInputMethodIsOnAndAFieldWantsIt) {
    EXPECT_FALSE(backend().textInputOn());
    plat::user::SetTextInputWanted(true);
    EXPECT_TRUE(backend().textInputOn());
    EXPECT_EQ(WINNLSEnableIME(HWND(), FALSE), TRUE) << "on at first";
    EXPECT_FALSE(backend().textInputOn());
    EXPECT_EQ(WINNLSEnableIME(HWND(), FALSE), FALSE);
    plat::user::SetTextInputWanted(false);
    // The result is the state before the call: the input method was off, so FALSE comes back
    // although this call turns it on.
    EXPECT_EQ(WINNLSEnableIME(HWND(), TRUE), FALSE);
    EXPECT_FALSE(backend().textInputOn()) << "no field wants characters";
    plat::user::SetTextInputWanted(true);
    EXPECT_TRUE(backend().textInputOn());
    plat::user::SetTextInputWanted(false);
}

}  // namespace
