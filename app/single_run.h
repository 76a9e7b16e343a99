#pragma once
// One run per setup medium. A second start of the program from the same folder
// (a double double-click) would append to the same install.log and could roll
// back the first run's copies; it brings the first run's window to the front
// instead and ends. A first run whose window has gone for good (it is finishing
// a file and rolling back before it ends) is waited for instead, so that a user
// who closes the wizard and starts it again at once gets a wizard. That wait
// has an end: a rollback held up (a network folder gone, a box of the first
// run left open) must not hold up every later start.
#include <windows.h>

// A few minutes; endingRunWaitMs is lowered only by tests.
constexpr DWORD kEndingRunWaitMs = 3 * 60 * 1000;
extern DWORD endingRunWaitMs;

// True when this process is the only run from folder (it now holds the claim
// until it ends), after waiting, when waitForEndingRun is set, for a first run
// that is ending; after a few seconds a box says so until the wait ends. False
// when another process holds it (its window has been brought to the front), or
// still holds it after endingRunWaitMs.
bool ClaimSingleRun(const char* folder, bool waitForEndingRun);

// Tells later starts that this run's window has gone for good.
void MarkRunEnding();
