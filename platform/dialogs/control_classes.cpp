/*
 * Registers the window classes from one table, passing over those already there, since
 * CreateDialogWindow calls this before each dialog it makes.
 */
#include "platform/dialogs/control_classes.h"

#include "platform/dialogs/dialog_manager.h"
#include "platform/gdi/gdi.h"
#include "platform/user/window_class.h"

namespace plat::dialogs {

namespace {

struct ClassInfo {
    const char* name;
    WNDPROC proc;
    int windowExtra;
    int background;  // a stock brush, or -1 for none: the window paints all of itself
};

constexpr ClassInfo kClasses[] = {
    {kDialogClass, DialogWindowProc, 0, LTGRAY_BRUSH},
    {"BUTTON", ButtonProc, 2, -1},
    {"STATIC", StaticProc, 2, -1},
    {"EDIT", EditProc, 0, -1},
    {"COMBOBOX", ComboBoxProc, 0, -1},
    {kComboListClass, ComboListProc, 2, -1},
    {kMenuClass, MenuPopupProc, 0, -1},
    {kHelpClass, HelpWindowProc, 0, WHITE_BRUSH},
};

}  // namespace

void EnsureControlClasses() {
    for (const ClassInfo& info : kClasses) {
        auto existing = user::FindClass(info.name, HINSTANCE());
        // Only a class without an instance counts as already there; one of the same name that
        // belongs to a module does not stop the registration.
        if (existing && !existing->instance) continue;
        // The zeroed structure leaves hInstance null, which is what the test above looks for on
        // the next call.
        WNDCLASS wc{};
        wc.lpfnWndProc = info.proc;
        wc.cbWndExtra = info.windowExtra;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        if (info.background >= 0) wc.hbrBackground = GetStockObject(info.background);
        wc.lpszClassName = info.name;
        RegisterClass(&wc);
    }
}

}  // namespace plat::dialogs
