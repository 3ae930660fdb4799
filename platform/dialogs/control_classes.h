// The window classes the layer brings for dialogs: the dialog itself, its
// controls, the combo box's list, the system menu and the help window.
#pragma once

#include "platform/user/user.h"

namespace plat::dialogs {

inline constexpr const char* kComboListClass = "ComboLBox";
inline constexpr const char* kMenuClass = "#32768";
inline constexpr const char* kHelpClass = "MS_WINHELP";

// Registered without an instance, so that every module's dialogs find them;
// again after the layer was reset.
void EnsureControlClasses();

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MenuPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HelpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::dialogs
