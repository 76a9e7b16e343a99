#pragma once
// What a pass shares between the installer worker and the UI thread: the flags,
// the item counter, the failure message, the install log stream and the status
// line. Everything else in the engine builds on this.
//
// Ordering: the worker writes its results (installFailed, failureMessage, the
// counting pass's requiredBytes and fileCount) before it sets workerDone with
// release ordering; the UI thread reads workerDone with acquire ordering and
// only then reads those results. itemCount and the status line may be read at
// any time while the pass runs.
#include <atomic>
#include <cstddef>
#include <cstdio>

#include "base/installer_state.h"

constexpr int kStatusTextSize = 1024;

// Set: the pass that runs (or is about to run) only counts and sizes the files.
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
// stops before the next file, or after its last one, and is rolled back
// (installFailed, then workerDone). The counting pass, which changes nothing,
// ignores it.
extern std::atomic<int> stopRequested;

// The failed pass's message for the error page. Read only after workerDone is seen.
extern char failureMessage[kNameSize];

// The log of record of the running pass (engine/install_log.h); null between
// passes. Worker thread only.
extern FILE* installLogFile;

// The package home's log while a copying pass records in it besides the log of
// record (engine/package_home.h); null otherwise. Worker thread only.
extern FILE* homeLogFile;

// The status line "Installing <label>\n<display name>": written by the worker,
// copied whole by the UI thread (never half-written). The copy is cut to size and
// always terminated.
void SetStatusText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void CopyStatusText(char* out, size_t size);

// Ends the pass: installFailed when failed, then workerDone with release ordering.
void EndPass(bool failed);
