#pragma once
// The user-facing error channel and the trace hook.

// Shows the formatted message, a line feed and the system text of the calling
// thread's last error in an ownerless, modal "Error" box. The report also goes
// to the run log, if there is one; in a silent run only there. Returns 1.
int ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Marks a step of the program: a line in the run log, if there is one, else
// nothing. Nothing may depend on it.
int Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
