/*
 * Keeps timers in a handle table, with a second index sorted by deadline from which due messages
 * and the next wake-up are read. A timer is known to callers by window and number, and inside by
 * its handle. Both structures must change together, which is why rescheduling and removal go
 * through Schedule and Kill.
 */
#include "platform/user/timers.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/kernel/handle_table.h"
#include "platform/user/clock.h"
#include "platform/user/window_table.h"

namespace plat::user {

namespace {

struct Timer {
    HWND window;
    UINT id = 0;
    std::uint32_t period = 1;
    TIMERPROC proc = nullptr;
    std::uint64_t deadline = 0;
};

struct Timers {
    HandleTable<Timer> table{ObjectKind::Timer};
    // Pairs of deadline and handle, so timers due at the same moment stay distinct.
    std::set<std::pair<std::uint64_t, std::uint16_t>> byDeadline;
    UINT nextFreeId = 1;  // for timers without a window
};

Timers& All() {
    static Timers timers;
    return timers;
}

// Walks the whole table; 0 means no such timer.
std::uint16_t FindTimer(HWND window, UINT id) {
    std::uint16_t found = 0;
    All().table.forEach([&](std::uint16_t handle, const Timer& t) {
        if (t.window == window && t.id == id) found = handle;
    });
    return found;
}

// Also the first scheduling of a new timer: erasing what is not there is harmless.
void Schedule(std::uint16_t handle, std::uint64_t deadline) {
    Timer& t = *All().table.get(handle);
    // The index entry is found by the old deadline, so it must go before t.deadline changes.
    All().byDeadline.erase({t.deadline, handle});
    t.deadline = deadline;
    All().byDeadline.insert({deadline, handle});
}

void Kill(std::uint16_t handle) {
    Timers& all = All();
    all.byDeadline.erase({all.table.get(handle)->deadline, handle});
    all.table.remove(handle);
}

MSG TimerMessage(const Timer& t) { return MakeMessage(t.window, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc)); }

}  // namespace

std::optional<MSG> TakeDueTimer(const MessageFilter& filter, bool remove) {
    if (!filter.wantsMessage(WM_TIMER)) return std::nullopt;
    std::uint64_t now = Now();
    for (auto [deadline, handle] : All().byDeadline) {
        if (deadline > now) break;
        const Timer& t = *All().table.get(handle);
        if (!filter.wantsWindow(t.window)) continue;
        MSG msg = TimerMessage(t);
        // Counts from now, not from the missed deadline: a timer of period 100 due at 1000 and
        // taken at 1350 is next due at 1450. This changes the set being walked, so the loop must
        // not go on afterwards.
        if (remove) Schedule(handle, now + t.period);
        return msg;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> NextTimerDeadline(const MessageFilter& filter) {
    if (!filter.wantsMessage(WM_TIMER)) return std::nullopt;
    for (auto [deadline, handle] : All().byDeadline)
        if (filter.wantsWindow(All().table.get(handle)->window)) return deadline;
    return std::nullopt;
}

bool IsTimerProc(HWND window, UINT id, TIMERPROC proc) {
    std::uint16_t handle = FindTimer(window, id);
    return proc && handle && All().table.get(handle)->proc == proc;
}

void KillTimersOf(HWND window) {
    // Handles are collected first because Kill removes entries from the table that forEach is
    // walking.
    std::vector<std::uint16_t> doomed;
    All().table.forEach([&](std::uint16_t handle, const Timer& t) {
        if (t.window == window) doomed.push_back(handle);
    });
    for (std::uint16_t handle : doomed) Kill(handle);
}

void KillAllTimers() {
    std::vector<std::uint16_t> doomed;
    All().table.forEach([&](std::uint16_t handle, const Timer&) { doomed.push_back(handle); });
    for (std::uint16_t handle : doomed) Kill(handle);
    All().nextFreeId = 1;
}

}  // namespace plat::user

UINT SetTimer(HWND window, UINT id, UINT period, TIMERPROC proc) {
    using namespace plat::user;
    if (window && (!Find(window) || IsDesktop(window) || Find(window)->destroying)) return 0;
    Timers& all = All();
    if (!window) {
        // A timer without a window gets a number of its own; the one asked for is ignored.
        do {
            // Numbers still in use are skipped by the loop, and after a wrap counting restarts at
            // 1, since 0 would mean failure.
            id = all.nextFreeId++;
            if (all.nextFreeId == 0) all.nextFreeId = 1;
        } while (FindTimer(HWND(), id));
    } else if (id == 0) {
        return 0;  // the result is the number, and 0 means failure
    }
    // Setting a timer that exists reuses it: period, procedure and deadline are replaced, and the
    // number stays.
    std::uint16_t handle = FindTimer(window, id);
    if (!handle) {
        auto timer = std::make_unique<Timer>();
        timer->window = window;
        timer->id = id;
        handle = all.table.add(std::move(timer));
        if (!handle) return 0;
    }
    Timer& t = *all.table.get(handle);
    // A period of 0 becomes 1, so that a timer just taken is not due again at the same instant.
    t.period = std::max<std::uint32_t>(period, 1);
    t.proc = proc;
    Schedule(handle, Now() + t.period);
    return id;
}

BOOL KillTimer(HWND window, UINT id) {
    std::uint16_t handle = plat::user::FindTimer(window, id);
    if (!handle) return FALSE;
    plat::user::Kill(handle);
    return TRUE;
}
