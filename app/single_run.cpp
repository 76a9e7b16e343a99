#include "app/single_run.h"

#include <windows.h>

#include <cctype>
#include <cstdint>

#include "base/text.h"

// The claim: a named mapping per folder (the name from a hash of the folder in
// upper case) that holds the process id of the run that made it. It is never
// closed, so it lasts exactly as long as the process.
static HANDLE claim = nullptr;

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

bool ClaimSingleRun(const char* folder) {
  if (claim) return true;
  char name[64];
  ClaimName(folder, name, sizeof name);
  HANDLE mapping =
      CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD), name);
  if (!mapping) return true;  // nothing to tell by: run rather than refuse
  bool first = GetLastError() != ERROR_ALREADY_EXISTS;
  auto* owner = static_cast<DWORD*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(DWORD)));
  if (first) {
    if (owner) *owner = GetCurrentProcessId();
    claim = mapping;
  } else {
    if (owner && *owner) BringToFront(*owner);
    CloseHandle(mapping);
  }
  if (owner) UnmapViewOfFile(owner);
  return first;
}
