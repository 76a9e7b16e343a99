/*
 * Test helpers over GDI. Canvas owns a 24-bit top-down DIB section selected into a memory DC; it
 * is filled on creation and read back pixel by pixel. RecordingWindow and its children share one
 * window class, whose procedure appends every message to a file-wide list that SeenBy filters and
 * Clear empties. GdiObjectMeasure counts the process's GDI objects and falls back to a
 * handle-index probe when the count is 0, and TextOf reads a window's text.
 */
#include "kit/canvas.h"

Canvas::Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so row 0 is the top and At(x, y) uses window
  // coordinates.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  // Keeps the DC's previous bitmap so the destructor can select it back before deleting bitmap_.
  previous_ = SelectObject(dc_, bitmap_);
  RECT all = {0, 0, width, height};
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

static RECT ClientOf(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  return client;
}

Canvas::Canvas(HWND window, COLORREF fill)
    : Canvas(ClientOf(window).right, ClientOf(window).bottom, fill) {
  Paint(window);
}

void Canvas::Paint(HWND window) const {
  // The window draws into the canvas DC; PRF_CLIENT asks for the client area only.
  SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
}

Canvas::~Canvas() {
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

RECT Canvas::BoundsOf(COLORREF colour) const {
  return BoundsOf(colour, RECT{0, 0, width_, height_});
}

RECT Canvas::BoundsOf(COLORREF colour, const RECT& region, bool allBut) const {
  // The bounds start inverted, so the first match sets them. A single match at (3,4) gives
  // {3,4,4,5}; with no match right stays 0 and the result becomes all zeros.
  RECT bounds = {width_, height_, 0, 0};
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x)
      if ((At(x, y) == colour) != allBut) {
        if (x < bounds.left) bounds.left = x;
        if (y < bounds.top) bounds.top = y;
        if (x + 1 > bounds.right) bounds.right = x + 1;
        if (y + 1 > bounds.bottom) bounds.bottom = y + 1;
      }
  if (bounds.right == 0) bounds = RECT{0, 0, 0, 0};
  return bounds;
}

bool Canvas::DrawBitmap(HINSTANCE module, const char* name) {
  HBITMAP picture = LoadBitmapA(module, name);
  if (!picture) return false;
  HDC memory = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(dc_, 0, 0, width_, height_, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(picture);
  return true;
}

bool Canvas::SameAs(const Canvas& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (At(x, y) != other.At(x, y)) return false;
  return true;
}

// Shared by every recording window; each entry keeps its window so SeenBy can filter by it.
static std::vector<std::pair<HWND, SeenMessage>> recorded;

static LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  recorded.push_back({window, SeenMessage{message, wParam, lParam}});
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterTestClass(const char* name, WNDPROC procedure) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = name;
  // An existing class counts as success, so any number of RecordingWindow objects can be made.
  return RegisterClassExA(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

RecordingWindow::RecordingWindow(int clientWidth, int clientHeight) {
  RegisterTestClass("recordingTestWindow", RecordingProc);
  RECT frame = {0, 0, clientWidth, clientHeight};
  // Enlarges the frame so that the client area gets the requested size.
  AdjustWindowRect(&frame, WS_POPUP, FALSE);
  window_ = CreateWindowExA(0, "recordingTestWindow", "test", WS_POPUP, 0, 0,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
}

RecordingWindow::~RecordingWindow() {
  DestroyWindow(window_);
  // Clear empties the list for every recording window, messages sent during destruction included.
  Clear();
}

std::vector<SeenMessage> SeenBy(HWND window, UINT message) {
  std::vector<SeenMessage> seen;
  for (const auto& entry : recorded)
    if (entry.first == window && entry.second.message == message) seen.push_back(entry.second);
  return seen;
}

std::vector<SeenMessage> RecordingWindow::Seen(UINT message) const {
  return SeenBy(window_, message);
}

HWND MakeRecordingChild(HWND parent, int x, int y, int width, int height) {
  return CreateWindowExA(0, "recordingTestWindow", "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                         parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void RecordingWindow::Clear() { recorded.clear(); }

DWORD GdiObjectMeasure(bool* counted) {
  DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted) *counted = count != 0;
  if (count) return count;
  constexpr int kBatch = 4000;
  static HBRUSH batch[kBatch];
  DWORD highest = 0;
  for (HBRUSH& brush : batch) {
    brush = CreateSolidBrush(RGB(9, 9, 9));
    // The low 16 bits of a handle serve as its table index. After 4000 live brushes, an index of
    // 4350 at most gives 350 objects already held, and 4000 or less gives 0.
    DWORD index = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(brush) & 0xFFFF);
    if (index > highest) highest = index;
  }
  for (HBRUSH brush : batch) DeleteObject(brush);
  return highest > kBatch ? highest - kBatch : 0;
}

std::string TextOf(HWND window) {
  int length = GetWindowTextLengthA(window);
  // One extra char for the terminator; the text is then cut to what was copied, or emptied when
  // nothing was.
  std::string text(length + 1, '\0');
  int got = GetWindowTextA(window, &text[0], length + 1);
  text.resize(got > 0 ? got : 0);
  return text;
}
