#pragma once
// The installing page's progress figures and its bar, apart from the page so
// that they can be checked on their own.
#include <windows.h>

#include <cstddef>

// Percentage of item out of count, rounded to a whole number with exact halves
// going up (1 of 8 is 13). Worked out in integers: the runtimes' printf rounding
// of halves differs, and a float quotient misses exact halves. 0 when count <= 0.
int ProgressPercent(int item, int count);

// Filled width of a bar of the given width: width * item / count, truncated
// towards zero, never below 0 nor above width.
int ProgressFill(int width, int item, int count);

// "Item %d of %d - %d% complete." into out; false when cut.
bool FormatCounterLine(char* out, size_t size, int item, int count);

// The bar's frame in a client rectangle of the page (at 96 DPI: (79, 139,
// R - 79, 157); the frame stays one device pixel at any DPI). A null page: the
// screen's DPI.
RECT ProgressFrameRect(HWND page, const RECT& client);

// The bar inside that frame: filled part from x 80 on, empty part up to R - 80
// (at 96 DPI).
void PaintProgressBar(HWND page, HDC dc, const RECT& client, int item, int count);
