/*
 * Turns key and text events into posted messages, and key messages into characters. HandleKey
 * posts the key message and files the text it typed under that same message; TranslateMessage
 * later takes the text back and puts its characters at the head of the queue. Text that arrives as
 * an event of its own is posted directly as WM_CHAR.
 */
#include "platform/user/input.h"
#include "platform/user/key_state.h"
#include "platform/user/key_text.h"
#include "platform/user/message_queue.h"

namespace plat::user {

namespace {

constexpr DWORD kContextAlt = 1u << 29;
constexpr DWORD kWasDown = 1u << 30;
constexpr DWORD kReleased = 1u << 31;

HWND KeyboardTarget() {
    HWND focus = GetFocus();
    return focus ? focus : GetActiveWindow();
}

}  // namespace

void HandleKey(const InputEvent& event) {
    bool down = event.kind == InputEvent::Kind::KeyDown;
    bool wasDown = IsKeyDown(event.key);
    // wasDown must be read before this line overwrites the state, which is kept even when no
    // window takes the key.
    SetKeyDown(event.key, down);
    bool alt = event.alt || IsKeyDown(VK_MENU);
    // Alt combinations and F10 are the system's keys (menus, Alt+F4).
    bool system = alt || event.key == VK_F10 || event.key == VK_MENU;
    HWND target = KeyboardTarget();
    if (!target) return;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    DWORD flags = 1;  // repeat count
    if (alt) flags |= kContextAlt;
    // Without Alt, a first press gives 1, a repeat 0x40000001 and a release 0xC0000001.
    if (!down || wasDown || event.repeat) flags |= kWasDown;
    if (!down) flags |= kReleased;
    MSG msg = MakeMessage(target, message, WPARAM(event.key), LPARAM(flags));
    Post(msg);
    if (down && !event.text.empty()) RememberKeyText(msg, event.text);
}

void HandleText(const InputEvent& event) {
    HWND target = GetFocus();
    if (!target) return;
    for (char byte : CharBytes(event.text)) Post(MakeMessage(target, WM_CHAR, WPARAM(BYTE(byte)), 1));
}

}  // namespace plat::user

BOOL TranslateMessage(const MSG* msg) {
    using namespace plat::user;
    if (!msg) return FALSE;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
        if (auto text = TakeKeyText(*msg)) {
            // F10 without Alt is a system key too, but its text stays WM_CHAR.
            UINT charMessage = (m == WM_SYSKEYDOWN && (DWORD(msg->lParam) & kContextAlt)) ? WM_SYSCHAR : WM_CHAR;
            std::string bytes = CharBytes(*text);
            // The characters come next, before anything posted meanwhile.
            for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
                MSG ch = *msg;
                ch.message = charMessage;
                ch.wParam = WPARAM(BYTE(*it));
                // Each byte goes to the front, hence the reverse walk: 82 A0 is pushed as A0, then
                // 82, and read as 82 A0.
                PostFirst(ch);
            }
        }
    }
    return TRUE;
}
