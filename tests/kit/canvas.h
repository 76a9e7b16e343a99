#pragma once
// Windows and painting: memory canvases read with GetPixel, a recording parent
// window, and a GDI object count.
#include <windows.h>

#include <string>
#include <vector>

// A 24-bit memory device context of the given size, first filled with fill.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(1, 2, 3));
  // As large as the window's client area, filled, then painted by the window.
  explicit Canvas(HWND window, COLORREF fill = RGB(1, 2, 3));
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  int width() const { return width_; }
  int height() const { return height_; }
  // Smallest rectangle holding every pixel of the colour (within the region,
  // when one is given; with allBut, every other pixel); empty when none.
  RECT BoundsOf(COLORREF colour) const;
  RECT BoundsOf(COLORREF colour, const RECT& region, bool allBut = false) const;
  bool SameAs(const Canvas& other) const;
  // The window paints its client area into the canvas as WM_PAINT would paint
  // it on the screen (WM_PRINTCLIENT).
  void Paint(HWND window) const;
  // Copies the module's bitmap of that name to the top-left corner, as much of
  // it as the canvas holds, through a memory DC of its own. False when there is none.
  bool DrawBitmap(HINSTANCE module, const char* name);

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  int width_, height_;
};

// Registers a window class of this module, once per name; true when it exists.
bool RegisterTestClass(const char* name, WNDPROC procedure);

// A top-level test window (not shown) that records what reaches it.
struct SeenMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
class RecordingWindow {
 public:
  RecordingWindow(int clientWidth, int clientHeight);
  ~RecordingWindow();
  HWND handle() const { return window_; }
  std::vector<SeenMessage> Seen(UINT message) const;
  void Clear();

 private:
  HWND window_;
};

// Every message a RecordingWindow-class window (top-level or child) received.
std::vector<SeenMessage> SeenBy(HWND window, UINT message);
// A child window of the recording class.
HWND MakeRecordingChild(HWND parent, int x, int y, int width, int height);

// GDI objects of this process: GetGuiResources where the platform counts them
// (counted set); Wine answers 0, so then the high-water mark of the handle
// table that a batch of fresh brushes reaches, less the batch (it grows only
// while objects stay undeleted).
DWORD GdiObjectMeasure(bool* counted = nullptr);

inline bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Text of a window, whole.
std::string TextOf(HWND window);
