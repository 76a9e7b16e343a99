#include "app/single_run.h"

#include <windows.h>

#include <cctype>
#include <cstdint>

#include "base/report.h"
#include "base/text.h"

// The claim: a named mapping per folder (the name from a hash of the folder in
// upper case) that holds a ClaimView. It is never closed, so it lasts exactly as
// long as the process.
struct ClaimView {
  DWORD processId;     // the run that made it
  volatile LONG ending;  // 1 once that run's window has gone for good
};
static HANDLE claim = nullptr;
static ClaimView* claimView = nullptr;

static void ClaimName(const char* folder, char* name, size_t size) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char* p = folder; *p; ++p) {
    hash ^= static_cast<unsigned char>(toupper(static_cast<unsigned char>(*p)));
    hash *= 1099511628211ull;
  }
  TextFormat(name, size, "Local\\VantrelInstallerRun.%016llx",
             static_cast<unsigned long long>(hash));
}

struct WindowSearch {
  DWORD processId;
  HWND found;
};

static BOOL CALLBACK FindVisibleWindowOf(HWND window, LPARAM extra) {
  auto* search = reinterpret_cast<WindowSearch*>(extra);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

static void BringToFront(DWORD processId) {
  WindowSearch search = {processId, nullptr};
  EnumWindows(FindVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return;
  // A box of the first run stands in front of its window: the last active popup.
  HWND front = GetLastActivePopup(search.found);
  if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
  SetForegroundWindow(front ? front : search.found);
}

// Waits for the process to end; a short pause when it cannot be opened (it is
// ending, or not yet readable), so that the caller tries again without spinning.
static void WaitForRunToEnd(DWORD processId) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (!process) {
    Sleep(50);
    return;
  }
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
}

bool ClaimSingleRun(const char* folder, bool waitForEndingRun) {
  if (claim) return true;
  char name[64];
  ClaimName(folder, name, sizeof name);
  for (;;) {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(ClaimView), name);
    if (!mapping) return true;  // nothing to tell by: run rather than refuse
    bool first = GetLastError() != ERROR_ALREADY_EXISTS;
    auto* view =
        static_cast<ClaimView*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(ClaimView)));
    if (first) {
      if (view) view->processId = GetCurrentProcessId();
      claim = mapping;
      claimView = view;  // kept mapped: MarkRunEnding writes to it
      return true;
    }
    DWORD owner = view ? view->processId : 0;
    bool ending = view && InterlockedCompareExchange(&view->ending, 0, 0) != 0;
    if (view) UnmapViewOfFile(view);
    CloseHandle(mapping);
    // A run that has hidden its window for good is only rolling back: the user
    // who starts again meets nothing to bring forward, so this run waits for it.
    if (!ending || !waitForEndingRun || !owner) {
      if (owner) BringToFront(owner);
      return false;
    }
    Trace("Waiting for the run that is ending (process %lu)", static_cast<unsigned long>(owner));
    WaitForRunToEnd(owner);
  }
}

void MarkRunEnding() {
  if (claimView) InterlockedExchange(&claimView->ending, 1);
}
