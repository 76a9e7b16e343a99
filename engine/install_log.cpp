#include "engine/install_log.h"

#include <windows.h>

#include "base/code_page.h"
#include "base/installer_state.h"
#include "base/report.h"
#include "base/text.h"

// How much of the log's end is read at a time while looking for its last line end.
static constexpr DWORD kTailChunk = 4096;
// How much of the log is read at a time when its lines are replayed.
static constexpr size_t kReadChunk = 16384;

bool logInHome = false;

void ChooseInstallLog() {
  char probe[kNameSize];
  if (!TextFormat(probe, sizeof probe, "%s\\~vtprobe$%lu.tmp", installerState->sourceFolder,
                  GetCurrentProcessId()))
    return;
  HANDLE file = CreateFileA(probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  logInHome = file == INVALID_HANDLE_VALUE;
  if (logInHome)
    Trace("No file can be made in %s (error %lu): the log is kept in %s",
          installerState->sourceFolder, GetLastError(), installerState->destinationFolder);
  else
    CloseHandle(file);
}

bool InstallLogPath(char* path, size_t size) {
  return TextFormat(path, size, "%s\\install.log",
                    logInHome ? installerState->destinationFolder : installerState->sourceFolder);
}

FILE* OpenInstallLog(const char* path) {
  CutLogToWholeLines(path);  // a missing log is created by the open below
  return fopen(path, "a+");
}

static bool WriteLine(FILE* log, const char* prefix, const char* text) {
  // With the runtime's ANSI stdio a failed write still answers the full count and
  // a failed flush 0: only the stream's error flag tells.
  fprintf(log, "%s%s\n", prefix, text);
  fflush(log);
  return !ferror(log);
}

bool WriteLogRecord(FILE* log, const char* destinationPath) {
  return WriteLine(log, "*", destinationPath);
}

bool WriteLogLine(FILE* log, const char* line) { return WriteLine(log, "", line); }

// Offset just past the last line feed of the file, or 0 when it holds none.
static bool FindWholeLinesEnd(HANDLE file, LONGLONG size, LONGLONG* end) {
  char chunk[kTailChunk];
  LONGLONG chunkEnd = size;
  while (chunkEnd > 0) {
    DWORD want = chunkEnd < kTailChunk ? static_cast<DWORD>(chunkEnd) : kTailChunk;
    LARGE_INTEGER at;
    at.QuadPart = chunkEnd - want;
    DWORD got = 0;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
        !ReadFile(file, chunk, want, &got, nullptr) || got != want)
      return false;
    for (DWORD i = want; i > 0; --i) {
      if (chunk[i - 1] == '\n') {
        *end = at.QuadPart + i;
        return true;
      }
    }
    chunkEnd = at.QuadPart;
  }
  *end = 0;
  return true;
}

bool CutLogToWholeLines(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  LONGLONG end = 0;
  bool ok = GetFileSizeEx(file, &size) && FindWholeLinesEnd(file, size.QuadPart, &end);
  if (ok && end < size.QuadPart) {
    LARGE_INTEGER at;
    at.QuadPart = end;
    ok = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  }
  CloseHandle(file);
  return ok;
}

int ReadLogLines(const char* path, void (*visit)(const char* line, void* context),
                 void* context) {
  FILE* log = fopen(path, "rb");
  if (!log) return 0;
  // A chunk at a time: the runtime's getc takes its stream lock for every byte,
  // which cost about 0.2 s over a log of 100,000 records (chunks: 0.02 s).
  char chunk[kReadChunk];
  char line[kNameSize];
  char recoded[3 * kNameSize];  // a line an older run wrote in the system's ANSI code page
  size_t length = 0;
  bool holdsNul = false;
  bool afterCr = false;  // a CR whose meaning the next byte decides
  auto keep = [&](char c) {
    if (length < sizeof line - 1) {  // the rest of an over-long line is dropped
      if (c == '\0') holdsNul = true;
      line[length++] = c;
    }
  };
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, log)) > 0) {
    for (size_t i = 0; i < got; ++i) {
      char c = chunk[i];
      if (afterCr && c != '\n') keep('\r');  // a lone CR is text
      afterCr = c == '\r';
      if (afterCr) continue;
      if (c == '\n') {
        line[length] = '\0';
        if (!holdsNul) visit(TextInProcessCodePage(line, recoded, sizeof recoded), context);
        length = 0;
        holdsNul = false;
        continue;
      }
      keep(c);
    }
  }
  fclose(log);
  return 1;
}

bool LogLinePath(const char* line, const char* folder, char* path, size_t size) {
  if (line[0] == '*') return TextCopy(path, size, line + 1);
  return TextFormat(path, size, "%s\\%s", folder, line);
}
