/*
 * Supplies fixtures for window and paint tests. UiState makes a zero-filled record with fonts,
 * atoms and resources the global, and restores the previous record and atoms when destroyed.
 * Canvas paints into a 24-bit DIB section selected into a memory DC and reads it back with
 * GetPixel. Every window of the recording class, top-level or child, logs its messages into one
 * shared list that Seen and SeenBy filter. GdiObjectMeasure and TextOf give a GDI object count and
 * a window's text.
 */
#include "kit/ui_test.h"

#include <cstdlib>

#include "shell/paint.h"
#include "kit/win_test.h"

// Static, so setup.exe is loaded as data once per process and the handle is reused.
HINSTANCE ProgramResources() {
  static HINSTANCE module =
      LoadLibraryExA(SetupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  return module;
}

UiState::UiState(const std::string& sourceFolder) {
  previous_ = installerState;
  // calloc zeroes every field that is not set below, font handles included.
  state_ = static_cast<InstallerState*>(calloc(1, sizeof(InstallerState)));
  installerState = state_;
  state_->instance = ProgramResources();
  snprintf(state_->programName, sizeof state_->programName, "%s", kProgramName);
  snprintf(state_->sourceFolder, sizeof state_->sourceFolder, "%s", sourceFolder.c_str());
  snprintf(state_->helpPath, sizeof state_->helpPath, "%s\\help\\index.html",
           sourceFolder.c_str());
  // As start-up adds them; removed again at the end, since global atoms would
  // outlive this process in the session.
  previousWindowAtom_ = windowAtom;
  previousTabChainAtom_ = tabChainAtom;
  // These are the same atom names that WizardRun::ErrorText and ReleaseLeftAtoms look up; each add
  // takes a session-wide reference, which the destructor gives back.
  windowAtom = GlobalAddAtomA("windowAtom");
  tabChainAtom = GlobalAddAtomA("tabChainAtom");
  CreateFontsAndColors();
}

UiState::~UiState() {
  DeleteObject(state_->textFont);
  DeleteObject(state_->strongFont);
  DeleteObject(state_->titleFont);
  // The global is restored before free, so it never points at freed memory.
  installerState = previous_;
  free(state_);
  // Deleted before the saved values return, since windowAtom still holds the atoms this object
  // added.
  GlobalDeleteAtom(windowAtom);
  GlobalDeleteAtom(tabChainAtom);
  windowAtom = previousWindowAtom_;
  tabChainAtom = previousTabChainAtom_;
}

Canvas::Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, with rows stored from the top.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  // The previous bitmap is kept so that the destructor can put it back; a bitmap cannot be deleted
  // while it is selected.
  previous_ = SelectObject(dc_, bitmap_);
  RECT all = {0, 0, width, height};
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

Canvas::~Canvas() {
  SelectObject(dc_, previous_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

RECT Canvas::BoundsOf(COLORREF colour) const {
  return BoundsOf(colour, RECT{0, 0, width_, height_});
}

RECT Canvas::BoundsOf(COLORREF colour, const RECT& region) const {
  // Starts inverted (left at width, right at 0) so the first match sets all four sides; a single
  // match at (3,5) gives {3,5,4,6}.
  RECT bounds = {width_, height_, 0, 0};
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x)
      if (At(x, y) == colour) {
        if (x < bounds.left) bounds.left = x;
        if (y < bounds.top) bounds.top = y;
        if (x + 1 > bounds.right) bounds.right = x + 1;
        if (y + 1 > bounds.bottom) bounds.bottom = y + 1;
      }
  // right still at 0 means no pixel matched; the all-zero rectangle then counts as empty for
  // Empty.
  if (bounds.right == 0) bounds = RECT{0, 0, 0, 0};
  return bounds;
}

bool Canvas::SameAs(const Canvas& other) const {
  // Sizes are compared first, so At is never called outside the other canvas.
  if (width_ != other.width_ || height_ != other.height_) return false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (At(x, y) != other.At(x, y)) return false;
  return true;
}

// Shared by every recording window, so Clear on any RecordingWindow empties the log for all of
// them.
static std::vector<std::pair<HWND, SeenMessage>> recorded;

static LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before default handling, creation messages included.
  recorded.push_back({window, SeenMessage{message, wParam, lParam}});
  return DefWindowProcA(window, message, wParam, lParam);
}

RecordingWindow::RecordingWindow(int clientWidth, int clientHeight) {
  // The class is registered once per process; if registration fails, registered stays false and
  // the next construction tries again.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "recordingTestWindow";
    registered = RegisterClassExA(&windowClass) != 0;
  }
  RECT frame = {0, 0, clientWidth, clientHeight};
  // Widens the rectangle by any non-client area, so that the client area comes out at clientWidth
  // by clientHeight.
  AdjustWindowRect(&frame, WS_POPUP, FALSE);
  // No WS_VISIBLE, so the window is never shown.
  window_ = CreateWindowExA(0, "recordingTestWindow", "test", WS_POPUP, 0, 0,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
}

RecordingWindow::~RecordingWindow() {
  DestroyWindow(window_);
  // Cleared after DestroyWindow, so the messages of the destruction are dropped too.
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

// Uses the class without registering it: a RecordingWindow must already have been constructed in
// this process.
HWND MakeRecordingChild(HWND parent, int x, int y, int width, int height) {
  return CreateWindowExA(0, "recordingTestWindow", "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                         parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void RecordingWindow::Clear() { recorded.clear(); }

DWORD GdiObjectMeasure() {
  // GetGuiResources gives 0 on failure or where the platform does not count GDI objects; only then
  // does the fallback run.
  DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted) return counted;
  constexpr int kBatch = 4000;
  // Static, so the 4000 handles do not sit on the stack.
  static HBRUSH batch[kBatch];
  DWORD highest = 0;
  for (HBRUSH& brush : batch) {
    brush = CreateSolidBrush(RGB(9, 9, 9));
    // The low 16 bits of the handle are taken as its table index; the highest index reached rises
    // only while other objects stay undeleted.
    DWORD index = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(brush) & 0xFFFF);
    if (index > highest) highest = index;
  }
  // Every brush is deleted again, so the measure itself leaves no objects behind.
  for (HBRUSH brush : batch) DeleteObject(brush);
  return highest;
}

std::string TextOf(HWND window) {
  int length = GetWindowTextLengthA(window);
  // One extra character for the terminator that GetWindowTextA writes; resizing to got removes it,
  // and removes the tail too if the text has shrunk in the meantime.
  std::string text(length + 1, '\0');
  int got = GetWindowTextA(window, &text[0], length + 1);
  text.resize(got > 0 ? got : 0);
  return text;
}
