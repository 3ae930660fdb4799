// Timers. A timer's message is made when it is asked for: only when nothing
// else waits, never more than one per timer, and the next deadline counts from
// the moment the message was taken, so a slow tick never leaves a backlog.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/user/message_queue.h"

namespace plat::user {

// WM_TIMER of the due timer that matches, earliest deadline first.
std::optional<MSG> TakeDueTimer(const MessageFilter& filter, bool remove);
std::optional<std::uint64_t> NextTimerDeadline(const MessageFilter& filter);
// The procedure is that of a live timer (so a WM_TIMER's lParam may be called).
bool IsTimerProc(HWND window, UINT id, TIMERPROC proc);
void KillTimersOf(HWND window);
void KillAllTimers();

}  // namespace plat::user
