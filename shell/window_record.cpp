/*
 * Gives each window a zeroed heap record that reaches it through CreateWindowExA's creation
 * parameter. The window's WM_CREATE handler stores the record as the windowAtom property, and
 * WM_DESTROY frees it. CreateWindowWithRecord learns whether WM_CREATE took the record only
 * through pendingAdopted. It saves and restores the pending pair around each creation, so nested
 * creations each see their own, and it frees the record itself when WM_CREATE never adopted it.
 */
#include "shell/window_record.h"

#include <cstdlib>

#include "base/installer_state.h"
#include "base/report.h"
#include "base/texts.h"

// The record of the window being created and whether its WM_CREATE took it.
// Creations nest (the installer window makes its first page during its own
// WM_CREATE), so each creation keeps the outer one's pair and puts it back.
// UI thread only.
static void* pendingRecord = nullptr;
static bool pendingAdopted = false;

bool RegisterWindowClassOnce(bool* registered, const char* className, WNDPROC procedure,
                             const char* iconName, UINT extraStyle) {
  // Once the flag is set, later calls answer true without looking at procedure or className. A
  // failed registration leaves the flag false, so the next call tries again.
  if (*registered) return true;
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS | extraStyle;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = installerState->instance;
  windowClass.hIcon = LoadIconA(installerState->instance, iconName);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // The brush takes the face colour at the time of registration.
  windowClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  windowClass.lpszClassName = className;
  if (!RegisterClassExA(&windowClass)) return false;
  *registered = true;
  return true;
}

HWND CreateWindowWithRecord(const char* className, const char* title, DWORD style, int x, int y,
                            int width, int height, HWND parent, size_t recordSize,
                            void (*prepare)(void* record, const void* argument),
                            const void* argument) {
  void* record = calloc(1, recordSize);
  if (!record) {
    ReportError("%s", kTextNoWindowRecord);
    return nullptr;
  }
  if (prepare) prepare(record, argument);
  // Saved here and restored after the call, so a window created inside this one's WM_CREATE does
  // not leave its own record pending for this outer call.
  void* outerRecord = pendingRecord;
  bool outerAdopted = pendingAdopted;
  pendingRecord = record;
  pendingAdopted = false;
  HWND window = CreateWindowExA(0, className, title, style, x, y, width, height, parent, nullptr,
                                installerState->instance, record);
  // Read before the outer pair is put back. AdoptWindowRecord sets it only for the record that
  // this call made pending.
  bool adopted = pendingAdopted;
  pendingRecord = outerRecord;
  pendingAdopted = outerAdopted;
  // When WM_CREATE never ran or never called AdoptWindowRecord, nothing else refers to the record,
  // so it is freed here.
  if (!adopted) {
    free(record);  // WM_CREATE never took it
    ReportError("%s", kTextNoWindow);
    return nullptr;
  }
  return window;
}

void* AdoptWindowRecord(HWND window, LPARAM createParams) {
  void* record = reinterpret_cast<CREATESTRUCTA*>(createParams)->lpCreateParams;
  SetPropA(window, MAKEINTATOM(windowAtom), record);
  // The property is set for any record, even null. Only the record of the current pending creation
  // marks adoption, so a window made outside CreateWindowWithRecord cannot flag an outer creation
  // as adopted.
  if (record && record == pendingRecord) pendingAdopted = true;
  return record;
}

void* WindowRecord(HWND window) { return GetPropA(window, MAKEINTATOM(windowAtom)); }

void ReleaseWindowRecord(HWND window) {
  void* record = WindowRecord(window);
  RemovePropA(window, MAKEINTATOM(windowAtom));
  // Both properties go before the null check, so neither stays on the window after WM_DESTROY,
  // whether or not it had a record.
  RemovePropA(window, MAKEINTATOM(tabChainAtom));
  if (!record) {
    ReportError("%s", kTextNoWindowInfo);
    return;
  }
  free(record);
}
