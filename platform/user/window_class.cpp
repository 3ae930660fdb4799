/*
 * Keeps the registered window classes in one process-wide list, in order of registration, and
 * looks them up by name and instance. RegisterClass copies a WNDCLASS into a shared record, and
 * FindClass hands that record out to window creation. Windows keep a reference to their record,
 * and UnregisterClass reads the reference count to tell whether a class is still in use.
 */
#include "platform/user/window_class.h"

#include <vector>

#include "platform/kernel/kernel.h"

namespace plat::user {

namespace {

struct Registered {
    std::shared_ptr<const WindowClass> windowClass;
};

std::vector<Registered>& Classes() {
    static std::vector<Registered> classes;
    return classes;
}

bool IsName(LPCSTR name) { return name && !IS_INTRESOURCE(name) && *name; }

}  // namespace

std::shared_ptr<const WindowClass> FindClass(LPCSTR name, HINSTANCE instance) {
    if (!IsName(name)) return nullptr;
    const Registered* best = nullptr;
    // Ranks run from 0 to 2, so any match beats the starting 3. The strict comparison below keeps
    // the earliest registration among equals.
    int bestRank = 3;
    for (const Registered& r : Classes()) {
        if (lstrcmpi(r.windowClass->name.c_str(), name) != 0) continue;
        int rank = r.windowClass->instance == instance ? 0 : !r.windowClass->instance ? 1 : 2;
        if (rank < bestRank) {
            best = &r;
            bestRank = rank;
        }
    }
    return best ? best->windowClass : nullptr;
}

void ForgetAllClasses() { Classes().clear(); }

}  // namespace plat::user

ATOM RegisterClass(const WNDCLASS* windowClass) {
    using namespace plat::user;
    if (!windowClass || !windowClass->lpfnWndProc || !IsName(windowClass->lpszClassName)) return 0;
    // Only the same name under the same instance is a duplicate; another instance may register the
    // name again.
    for (const Registered& r : Classes())
        if (r.windowClass->instance == windowClass->hInstance &&
            lstrcmpi(r.windowClass->name.c_str(), windowClass->lpszClassName) == 0)
            return 0;
    auto record = std::make_shared<WindowClass>();
    record->name = windowClass->lpszClassName;
    record->style = windowClass->style;
    record->proc = windowClass->lpfnWndProc;
    record->instance = windowClass->hInstance;
    record->icon = windowClass->hIcon;
    record->cursor = windowClass->hCursor;
    record->background = windowClass->hbrBackground;
    // A negative count becomes 0 here, because NewRecord casts it to an unsigned size.
    record->windowExtra = windowClass->cbWndExtra > 0 ? windowClass->cbWndExtra : 0;
    static ATOM nextAtom = 0xC000;
    ATOM atom = nextAtom++;
    // After 0xFFFF the counter wraps to 0, which callers read as failure, so it starts over.
    if (nextAtom == 0) nextAtom = 0xC000;
    Classes().push_back({std::move(record)});
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    using namespace plat::user;
    if (!IsName(className)) return FALSE;
    auto& classes = Classes();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (it->windowClass->instance != instance || lstrcmpi(it->windowClass->name.c_str(), className) != 0) continue;
        // Windows of the class still hold it.
        if (it->windowClass.use_count() > 1) return FALSE;
        classes.erase(it);
        return TRUE;
    }
    return FALSE;
}
