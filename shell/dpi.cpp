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

// One coordinate at dpi: from the near edge, or from the far one for kFarEdge ones.
static LONG Place(int dpi, LONG nearEdge, LONG farEdge, int coordinate) {
  if (coordinate > kFarEdge / 2) return farEdge - MulDiv(kFarEdge - coordinate, dpi, kDesignDpi);
  return nearEdge + MulDiv(coordinate, dpi, kDesignDpi);
}

// The window's DPI is asked once for all four coordinates: the installing page
// places five rectangles at each of its 10 ms ticks.
RECT LayoutPlace(HWND window, const RECT& client, const RECT& layout) {
  const int dpi = WindowDpi(window);
  return RECT{Place(dpi, client.left, client.right, layout.left),
              Place(dpi, client.top, client.bottom, layout.top),
              Place(dpi, client.left, client.right, layout.right),
              Place(dpi, client.top, client.bottom, layout.bottom)};
}
