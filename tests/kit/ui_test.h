#pragma once
// Test support for windows and painting: an installer state with the program's
// fonts and resources, memory canvases read with GetPixel, a recording parent
// window, and a GDI object count.
#include <windows.h>

#include <string>
#include <vector>

#include "base/installer_state.h"

// setup.exe loaded as a data file: the bitmaps and icons of the program.
HINSTANCE ProgramResources();

// A zero-filled InstallerState with the fonts, the tint colour, the two atoms and
// the program's resources, made the global for the test's lifetime.
class UiState {
 public:
  explicit UiState(const std::string& sourceFolder = "");
  ~UiState();
  UiState(const UiState&) = delete;
  UiState& operator=(const UiState&) = delete;
  InstallerState* operator->() { return state_; }

 private:
  InstallerState* state_;
  InstallerState* previous_;
  ATOM previousWindowAtom_, previousTabChainAtom_;
};

// A 24-bit memory device context of the given size, first filled with fill.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(1, 2, 3));
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  int width() const { return width_; }
  int height() const { return height_; }
  // Smallest rectangle holding every pixel of the colour (within the region,
  // when one is given); empty when none.
  RECT BoundsOf(COLORREF colour) const;
  RECT BoundsOf(COLORREF colour, const RECT& region) const;
  bool SameAs(const Canvas& other) const;

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  int width_, height_;
};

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

// GDI objects of this process: GetGuiResources where the platform counts them,
// else the high-water mark of the handle table that a batch of fresh brushes
// reaches (it grows only while objects stay undeleted).
DWORD GdiObjectMeasure();

inline bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Text of a window, whole.
std::string TextOf(HWND window);
