/*
 * Owns the window records in one handle table, with the desktop among them, and turns handles into
 * records. The table and its desktop entry are made on first use. Find returns a pointer to a
 * record the table owns, so code that sends messages has to look the handle up again afterwards.
 */
#include "platform/user/window_table.h"

#include "platform/backend/backend.h"
#include "platform/kernel/handle_table.h"

namespace plat::user {

namespace {

struct Table {
    HandleTable<Window> windows{ObjectKind::Window};
    HWND desktop;

    Table() {
        auto record = std::make_unique<Window>();
        record->style = WS_VISIBLE;
        record->surface = std::make_unique<Surface>();
        desktop = HWND(windows.add(std::move(record)));
        // The handle is known only once the table has taken the record, so it is filled in
        // afterwards.
        windows.get(desktop.value)->handle = desktop;
        // The desktop belongs to no program: it is not one of the objects
        // that must be gone when a program ends.
        CountObject(ObjectKind::Window, -1);
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Window* Find(HWND window) { return TheTable().windows.get(window.value); }

Window& Desktop() {
    Window& desktop = *TheTable().windows.get(TheTable().desktop.value);
    // The screen's size is the backend's, and tests change backends.
    Backend& backend = CurrentBackend();
    desktop.rect = {0, 0, backend.screenWidth(), backend.screenHeight()};
    if (desktop.surface->width() != desktop.rect.right || desktop.surface->height() != desktop.rect.bottom)
        desktop.surface->resize(desktop.rect.right, desktop.rect.bottom);
    return desktop;
}

HWND DesktopHandle() { return TheTable().desktop; }

bool IsDesktop(HWND window) { return window && window == TheTable().desktop; }

HWND AddWindow(std::unique_ptr<Window> window) {
    Window* record = window.get();
    HWND handle(TheTable().windows.add(std::move(window)));
    // The raw pointer was taken before the move emptied `window`; it is used only if the table
    // accepted the record.
    if (handle) record->handle = handle;
    return handle;
}

void RemoveWindow(HWND window) {
    // The desktop's entry has to stay, because Desktop() dereferences it without a check.
    if (!IsDesktop(window)) TheTable().windows.remove(window.value);
}

// Returns a list of its own, so a caller can destroy windows while walking it.
std::vector<HWND> AllWindows() {
    std::vector<HWND> all;
    TheTable().windows.forEach([&](std::uint16_t handle, const Window&) {
        if (HWND(handle) != TheTable().desktop) all.push_back(HWND(handle));
    });
    return all;
}

}  // namespace plat::user
