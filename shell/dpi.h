#pragma once
// The layout is designed at 96 DPI. Every coordinate, size and font height of
// the window, the pages and the buttons is written as its 96-DPI number and
// scaled at use by the DPI of the window it is drawn in, so that the numbers
// stay in one place and everything that reads a place (painting, hit areas,
// accessibility) follows the same scaling. At 96 DPI a number stays itself.
#include <windows.h>

constexpr int kDesignDpi = 96;

// A layout coordinate counted from the client area's right or bottom edge:
// kFarEdge - 30 stands 30 (96-DPI) pixels before it, kFarEdge on it.
constexpr int kFarEdge = 1 << 20;

// The DPI of the window (GetDpiForWindow where user32 has it, looked up at run
// time: older systems and Wine 8 may lack it); otherwise, and for a null
// window, the screen's LOGPIXELSX.
int WindowDpi(HWND window);

// n (a 96-DPI length or place) at the window's DPI, MulDiv-rounded.
int DpiScale(HWND window, int n);

// A 96-DPI layout rectangle placed in a client rectangle at the window's DPI:
// plain coordinates count from the client's left or top, kFarEdge ones from
// its right or bottom.
RECT LayoutPlace(HWND window, const RECT& client, const RECT& layout);
