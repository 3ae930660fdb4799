// The dialog manager on a real desktop: the test module's dialog with every
// kind of control, run as a program. It writes what happens to
// $SORANE_E2E_LOG, a line each: where the dialog and each control are on
// the screen once the dialog is up ("ready"), every command, the message
// box's loop, place and answer, and on OK the values of the controls.
//
// On the headless backend (SORANE_BACKEND=headless) it drives itself and
// saves the screen as dialog.png, combo.png, menu.png and messagebox.png
// in $SORANE_DEMO_SHOTS.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/dialogs/dialogs.h"
#include "platform/kernel/codepage.h"
#include "platform/program/startup.h"
#include "platform/win16.h"
#include "test_dialog_resources.h"

namespace {

// The controls of dialog 100 in test_dialogs.rc.
enum : int { kSampler = 100, kName = 11, kSecret = 13, kScene = 15, kSound = 16, kManual = 17, kIcon = 23, kWarn = 3 };
constexpr int kSpeeds[] = {20, 21, 22};
constexpr UINT kReady = WM_USER + 1;

std::FILE* logFile = nullptr;
bool messageBoxLogged = false;
HOOKPROC nextHook = nullptr;

void Log(const std::string& line) {
    if (!logFile) return;
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

void LogPlace(const std::string& what, HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    Log(what + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
        std::to_string(r.bottom));
}

std::string Utf8(const std::string& cp932) { return plat::kernel::Cp932ToUtf8(cp932).value_or("?"); }

std::string ItemText(HWND dialog, int id) {
    char text[256];
    GetDlgItemText(dialog, id, text, sizeof text);
    return Utf8(text);
}

void LogPlaces(HWND dialog) {
    LogPlace("dialog", dialog);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        LogPlace("at " + std::to_string(GetDlgCtrlID(c)), c);
    Log("ready");
}

void LogValues(HWND dialog) {
    Log("name " + ItemText(dialog, kName));
    Log("secret " + ItemText(dialog, kSecret));
    Log("scene " + ItemText(dialog, kScene));
    Log("sound " + std::to_string(IsDlgButtonChecked(dialog, kSound)));
    Log("manual " + std::to_string(IsDlgButtonChecked(dialog, kManual)));
    for (int speed : kSpeeds)
        if (IsDlgButtonChecked(dialog, speed)) Log("speed " + std::to_string(speed));
}

// The message box's own loop announces itself to the message filter.
LRESULT FilterHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MESSAGEBOX && !messageBoxLogged) {
        messageBoxLogged = true;
        LogPlace("messagebox at", GetActiveWindow());
        Log("messagebox up");
    }
    return DefHookProc(code, wParam, lParam, &nextHook);
}

BOOL DemoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            for (const char* scene :
                 {"カニとり合戦", "闇夜のうちあげ花火", "風船", "写真", "曲線", "島", "Balloon", "Zoo"})
                SendDlgItemMessage(dialog, kScene, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(scene));
            SendDlgItemMessage(dialog, kScene, CB_SETCURSEL, 0, 0);
            CheckRadioButton(dialog, 20, 22, 21);
            SendDlgItemMessage(dialog, kIcon, STM_SETICON, LoadIcon(HINSTANCE(), IDI_EXCLAMATION).value, 0);
            PostMessage(dialog, kReady, 0, 0);
            return TRUE;
        case kReady: LogPlaces(dialog); return TRUE;
        case WM_COMMAND: {
            Log("command " + std::to_string(short(wParam)) + " " + std::to_string(HIWORD(DWORD(lParam))));
            if (wParam == kWarn) {
                messageBoxLogged = false;
                int answer =
                    MessageBox(dialog, "コントロールの見本です。\nよろしいですか?", "注意", MB_OK | MB_ICONEXCLAMATION);
                Log("messagebox " + std::to_string(answer));
            } else if (wParam == IDOK) {
                LogValues(dialog);
                EndDialog(dialog, IDOK);
            } else if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

void Alt(plat::HeadlessBackend& backend, int vk) {
    plat::InputEvent e;
    e.kind = plat::InputEvent::Kind::KeyDown;
    e.key = vk;
    e.alt = true;
    backend.pushInputNow(e);
    e.kind = plat::InputEvent::Kind::KeyUp;
    backend.pushInputNow(e);
}

// Headless: the demo drives itself and saves pictures of the dialog, its
// dropped list, its system menu and the message box.
void DriveHeadless(plat::HeadlessBackend& backend, std::string shots) {
    auto key = [&backend](int vk) {
        plat::InputEvent e;
        e.kind = plat::InputEvent::Kind::KeyDown;
        e.key = vk;
        backend.pushInputNow(e);
        e.kind = plat::InputEvent::Kind::KeyUp;
        backend.pushInputNow(e);
    };
    auto steps = std::make_shared<std::vector<std::function<void()>>>(std::vector<std::function<void()>>{
        [=] { key(VK_TAB); },  // the focus on the password, showing its masks
        [=, &backend] {
            plat::InputEvent typed;
            typed.kind = plat::InputEvent::Kind::Text;
            typed.text = "secret";
            backend.pushInputNow(typed);
            key(VK_TAB);
            key(VK_TAB);
            key(VK_TAB);  // on to the check box, its focus rectangle drawn
        },
        [=, &backend] {
            backend.writePng(shots + "/dialog.png");
            Alt(backend, 'L');
            Alt(backend, VK_DOWN);  // the scene list dropped
        },
        [=, &backend] {
            backend.writePng(shots + "/combo.png");
            key(VK_ESCAPE);
            Alt(backend, VK_SPACE);  // the system menu
        },
        [=, &backend] {
            backend.writePng(shots + "/menu.png");
            key(VK_ESCAPE);
            Alt(backend, 'M');
        },
        [=, &backend] {
            backend.writePng(shots + "/messagebox.png");
            key(VK_RETURN);
        },
        [=] { key(VK_RETURN); },
    });
    auto next = std::make_shared<std::size_t>(0);
    backend.setIdleHandler([steps, next] {
        if (*next >= steps->size()) return false;
        (*steps)[(*next)++]();
        return true;
    });
}

int DemoMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (auto* headless = dynamic_cast<plat::HeadlessBackend*>(&plat::CurrentBackend()))
        if (const char* shots = std::getenv("SORANE_DEMO_SHOTS")) DriveHeadless(*headless, shots);
    nextHook = SetWindowsHook(WH_MSGFILTER, FilterHook);
    int result = DialogBox(instance, MAKEINTRESOURCE(kSampler), HWND(), DemoProc);
    UnhookWindowsHook(WH_MSGFILTER, FilterHook);
    Log("exit " + std::to_string(result));
    return result == IDOK ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* path = std::getenv("SORANE_E2E_LOG")) logFile = std::fopen(path, "w");
    const int result = plat::RunProgram(argc, argv, kTestDialogs, DemoMain);
    if (logFile) std::fclose(logFile);
    return result;
}
