#include "base/run_log.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/installer_state.h"
#include "base/text.h"

bool silentRun = false;

// The stream is read and written only under the lock: the worker traces too,
// and a counting pass may still do so while the entry closes the log.
static FILE* runLog = nullptr;
static SRWLOCK runLogLock = SRWLOCK_INIT;

// One line, after the time of day unless it is the first line (which has its
// own). The caller holds the lock and has seen the stream open.
static void WriteLineLocked(const char* text, bool stamped) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (stamped)
    fprintf(runLog, "%02u:%02u:%02u.%03u ", now.wHour, now.wMinute, now.wSecond,
            now.wMilliseconds);
  // Line breaks at the end (a system text's) are left off.
  size_t length = strlen(text);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  for (const char* p = text; p < text + length; ++p) {
    if (*p == '\r') continue;
    if (*p == '\n')
      fputs(" / ", runLog);
    else
      fputc(*p, runLog);
  }
  fputc('\n', runLog);
  fflush(runLog);
}

bool OpenRunLog(const char* path, const char* commandLine, const char* mode) {
  FILE* file = fopen(path, "a");
  if (!file) return false;
  SYSTEMTIME now;
  GetLocalTime(&now);
  char first[kReportSize];
  TextFormat(first, sizeof first, "%04u-%02u-%02u %02u:%02u:%02u %s (%s)", now.wYear, now.wMonth,
             now.wDay, now.wHour, now.wMinute, now.wSecond, commandLine, mode);
  // The first line goes in before any other thread can see the stream.
  AcquireSRWLockExclusive(&runLogLock);
  runLog = file;
  WriteLineLocked(first, false);
  ReleaseSRWLockExclusive(&runLogLock);
  return true;
}

bool RunLogOpen() {
  AcquireSRWLockShared(&runLogLock);
  bool open = runLog != nullptr;
  ReleaseSRWLockShared(&runLogLock);
  return open;
}

void RunLogLine(const char* format, ...) {
  if (!RunLogOpen()) return;  // nothing to format for
  char line[kReportSize];
  va_list args;
  va_start(args, format);
  TextFormatV(line, sizeof line, format, args);
  va_end(args);
  AcquireSRWLockExclusive(&runLogLock);
  if (runLog) WriteLineLocked(line, true);
  ReleaseSRWLockExclusive(&runLogLock);
}

int CloseRunLog(int exitCode) {
  char last[64];
  TextFormat(last, sizeof last, "exit code %d", exitCode);
  // The exit code stays the last line: no other thread writes between it and the close.
  AcquireSRWLockExclusive(&runLogLock);
  if (runLog) {
    WriteLineLocked(last, true);
    fclose(runLog);
    runLog = nullptr;
  }
  ReleaseSRWLockExclusive(&runLogLock);
  return exitCode;
}
