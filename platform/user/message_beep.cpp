#include "platform/user/user.h"

void MessageBeep(UINT /*type*/) {
    // The backends have no bell: a beep is silent.
}
