/*
 * Combines two switches, the input method being enabled and an edit field wanting text, and calls
 * the backend only when the combined answer changes.
 */
#include "platform/user/text_input.h"

#include <optional>

#include "platform/backend/backend.h"
#include "platform/user/user.h"

namespace plat::user {

namespace {

struct TextInput {
    bool imeEnabled = true;
    bool wanted = false;
    // Empty until the backend has been told once; an empty optional differs from both values, so
    // the first call gets through.
    std::optional<bool> told;
};

TextInput& State() {
    static TextInput state;
    return state;
}

void TellBackend() {
    TextInput& s = State();
    bool on = s.imeEnabled && s.wanted;
    if (s.told != on) CurrentBackend().setTextInput(on);
    s.told = on;
}

}  // namespace

void SetTextInputWanted(bool wanted) {
    State().wanted = wanted;
    TellBackend();
}

void ResetTextInput() { State() = {}; }

}  // namespace plat::user

BOOL WINNLSEnableIME(HWND /*window*/, BOOL enable) {
    auto& s = plat::user::State();
    BOOL previous = s.imeEnabled ? TRUE : FALSE;
    s.imeEnabled = enable != 0;
    plat::user::TellBackend();
    return previous;
}
