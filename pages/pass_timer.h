#pragma once
// The timer of the two pages that run a pass (kPassTimer, pages/pages.h).
#include <windows.h>

// Starts the page's pass timer. When it cannot start, nothing would ever poll
// workerDone: the pass ends failed before it starts (the message of a pass that
// could not start, 4001) and one tick is posted to the page, which then moves on
// to the error page as after any failed pass. False then: start no worker.
bool StartPassTimer(HWND page);

// Stops the pass timer of page, if it has one: a run whose window has gone for
// good must not wake its thread every 10 ms for the whole rollback.
void StopPassTimer(HWND page);

// SetTimer, replaced only by tests: a real timer fails only when the system's
// timers run out, which a test cannot bring about.
using PassTimerSetter = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
extern PassTimerSetter setPassTimer;
