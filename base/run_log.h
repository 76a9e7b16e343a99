#pragma once
// The run's own log for deployment tools (/LOG=<file>): a first line with the
// date, time, command line and mode, then the trace lines and every message the
// program shows or, when it runs silently (/S), would have shown, and a last
// line with the exit code. Nothing is written when no log was asked for.

// Set for a silent run (/S): no window and no message box; the messages go to
// the run log, if there is one, and nowhere else.
extern bool silentRun;

// Opens path for appending and writes the first line. A log that cannot be
// opened does not stop the run: nothing is written then. False in that case.
bool OpenRunLog(const char* path, const char* commandLine, const char* mode);

// True while a run log is open.
bool RunLogOpen();

// One line (a trace line or a message; line feeds inside become " / ").
void RunLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The last line, with the exit code; closes the log. Returns exitCode.
int CloseRunLog(int exitCode);
