#pragma once
// The installer worker: the second thread of the program, which runs one pass
// (counting or copying) over "styles_studio" and "styles_home" and reports back
// only through the globals below.
//
// How a page drives a pass, from the UI thread:
//   1. Set up the pass. Counting pass: requiredBytes = fileCount = 0,
//      countOnly = 1, workerDone = 0. Copying pass: countOnly = 0, workerDone = 0,
//      installFailed = 0, itemCount = 0.
//   2. StartInstallerWorker().
//   3. Poll workerDone.load(std::memory_order_acquire) from a timer. While it is
//      0, itemCount and CopyStatusText() may be read at any time.
//   4. Once it reads 1, and only then, read installFailed, failureMessage,
//      requiredBytes and fileCount: the worker wrote them before it set workerDone
//      with release ordering.
// At most one worker runs at a time; nobody waits for it at exit.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "app/installer_state.h"

constexpr int kStatusTextSize = 1024;

// Set: the pass that runs (or is about to run) only counts and sizes the files.
// The worker clears it at the end of a counting pass.
extern std::atomic<int> countOnly;

// Set by the worker, with release ordering, when the pass has ended well or
// badly. Read it with acquire ordering before reading any result.
extern std::atomic<int> workerDone;

// Set (before workerDone) when the pass failed: it was rolled back, the log could
// not be opened, or the thread could not be started.
extern std::atomic<int> installFailed;

// Files handled so far in the current pass, counted before each file is handled.
extern std::atomic<int> itemCount;

// Set by the UI thread when the program ends during a copying pass: the pass
// stops before the next file and is rolled back (installFailed, then
// workerDone). The counting pass, which changes nothing, ignores it.
extern std::atomic<int> stopRequested;

// The failed pass's message for the error page. Read only after workerDone is seen.
extern char failureMessage[kNameSize];

// The install log of the running pass, beside the executable; null between passes.
// Worker thread only.
extern FILE* installLogFile;

// The status line "Installing <label>\n<display name>": written by the worker,
// copied whole by the UI thread (never half-written). The copy is cut to size and
// always terminated.
void SetStatusText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void CopyStatusText(char* out, size_t size);

// Starts RunInstallerWorker on a new thread and keeps no handle. Returns 1. When
// no thread can be started the pass ends failed at once (failureMessage,
// installFailed, then workerDone) and the result is 0.
int StartInstallerWorker();

// 1 from StartInstallerWorker until the thread's body has returned, else 0.
int InstallerWorkerRunning();

// For the end of the program, on the UI thread. A copying pass is asked to stop
// before its next file and waited for, so that the process never ends with a
// half-installed set: it rolls back what it copied. A counting pass changes
// nothing and is left to end with the process. Returns 1.
int EndInstallerWorker();

// The thread body: opens the log, runs the studio pass and, unless it failed, the
// home pass, closes the log and sets workerDone.
void RunInstallerWorker();

// Hands sourceFolder\<sourceFolderName> to every destination the installations
// found at start-up call for. Returns 1 when the folder was handled, 0 when
// nothing was eligible or a copy failed (already rolled back).
int InstallStyleSet(const char* sourceFolderName, int studioRules);

// Starts a thread the way the C runtime's _beginthread does (same result
// convention). Replaced only by tests that need a thread start to fail.
using WorkerThreadStarter = uintptr_t (*)(void (*body)(void*), unsigned stackSize, void* argument);
extern WorkerThreadStarter startWorkerThread;
