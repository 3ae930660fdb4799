// Procedure instances. On this platform a procedure needs no thunk: the
// instance is the procedure itself, counted so that a test sees one that was
// never freed.
#include "platform/user/proc_instance.h"

#include <map>

#include "platform/kernel/objects.h"
#include "platform/user/user.h"

namespace plat::user {

namespace {

std::map<FARPROC, int>& Live() {
    static std::map<FARPROC, int> live;
    return live;
}

}  // namespace

void FreeAllProcInstances() {
    for (auto& [proc, count] : Live()) CountObject(ObjectKind::ProcInstance, -count);
    Live().clear();
}

}  // namespace plat::user

FARPROC MakeProcInstanceRaw(FARPROC proc, HINSTANCE /*instance*/) {
    if (!proc) return nullptr;
    ++plat::user::Live()[proc];
    plat::CountObject(plat::ObjectKind::ProcInstance, +1);
    return proc;
}

void FreeProcInstanceRaw(FARPROC proc) {
    auto& live = plat::user::Live();
    auto it = live.find(proc);
    if (it == live.end()) return;
    if (--it->second == 0) live.erase(it);
    plat::CountObject(plat::ObjectKind::ProcInstance, -1);
}
