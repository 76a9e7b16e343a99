#pragma once
// install.log, the log of record beside the executable (or in the package's
// folder, below) and the package folder's own: one line per installed file, "*"
// + the destination path, written through a text stream (so CR LF on disk). A line
// without "*" is a path relative to a folder the reader names; this program
// writes one only for the package folder's setup.vsf. The
// readers act only on lines inside the folders of replay_scope.h. A line must
// stay below kNameSize characters to be replayed whole.
//
// The log keeps whole lines only: every record is flushed as it is written, so
// a process that is killed leaves at most the record in flight unfinished, and
// whatever follows the last line end is cut off before the log is appended to
// or replayed.
#include <cstddef>
#include <cstdio>

// Set at start-up when no file can be made beside the executable (a disc, a
// mounted ISO, a share without write rights): the passes, their rollback and the
// uninstaller then keep their records in the package home's log
// (engine/package_home.h) alone.
extern bool logInHome;

// Sets logInHome by trying to make (and at once lose) a file in sourceFolder.
void ChooseInstallLog();

// The log of record: sourceFolder\install.log, or with logInHome
// destinationFolder\install.log. False when it does not fit.
bool InstallLogPath(char* path, size_t size);

// Opens the log for a pass's records (appending; created when missing), after
// cutting it back to its last line end. Null when it cannot be opened.
FILE* OpenInstallLog(const char* path);

// Appends the record of one installed file and flushes it to the file. False
// when it did not reach the file whole (a full disk): the pass must then fail.
bool WriteLogRecord(FILE* log, const char* destinationPath);
// The same for a line as it stands (a path relative to the log's folder).
bool WriteLogLine(FILE* log, const char* line);

// Cuts whatever follows the log's last line end (a record cut off by a full
// disk or a killed process). A log without any line end becomes empty. False
// when the file could not be opened or changed.
bool CutLogToWholeLines(const char* path);

// Calls visit for every complete line of the log, in file order. The log is read
// binary with CR LF taken apart by hand, so that only the real end of the file
// ends the reading (a Ctrl+Z byte does not); a line holding a NUL byte is
// skipped, since cut at the NUL it would name another file; the rest of a line
// of kNameSize characters or more is dropped; text after the last line end is
// no line. 0 when the log cannot be opened.
int ReadLogLines(const char* path, void (*visit)(const char* line, void* context),
                 void* context);

// The path one log line names: after "*" as it stands, else folder\line.
// False when it does not fit path (a cut path would name something else).
bool LogLinePath(const char* line, const char* folder, char* path, size_t size);
