// The message-filter hook chain: the hook installed last is called first, and
// each hook passes a message on through DefHookProc with the next hook that
// SetWindowsHook gave it.
#include "platform/user/hooks.h"

#include <algorithm>
#include <vector>

#include "platform/kernel/objects.h"
#include "platform/user/user.h"

namespace plat::user {

namespace {

std::vector<HOOKPROC>& Chain() {
    static std::vector<HOOKPROC> chain;  // the first to call first
    return chain;
}

}  // namespace

void UnhookAll() {
    CountObject(ObjectKind::Hook, -int(Chain().size()));
    Chain().clear();
}

}  // namespace plat::user

HOOKPROC SetWindowsHook(int id, HOOKPROC proc) {
    auto& chain = plat::user::Chain();
    if (id != WH_MSGFILTER || !proc) return nullptr;
    HOOKPROC next = chain.empty() ? nullptr : chain.front();
    chain.insert(chain.begin(), proc);
    plat::CountObject(plat::ObjectKind::Hook, +1);
    return next;
}

BOOL UnhookWindowsHook(int id, HOOKPROC proc) {
    auto& chain = plat::user::Chain();
    auto it = std::find(chain.begin(), chain.end(), proc);
    if (id != WH_MSGFILTER || !proc || it == chain.end()) return FALSE;
    chain.erase(it);
    plat::CountObject(plat::ObjectKind::Hook, -1);
    return TRUE;
}

LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* nextHook) {
    if (!nextHook || !*nextHook) return 0;
    auto& chain = plat::user::Chain();
    // A next hook that was removed meanwhile is not called.
    if (std::find(chain.begin(), chain.end(), *nextHook) == chain.end()) return 0;
    return (*nextHook)(code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int code) {
    auto& chain = plat::user::Chain();
    if (!msg || chain.empty()) return FALSE;
    return chain.front()(code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}
