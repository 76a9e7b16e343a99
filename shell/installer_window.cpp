/*
 * Runs the one top-level installer window: it registers the class once, creates the window with an
 * InstallerWindowInfo record, and swaps page child windows made through the PageTable given at
 * creation. WM_CREATE records installerWindow, remakes the fonts when the window's DPI differs
 * from the system's, creates the first page, then centres and shows the window. Each page change
 * destroys the shown page before making the next. DPI and colour changes rebuild fonts or tints
 * and repaint the whole tree, and the size is pinned through WM_GETMINMAXINFO. Closing posts a
 * quit message rather than destroying the window.
 */
#include "shell/installer_window.h"

#include "base/installer_state.h"
#include "base/report.h"
#include "base/texts.h"
#include "shell/controls.h"
#include "shell/dpi.h"
#include "shell/paint.h"
#include "shell/window_record.h"

// Set inside WM_CREATE, before the first page is made, so InstallerInfo already works for code
// that runs while the window is being created.
HWND installerWindow = nullptr;
static bool classRegistered = false;
// The pages of the window that exists; set at creation.
static const PageTable* pageTable = nullptr;

constexpr char kClassName[] = "installWindowClass";

// Linear search; the first entry with the number wins. With no table or no match the answer is
// null and no page is shown.
static HWND CreatePageByNumber(int pageNumber, HWND parent) {
  if (!pageTable) return nullptr;
  for (int i = 0; i < pageTable->count; ++i)
    if (pageTable->entries[i].number == pageNumber) return pageTable->entries[i].create(parent);
  return nullptr;
}

int CreateInstallerWindow(const PageTable* pages) {
  if (!RegisterWindowClassOnce(&classRegistered, kClassName, InstallerWindowProc, "MAINICON"))
    return 0;
  pageTable = pages;
  Trace("Creating installer window");
  // The size is scaled at the system DPI here (null window); the window stands at 10,10 until
  // OnCreate centres it.
  HWND window = CreateWindowWithRecord(kClassName, kTextInstallerTitle,
                                       WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10,
                                       DpiScale(nullptr, kInstallerWidth),
                                       DpiScale(nullptr, kInstallerHeight), nullptr,
                                       sizeof(InstallerWindowInfo), nullptr, nullptr);
  if (!window) return 0;
  // Recorded only once creation, first page included, has succeeded.
  installerState->mainWindow = window;
  return 1;
}

InstallerWindowInfo* InstallerInfo() {
  if (!installerWindow) return nullptr;
  return static_cast<InstallerWindowInfo*>(WindowRecord(installerWindow));
}

static LRESULT OnCreate(HWND window, LPARAM lParam) {
  auto* info = static_cast<InstallerWindowInfo*>(AdoptWindowRecord(window, lParam));
  installerWindow = window;
  // Start-up made the fonts at the system's DPI; per monitor, the window may
  // stand on a monitor of another, whose size WM_GETMINMAXINFO has given it.
  if (WindowDpi(window) != WindowDpi(nullptr)) {
    // The old fonts are kept until MakeFonts has made the new ones, then deleted.
    HFONT old[] = {installerState->textFont, installerState->strongFont, installerState->titleFont};
    MakeFonts(window);
    for (HFONT font : old) DeleteObject(font);
  }
  Trace("Setting installer window to step 1");
  info->currentPage = CreatePageByNumber(pageTable ? pageTable->firstPage : kPageWelcome, window);
  // Centring uses the window's outer size, which is only known once it exists.
  CenterWindow(window);
  ShowWindow(window, SW_SHOWNORMAL);
  return 0;
}

static LRESULT OnDestroy(HWND window) {
  // The global is cleared only for the window it names.
  if (window == installerWindow) installerWindow = nullptr;
  ReleaseWindowRecord(window);
  return 0;
}

static LRESULT OnPaint(HWND window) {
  PAINTSTRUCT paint;
  // Begin and end validate the update region; the page covering the client area does the drawing.
  BeginPaint(window, &paint);
  if (!EndPaint(window, &paint)) ReportError("%s", kTextEndPaintFailed);
  return 0;
}

static LRESULT OnGetMinMaxInfo(HWND window, LPARAM lParam) {
  auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
  // Minimum and maximum are equal, so the frame cannot be resized. At 120 DPI: 500 becomes 625 and
  // 340 becomes 425.
  const POINT size = {DpiScale(window, kInstallerWidth), DpiScale(window, kInstallerHeight)};
  limits->ptMinTrackSize = size;
  limits->ptMaxTrackSize = size;
  return 0;
}

// The page covers the client area, whatever its size.
static LRESULT OnSize(HWND window) {
  InstallerWindowInfo* info = InstallerInfo();
  // A WM_SIZE that comes before the first page exists is ignored; the page gets its size when it
  // is created.
  if (window != installerWindow || !info || !info->currentPage) return 0;
  RECT client;
  GetClientRect(window, &client);
  // The client rectangle starts at 0,0, so right and bottom are its width and height.
  MoveWindow(info->currentPage, 0, 0, client.right, client.bottom, TRUE);
  return 0;
}

// Moved to a monitor of another DPI: fonts at the new DPI, then the window at
// the suggested rectangle, whose WM_SIZE lays the page out again.
static LRESULT OnDpiChanged(HWND window, LPARAM lParam) {
  const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
  // Kept until the page has been laid out again with the new fonts, so nothing is left using a
  // deleted font.
  HFONT old[] = {installerState->textFont, installerState->strongFont, installerState->titleFont};
  MakeFonts(window);
  SetWindowPos(window, nullptr, suggested->left, suggested->top,
               suggested->right - suggested->left, suggested->bottom - suggested->top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The same size sends no WM_SIZE, yet the page must take the new fonts.
  InstallerWindowInfo* info = InstallerInfo();
  if (window == installerWindow && info && info->currentPage) {
    RECT client;
    GetClientRect(info->currentPage, &client);
    SendMessageA(info->currentPage, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(client.right, client.bottom));
  }
  for (HFONT font : old) DeleteObject(font);
  // Everything is invalidated and erased, children included, so no part is left drawn at the old
  // DPI.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

// High contrast switched, or other system colours: the tints anew, and repaint.
static LRESULT OnColoursChanged(HWND window) {
  ReadColours();
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

LRESULT CALLBACK InstallerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window, lParam);
    case WM_DESTROY:
      return OnDestroy(window);
    case WM_PAINT:
      return OnPaint(window);
    case WM_CLOSE:
      // Only the message loop ends here; the window itself is not destroyed.
      PostQuitMessage(0);
      return 0;
    case WM_GETMINMAXINFO:
      return OnGetMinMaxInfo(window, lParam);
    case WM_SIZE:
      return OnSize(window);
    case WM_DPICHANGED:
      return OnDpiChanged(window, lParam);
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      return OnColoursChanged(window);
    case WM_MOUSEMOVE:
      // Each mouse move over the installer window reaches every control below it.
      EnumChildWindows(window, BroadcastMouseMove, 0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Hides and destroys the page shown; the record then names none.
static InstallerWindowInfo* DropCurrentPage(int pageNumber) {
  InstallerWindowInfo* info = InstallerInfo();
  if (!info) return nullptr;
  // The number is recorded even when no page follows.
  info->currentPageNumber = pageNumber;
  HWND old = info->currentPage;
  // The record is cleared before the old page is destroyed, so nothing during its destruction
  // finds it through the record.
  info->currentPage = nullptr;
  if (old) {
    ShowWindow(old, SW_HIDE);
    DestroyWindow(old);
  }
  return info;
}

int ShowPage(int pageNumber) {
  InstallerWindowInfo* info = DropCurrentPage(pageNumber);
  if (info) info->currentPage = CreatePageByNumber(pageNumber, installerWindow);
  return 1;
}

int ShowErrorPage(const char* message) {
  InstallerWindowInfo* info = DropCurrentPage(kPageError);
  // createErrorPage is optional; without it the window is left with no page.
  if (info && pageTable && pageTable->createErrorPage)
    info->currentPage = pageTable->createErrorPage(installerWindow, message);
  return 1;
}

POINT CenteredPosition(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  // Example: a 1920x1080 screen and a 625x425 window give 647,327. The division truncates, and a
  // window bigger than the screen gets a negative corner.
  return POINT{(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
}

int CenterWindow(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  // The primary screen's metrics are used, whichever monitor the window stands on.
  POINT at = CenteredPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                              frame.right - frame.left, frame.bottom - frame.top);
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE);
  return 1;
}
