/*
 * Shows errors to the user and writes trace lines to the run log. ReportError reads the thread's
 * last error first, formats the caller's message, and appends the system's text for that error or
 * its number. It then logs the report and, unless the run is silent, shows it in a box. Both
 * functions return 1 whatever happens.
 */
#include "base/report.h"

#include <windows.h>

#include <cstdarg>
#include <cstdlib>

#include "base/installer_state.h"
#include "base/run_log.h"
#include "base/text.h"
#include "base/texts.h"

int ReportError(const char* format, ...) {
  DWORD lastError = GetLastError();  // before any other call can change it

  char* systemText = nullptr;
  DWORD systemLength = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
      nullptr, lastError, 0x0400, reinterpret_cast<char*>(&systemText), 0, nullptr);

  char* report = static_cast<char*>(malloc(kReportSize));
  if (!report) {
    if (systemText) LocalFree(systemText);
    return 1;
  }

  va_list args;
  va_start(args, format);
  TextFormatV(report, kReportSize, format, args);
  va_end(args);

  TextAppend(report, kReportSize, "\n");
  if (systemLength > 0 && systemText) {
    TextAppend(report, kReportSize, systemText);
  } else {
    char code[64];
    TextFormat(code, sizeof code, "Error %lu.", static_cast<unsigned long>(lastError));
    TextAppend(report, kReportSize, code);
  }
  if (systemText) LocalFree(systemText);

  RunLogLine("%s: %s", kCaptionError, report);
  if (!silentRun) MessageBoxA(nullptr, report, kCaptionError, MB_ICONERROR | MB_OK);
  free(report);
  return 1;
}

int Trace(const char* format, ...) {
  // With no log open the message is not even formatted.
  if (!RunLogOpen()) return 1;
  char line[kReportSize];
  va_list args;
  va_start(args, format);
  TextFormatV(line, sizeof line, format, args);
  va_end(args);
  RunLogLine("%s", line);
  return 1;
}
