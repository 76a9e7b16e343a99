#include "shell/installer_window.h"

#include <cstdlib>

#include "app/installer_state.h"
#include "app/report.h"
#include "pages/pages.h"
#include "shell/controls.h"

HWND installerWindow = nullptr;
static bool classRegistered = false;

constexpr char kClassName[] = "installWindowClass";
constexpr char kTitle[] = "Vantrel Installer";

int CreateInstallerWindow() {
  if (!classRegistered) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = InstallerWindowProc;
    windowClass.hInstance = installerState->instance;
    windowClass.hIcon = LoadIconA(installerState->instance, "MAINICON");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExA(&windowClass)) return 0;
    classRegistered = true;
  }
  auto* info = static_cast<InstallerWindowInfo*>(calloc(1, sizeof(InstallerWindowInfo)));
  if (!info) {
    ReportError("Failed to allocate memory for main window information structure");
    return 0;
  }
  Trace("Creating installer window");
  CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10,
                  kInstallerWidth, kInstallerHeight, nullptr, nullptr, installerState->instance,
                  info);
  if (!installerWindow) {
    free(info);  // WM_CREATE never took it
    ReportError("Could not create new about window window");
    return 0;
  }
  installerState->mainWindow = installerWindow;
  return 1;
}

InstallerWindowInfo* InstallerInfo() {
  if (!installerWindow) return nullptr;
  return static_cast<InstallerWindowInfo*>(GetPropA(installerWindow, MAKEINTATOM(windowAtom)));
}

static LRESULT OnCreate(HWND window, LPARAM lParam) {
  auto* info = static_cast<InstallerWindowInfo*>(
      reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
  SetPropA(window, MAKEINTATOM(windowAtom), info);
  installerWindow = window;
  Trace("Setting installer window to step 1");
  info->currentPage = CreateWelcomePage(window);
  CenterWindow(window);
  ShowWindow(window, SW_SHOWNORMAL);
  return 0;
}

static LRESULT OnDestroy(HWND window) {
  auto* info = static_cast<InstallerWindowInfo*>(GetPropA(window, MAKEINTATOM(windowAtom)));
  RemovePropA(window, MAKEINTATOM(windowAtom));
  if (window == installerWindow) installerWindow = nullptr;
  if (!info) {
    ReportError("Could not get window info.");
    return 0;
  }
  free(info);
  return 0;
}

static LRESULT OnPaint(HWND window) {
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  if (!EndPaint(window, &paint)) ReportError("Could not end paint");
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
      PostQuitMessage(0);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = POINT{kInstallerWidth, kInstallerHeight};
      limits->ptMaxTrackSize = POINT{kInstallerWidth, kInstallerHeight};
      return 0;
    }
    case WM_MOUSEMOVE:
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
  info->currentPageNumber = pageNumber;
  HWND old = info->currentPage;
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
  if (info) info->currentPage = CreateErrorPage(installerWindow, message);
  return 1;
}

POINT CenteredPosition(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  return POINT{(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
}

int CenterWindow(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  POINT at = CenteredPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                              frame.right - frame.left, frame.bottom - frame.top);
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE);
  return 1;
}
