// Whether the backend should deliver characters from the input method: only
// while the input method is enabled and an edit field wants characters.
#pragma once

namespace plat::user {

// Called by the edit control as it gets and loses the focus.
void SetTextInputWanted(bool wanted);
void ResetTextInput();

}  // namespace plat::user
