#pragma once
// The single failure path of a pass, on the worker thread.

// Stores the formatted message in failureMessage (its first 1023 characters)
// and traces it. Then closes the log of record, cuts it back to its last line
// end and replays it read anew, every run's lines in file order: a line that
// ReplayablePath accepts deletes the file it names, or
// removes the folder when it is empty; any other line is traced and passed
// over. The log of record stays; the package home is settled
// (engine/package_home.h). Ends the pass failed (installFailed, then
// workerDone) and returns 1.
// Without an open log it reports "Could not open log file for reading", deletes
// nothing, still ends the pass failed, and returns 0.
int UnwindInstaller(const char* format, ...) __attribute__((format(printf, 1, 2)));
