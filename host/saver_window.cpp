#include "host/saver_main.h"

#include "host/scene_host.h"
#include "resources/resource_ids.h"
#include "scenes/scene_context.h"

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance)
{
    if (previousInstance)
        return 0;

    WNDCLASS saverClass{};
    saverClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    saverClass.lpfnWndProc = SCREENSAVERPROC;
    saverClass.cbClsExtra = 0;
    saverClass.cbWndExtra = 0;
    saverClass.hInstance = instance;
    // The module has no such icon, so the class gets none; the window has no
    // caption to show one anyway.
    saverClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_SAVER));
    // With no class cursor the system puts none back as the mouse moves, so the one
    // SaverDefaultProc hides stays hidden.
    saverClass.hCursor = HCURSOR();
    saverClass.hbrBackground = GetStockObject(BLACK_BRUSH);
    saverClass.lpszMenuName = nullptr;
    saverClass.lpszClassName = "WindowsScreenSaverClass";
    if (!RegisterClass(&saverClass))
        return 0;

    sceneContext.saverWindow = CreateWindowEx(WS_EX_TOPMOST, "WindowsScreenSaverClass", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), HWND(),
                                              HMENU(), instance, nullptr);
    return sceneContext.saverWindow ? 1 : 0;
}
