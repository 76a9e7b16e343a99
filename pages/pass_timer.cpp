/*
 * Starts and stops the timer that polls the pass. If SetTimer fails, it records the failure, ends
 * the pass as failed and posts one tick so the page still moves on.
 */
#include "pages/pass_timer.h"

#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "engine/pass_state.h"
#include "pages/pages.h"

PassTimerSetter setPassTimer = SetTimer;

bool StartPassTimer(HWND page) {
  if (setPassTimer(page, kPassTimer, kPassTimerMs, nullptr)) return true;
  Trace("ERROR: no timer for the pass (error %lu)", static_cast<unsigned long>(GetLastError()));
  TextCopy(failureMessage, kMessageNoThread);
  EndPass(true);
  PostMessageA(page, WM_TIMER, kPassTimer, 0);
  return false;
}

void StopPassTimer(HWND page) {
  if (page) KillTimer(page, kPassTimer);
}
