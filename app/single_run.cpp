#include "app/single_run.h"

#include <process.h>
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "base/installer_state.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"

DWORD endingRunWaitMs = kEndingRunWaitMs;
// A rollback that ends sooner goes by without a notice.
constexpr DWORD kNoticeAfterMs = 3000;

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
  // Upper case as the file system folds names, whole characters in any script:
  // every spelling of one folder is one claim.
  WCHAR wide[2 * kFolderSize];
  int length = MultiByteToWideChar(CP_ACP, 0, folder, -1, wide, 2 * kFolderSize);
  if (length <= 0) length = 1, wide[0] = L'\0';
  CharUpperBuffW(wide, static_cast<DWORD>(length));
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const WCHAR* p = wide; *p; ++p) {
    hash ^= *p;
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

// Waits up to ms for the process to end; a short pause when it cannot be opened
// (it is ending, or not yet readable), so that the caller looks again without spinning.
static void WaitForRunToEnd(DWORD processId, DWORD ms) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (!process) {
    Sleep(50);
    return;
  }
  WaitForSingleObject(process, ms);
  CloseHandle(process);
}

// Looks at the claim once. True when this process has taken it; otherwise owner
// is the run that holds it (0 when unreadable) and ending tells whether that
// run's window has gone for good.
static bool TakeClaim(const char* name, DWORD* owner, bool* ending) {
  *owner = 0;
  *ending = false;
  HANDLE mapping =
      CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ClaimView), name);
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
  *owner = view ? view->processId : 0;
  *ending = *owner && InterlockedCompareExchange(&view->ending, 0, 0) != 0;
  if (view) UnmapViewOfFile(view);
  CloseHandle(mapping);
  return false;
}

// The notice that this start waits, on a thread of its own: the wait needs no
// message loop, and a box is read out as any other.
static unsigned __stdcall ShowStillClosing(void*) {
  MessageBoxA(nullptr, kTextStillClosing, kTextInstallerTitle, MB_OK | MB_ICONINFORMATION);
  return 0;
}

static BOOL CALLBACK CloseBox(HWND window, LPARAM) {
  char name[16];
  if (GetClassNameA(window, name, sizeof name) && strcmp(name, "#32770") == 0)
    PostMessageA(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// The box may not be up yet when the wait ends: asked to close until its thread is gone.
static void CloseStillClosing(HANDLE thread, unsigned threadId) {
  if (!thread) return;
  while (WaitForSingleObject(thread, 50) == WAIT_TIMEOUT) EnumThreadWindows(threadId, CloseBox, 0);
  CloseHandle(thread);
}

// Waits for the ending run owner, at most endingRunWaitMs, with the notice after
// a few seconds. True once this process has taken the claim; false when the time
// is up or a run that is not ending holds it (owner is then that run).
static bool WaitForEndingRun(const char* name, DWORD* owner) {
  Trace("Waiting for the run that is ending (process %lu)", static_cast<unsigned long>(*owner));
  const DWORD start = GetTickCount();
  bool ending = true, claimed = false, noticed = false;
  HANDLE notice = nullptr;
  unsigned noticeThread = 0;
  for (DWORD waited = 0; ending && waited < endingRunWaitMs; waited = GetTickCount() - start) {
    if (!noticed && waited >= kNoticeAfterMs) {
      noticed = true;
      notice = reinterpret_cast<HANDLE>(
          _beginthreadex(nullptr, 0, ShowStillClosing, nullptr, 0, &noticeThread));
    }
    DWORD until = noticed || endingRunWaitMs < kNoticeAfterMs ? endingRunWaitMs : kNoticeAfterMs;
    WaitForRunToEnd(*owner, until - waited);
    if ((claimed = TakeClaim(name, owner, &ending))) break;
  }
  CloseStillClosing(notice, noticeThread);
  if (!claimed && ending) Trace("Gave up waiting for the run that is ending");
  return claimed;
}

bool ClaimSingleRun(const char* folder, bool waitForEndingRun) {
  if (claim) return true;
  char name[64];
  ClaimName(folder, name, sizeof name);
  DWORD owner = 0;
  bool ending = false;
  if (TakeClaim(name, &owner, &ending)) return true;
  // A run that has hidden its window for good is only rolling back: the user
  // who starts again meets nothing to bring forward, so this run waits for it.
  if (ending && waitForEndingRun && WaitForEndingRun(name, &owner)) return true;
  if (owner) BringToFront(owner);
  return false;
}

void MarkRunEnding() {
  if (claimView) InterlockedExchange(&claimView->ending, 1);
}
