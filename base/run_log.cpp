#include "base/run_log.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/installer_state.h"
#include "base/text.h"

bool silentRun = false;

static FILE* runLog = nullptr;
// The worker thread reports and traces too.
static SRWLOCK runLogLock = SRWLOCK_INIT;

// One line, after the time of day unless it is the first line (which has its own).
static void WriteLine(const char* text, bool stamped) {
  AcquireSRWLockExclusive(&runLogLock);
  if (runLog) {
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
  ReleaseSRWLockExclusive(&runLogLock);
}

bool OpenRunLog(const char* path, const char* commandLine, const char* mode) {
  runLog = fopen(path, "a");
  if (!runLog) return false;
  SYSTEMTIME now;
  GetLocalTime(&now);
  char first[kReportSize];
  TextFormat(first, sizeof first, "%04u-%02u-%02u %02u:%02u:%02u %s (%s)", now.wYear, now.wMonth,
             now.wDay, now.wHour, now.wMinute, now.wSecond, commandLine, mode);
  WriteLine(first, false);
  return true;
}

bool RunLogOpen() { return runLog != nullptr; }

void RunLogLine(const char* format, ...) {
  if (!runLog) return;
  char line[kReportSize];
  va_list args;
  va_start(args, format);
  TextFormatV(line, sizeof line, format, args);
  va_end(args);
  WriteLine(line, true);
}

int CloseRunLog(int exitCode) {
  RunLogLine("exit code %d", exitCode);
  AcquireSRWLockExclusive(&runLogLock);
  if (runLog) fclose(runLog);
  runLog = nullptr;
  ReleaseSRWLockExclusive(&runLogLock);
  return exitCode;
}
