#pragma once
// The single failure path of a pass.

// Stores the formatted message in failureMessage (first 1023 characters), deletes
// every file or folder the install log names, closes the log, deletes
// destinationFolder\install.log, then sets installFailed and workerDone.
// Without an open log it reports "Could not open log file for reading", deletes
// nothing, still ends the pass failed, and returns 0; otherwise 1.
int UnwindInstaller(const char* format, ...) __attribute__((format(printf, 1, 2)));
