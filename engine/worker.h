#pragma once
// The installer worker: the second thread of the program, which runs one pass
// (counting or copying) over "styles_studio" and "styles_home" and reports back
// through the pass state (engine/pass_state.h).
//
// How a page drives a pass, from the UI thread:
//   1. StartCountingPass() or StartCopyingPass(): the pass state is set up and
//      the worker started. A page that polls from a timer prepares the pass
//      before it starts the timer, so that no tick sees the previous pass's end.
//   2. Poll workerDone.load(std::memory_order_acquire) from a timer. While it is
//      0, itemCount and CopyStatusText() may be read at any time.
//   3. Once it reads 1, and only then, read installFailed, failureMessage,
//      requiredBytes and fileCount.
// At most one worker runs at a time. When the program ends, StopInstallerWorker
// has a copying pass finish its file and roll back; the program waits for it
// before the process goes.
#include <windows.h>

#include <cstdint>

#include "engine/pass_state.h"

// The pass state for a counting pass: requiredBytes and fileCount from zero,
// installFailed and workerDone cleared, countOnly set.
void PrepareCountingPass();
// The pass state for a copying pass: countOnly, installFailed, itemCount and
// workerDone cleared.
void PrepareCopyingPass();

// Prepare, then StartInstallerWorker; its result.
int StartCountingPass();
int StartCopyingPass();

// Waits for the thread of the previous pass to end, then starts
// RunInstallerWorker on a new thread. Returns 1. When no thread can be started
// the pass ends failed at once (failureMessage, installFailed, then workerDone)
// and the result is 0.
int StartInstallerWorker();

// 1 from StartInstallerWorker until the thread has ended, else 0. UI thread.
int InstallerWorkerRunning();

// Waits until the thread of the latest pass has ended (a run without a window
// has nothing to poll with). UI thread.
void WaitForInstallerWorker();

// For the end of the program, on the UI thread. A copying pass is asked to stop
// before its next file, so that the process never ends with a half-installed
// set: it rolls back what it copied. Returns its thread, which the caller waits
// for (this module keeps the handle), or null when there is nothing to wait for:
// no pass runs, or a counting pass, which changes nothing and is left to end
// with the process.
HANDLE StopInstallerWorker();

// The thread body: opens the log, runs the studio pass and, unless it failed, the
// home pass, closes the log and sets workerDone. A log that cannot be opened
// ends the pass failed with its own message (4121), and is reported.
void RunInstallerWorker();

// Hands sourceFolder\<sourceFolderName> to every destination the installations
// found at start-up call for. Returns 1 when the folder was handled, 0 when
// nothing was eligible or a copy failed (already rolled back).
int InstallStyleSet(const char* sourceFolderName, int studioRules);

// Starts a thread the way the C runtime's _beginthreadex does (same arguments,
// 0 on failure). Replaced only by tests that need a thread start to fail or to
// hold a thread.
using WorkerThreadStarter = uintptr_t (*)(void* security, unsigned stackSize,
                                          unsigned(__stdcall* body)(void*), void* argument,
                                          unsigned flags, unsigned* threadId);
extern WorkerThreadStarter startWorkerThread;
