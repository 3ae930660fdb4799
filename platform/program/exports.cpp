/*
 * Keeps a table of procedures by name, which RegisterExport fills and GetProcAddress reads through
 * the same search.
 */
#include "platform/program/exports.h"

#include <string>
#include <vector>

#include "platform/kernel/dbcs.h"

namespace plat {

namespace {

struct Export {
    std::string name;
    FARPROC proc;
};

std::vector<Export>& Exports() {
    // Made on first use, so that even a registration during static initialisation finds a
    // constructed table.
    static std::vector<Export> exports;
    return exports;
}

// The pointer holds until the next push_back, which may move the entries.
Export* Lookup(const char* name) {
    for (Export& e : Exports())
        if (kernel::CompareNoCase(e.name, name) == 0) return &e;
    return nullptr;
}

}  // namespace

void RegisterExport(const char* name, FARPROC proc) {
    if (!name || !*name) return;
    if (Export* e = Lookup(name))
        e->proc = proc;
    else
        Exports().push_back({name, proc});
}

}  // namespace plat

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
    // Procedures are found by name only; no module means no procedure.
    if (!module || !name || IS_INTRESOURCE(name)) return nullptr;
    plat::Export* e = plat::Lookup(name);
    return e ? e->proc : nullptr;
}
