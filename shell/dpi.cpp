#include "shell/dpi.h"

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

static GetDpiForWindowFunction LookUpGetDpiForWindow() {
  // user32 is a static import, so this loads nothing.
  HMODULE user = GetModuleHandleA("user32.dll");
  if (!user) return nullptr;
  return reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
}

int WindowDpi(HWND window) {
  static const GetDpiForWindowFunction getDpiForWindow = LookUpGetDpiForWindow();
  if (window && getDpiForWindow) {
    UINT dpi = getDpiForWindow(window);
    if (dpi) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

int DpiScale(HWND window, int n) { return MulDiv(n, WindowDpi(window), kDesignDpi); }

static LONG Place(HWND window, LONG nearEdge, LONG farEdge, int coordinate) {
  if (coordinate > kFarEdge / 2) return farEdge - DpiScale(window, kFarEdge - coordinate);
  return nearEdge + DpiScale(window, coordinate);
}

RECT LayoutPlace(HWND window, const RECT& client, const RECT& layout) {
  return RECT{Place(window, client.left, client.right, layout.left),
              Place(window, client.top, client.bottom, layout.top),
              Place(window, client.left, client.right, layout.right),
              Place(window, client.top, client.bottom, layout.bottom)};
}
