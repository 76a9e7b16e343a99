// Page 7: runs the copying pass and shows the file being copied, the counter
// line and the bar until the pass has ended.
#include "pages/installing_page.h"

#include <cstdint>
#include <cstring>

#include "base/installer_state.h"
#include "base/text.h"
#include "base/texts.h"
#include "engine/worker.h"
#include "pages/pages.h"
#include "pages/pass_timer.h"
#include "shell/dpi.h"
#include "shell/installer_window.h"
#include "shell/page_frame.h"
#include "shell/paint.h"

// The page at 96 DPI: the status line, the bar (inside its one-pixel frame),
// the counter line and the note.
constexpr RECT kStatusLine = {80, 100, kFarEdge, 130};
constexpr RECT kBar = {80, 140, kFarEdge - 80, 156};
constexpr RECT kCounterLine = {80, 160, kFarEdge, 180};
constexpr RECT kNote = {20, 197, kFarEdge - 20, kFarEdge - 45};

static LRESULT CALLBACK InstallingPageProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam);
static void PaintInstalling(HWND page, HDC dc, WindowInfo* info, const RECT& client);
static void DescribeInstalling(HWND page, WindowInfo* info, const RECT& client,
                               PageItems* items);

// The page's own accessible children, in this order (DescribeInstalling).
constexpr LONG kStatusChild = kFirstPageChild;
constexpr LONG kProgressChild = kFirstPageChild + 1;

// What a screen reader was last told of the pass (UI thread): it hears of a
// change once, not at every tick.
static int announcedPercent = 0;
static char announcedStatus[kStatusTextSize];

// What the page shows (UI thread), so that a tick repaints only what changed:
// most ticks change nothing, and repainting the lines and the bar each time
// costs the UI thread more than the copying leaves it. Not known (after a
// change of layout, or a paint that drew something else) repaints the whole.
static bool shownStatusKnown = false;
static char shownStatus[kStatusTextSize];
static char shownCounter[kNameSize];  // "" when not known
static int shownFill = -1;            // device pixels; -1 when not known

static void ForgetShown() {
  shownStatusKnown = false;
  shownCounter[0] = '\0';
  shownFill = -1;
}

static PageClass installingPage = {
    .className = "step7WindowClass",
    .procedure = InstallingPageProc,
    .buttons = kHelpButton | kCancelButton,
    .disabledButtons = kCancelButton,
    .ownDC = true,  // its ticks draw with the text font selected once
    .headerTitle = kTitleInstalling,
    .headerSubtitle = kSubtitleInstalling,
    .paint = PaintInstalling,
    .describe = DescribeInstalling,
};

HWND CreateInstallingPage(HWND parent) {
  return CreatePageWindow(&installingPage, parent, nullptr);
}

int ProgressPercent(int item, int count) {
  if (count <= 0 || item <= 0) return 0;
  return static_cast<int>((int64_t{200} * item + count) / (int64_t{2} * count));
}

int ProgressFill(int width, int item, int count) {
  if (width <= 0 || count <= 0 || item <= 0) return 0;
  if (item >= count) return width;  // more items than counted must not overrun the frame
  return static_cast<int>(int64_t{width} * item / count);
}

bool FormatCounterLine(char* out, size_t size, int item, int count) {
  return TextFormat(out, size, kTextCounterLine, item, count,
                    ProgressPercent(item, count));
}

// The bar's place at the page's DPI with its one-device-pixel frame around it.
RECT ProgressFrameRect(HWND page, const RECT& client) {
  const RECT bar = LayoutPlace(page, client, kBar);
  return RECT{bar.left - 1, bar.top - 1, bar.right + 1, bar.bottom + 1};
}

void PaintProgressBar(HWND page, HDC dc, const RECT& client, int item, int count) {
  const RECT bar = LayoutPlace(page, client, kBar);
  const LONG l = bar.left, t = bar.top, r = bar.right, b = bar.bottom;
  const LONG w = ProgressFill(r - l, item, count);
  // The gradients run top to bottom, alike in every column: a repaint of some
  // columns only draws what a whole repaint would (fills the clip leaves out
  // are skipped by FillSolidRect).
  const COLORREF top = TintColour(Tint::kBarFilledTop);
  FillGradientRect(dc, RECT{l, t, l + w, b}, top, TintColour(Tint::kBarFilledBottom), 0);
  FillSolidRect(dc, RECT{l - 1 + w, t, l + w, b}, top);
  const COLORREF empty = TintColour(Tint::kBarEmpty);
  FillGradientRect(dc, RECT{l + w, t, r, b},
                   installerState->highContrast ? empty : GetSysColor(COLOR_BTNFACE), empty, 0);
  DrawThickFrame(dc, ProgressFrameRect(page, client), 1, GetSysColor(COLOR_BTNSHADOW));
}

static LRESULT OnCreate(HWND window, LPARAM lParam) {
  WindowInfo* info = BeginPageCreate(&installingPage, window, lParam);
  PrepareCopyingPass();  // before the first tick can look at workerDone
  announcedPercent = 0;  // the page shows 0% and the status left by the counting pass
  CopyStatusText(announcedStatus, sizeof announcedStatus);
  ForgetShown();
  bool ticking = StartPassTimer(window);
  FinishPageCreate(&installingPage, window, info);
  if (ticking) StartInstallerWorker();
  return 0;
}

// Standard controls would raise these themselves; painted texts need the page to.
static void AnnounceChanges(HWND window) {
  const int percent = ProgressPercent(itemCount.load(), installerState->fileCount);
  if (percent != announcedPercent) {
    announcedPercent = percent;
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, kProgressChild);
  }
  char status[kStatusTextSize];
  CopyStatusText(status, sizeof status);
  if (strcmp(status, announcedStatus) != 0) {
    TextCopy(announcedStatus, status);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, kStatusChild);
  }
}

static void AddToRegion(HRGN region, const RECT& r) {
  if (HRGN part = CreateRectRgnIndirect(&r)) {
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
}

// Drawn at once through the window's DC, clipped to what changed, as a
// WM_PAINT for that region would draw it: an invalidation costs a round trip
// through the window system for the paint, 100 times a second, which slows
// the copying itself. The DC is the page's own: the text font stays selected
// in it from one tick to the next (selecting it again took a quarter of a
// tick's time), and the clipping is taken off again.
static void PaintChanges(HWND window, HRGN changed) {
  HDC dc = GetDC(window);
  if (!dc) {
    InvalidateRgn(window, changed, FALSE);
    return;
  }
  if (GetCurrentObject(dc, OBJ_FONT) != installerState->textFont)
    SelectObject(dc, installerState->textFont);
  SelectClipRgn(dc, changed);
  PaintPage(&installingPage, window, dc);
  SelectClipRgn(dc, nullptr);
  ReleaseDC(window, dc);
}

// Fonts are made again at another DPI and the old ones deleted after the page's
// WM_SIZE: the page's own DC must not hold one then, or it is never freed.
static void LetGoOfFont(HWND window) {
  if (HDC dc = GetDC(window)) {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    ReleaseDC(window, dc);
  }
}

// Only what differs from what is shown: the status line, the counter line, and
// of the bar the columns between the old fill and the new, with the column of
// the old fill's light edge.
static void PaintChangesSinceLastTick(HWND window) {
  HRGN changed = CreateRectRgn(0, 0, 0, 0);
  if (!changed) return;
  RECT client;
  GetClientRect(window, &client);
  char status[kStatusTextSize];
  CopyStatusText(status, sizeof status);
  if (!shownStatusKnown || strcmp(status, shownStatus) != 0) {
    shownStatusKnown = true;
    TextCopy(shownStatus, status);
    AddToRegion(changed, LayoutPlace(window, client, kStatusLine));
  }
  const int item = itemCount.load();
  const int count = installerState->fileCount;
  char counter[kNameSize];
  FormatCounterLine(counter, sizeof counter, item, count);
  if (strcmp(counter, shownCounter) != 0) {
    TextCopy(shownCounter, counter);
    AddToRegion(changed, LayoutPlace(window, client, kCounterLine));
  }
  RECT bar = LayoutPlace(window, client, kBar);
  const int fill = ProgressFill(bar.right - bar.left, item, count);
  if (fill != shownFill) {
    if (shownFill >= 0) {
      const int low = fill < shownFill ? fill : shownFill;
      const int high = fill < shownFill ? shownFill : fill;
      bar.right = bar.left + high;
      bar.left += low > 0 ? low - 1 : 0;
    }
    shownFill = fill;
    AddToRegion(changed, bar);
  }
  RECT box;
  if (GetRgnBox(changed, &box) != NULLREGION) PaintChanges(window, changed);
  DeleteObject(changed);
}

static void OnTimer(HWND window) {
  PaintChangesSinceLastTick(window);
  AnnounceChanges(window);
  if (!workerDone.load(std::memory_order_acquire)) return;
  KillTimer(window, kPassTimer);  // one page switch only
  if (installFailed.load())
    ShowErrorPage(failureMessage);
  else
    ShowPage(kPageComplete);
}

constexpr UINT kLineFormat = DT_NOPREFIX;
constexpr UINT kNoteFormat = DT_WORDBREAK | DT_NOPREFIX;

// Each text is drawn opaque on the face colour over its own cleared rectangle,
// so that a repaint leaves no remains of the previous file. Only what the
// update needs is drawn (a tick's repaint is mostly one line or a few columns).
// What is drawn differs from what the ticks take as shown only when the pass
// moved on between a tick's look and its paint, when the window system asks
// for a paint after the pass moved on, or when the DC is not the screen's
// (WM_PRINTCLIENT); the next tick then repaints that element whole.
static void PaintInstalling(HWND page, HDC dc, WindowInfo*, const RECT& client) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, face);

  RECT statusRect = LayoutPlace(page, client, kStatusLine);
  if (RectVisible(dc, &statusRect)) {
    char status[kStatusTextSize];
    CopyStatusText(status, sizeof status);
    FillSolidRect(dc, statusRect, face);
    DrawTextA(dc, status, -1, &statusRect, kLineFormat);
    if (strcmp(status, shownStatus) != 0) shownStatusKnown = false;
  }

  const int item = itemCount.load();
  const int count = installerState->fileCount;
  RECT counterRect = LayoutPlace(page, client, kCounterLine);
  if (RectVisible(dc, &counterRect)) {
    char counter[kNameSize];
    FormatCounterLine(counter, sizeof counter, item, count);
    FillSolidRect(dc, counterRect, face);
    DrawTextA(dc, counter, -1, &counterRect, kLineFormat);
    if (strcmp(counter, shownCounter) != 0) shownCounter[0] = '\0';
  }

  RECT frame = ProgressFrameRect(page, client);
  if (RectVisible(dc, &frame)) {
    PaintProgressBar(page, dc, client, item, count);
    const RECT bar = LayoutPlace(page, client, kBar);
    if (ProgressFill(bar.right - bar.left, item, count) != shownFill) shownFill = -1;
  }

  RECT noteRect = LayoutPlace(page, client, kNote);
  if (RectVisible(dc, &noteRect))
    DrawTextA(dc, kTextLargeFilesNote, -1, &noteRect, kNoteFormat);
}

// The status (label and file), the bar read by its percentage, the counter line
// and the note, as painted.
static void DescribeInstalling(HWND page, WindowInfo*, const RECT& client, PageItems* items) {
  HFONT font = installerState->textFont;
  char status[kStatusTextSize];
  CopyStatusText(status, sizeof status);
  AddPageText(items, status, LayoutPlace(page, client, kStatusLine), kLineFormat, font);
  const int item = itemCount.load();
  const int count = installerState->fileCount;
  AddPageProgress(items, ProgressPercent(item, count), ProgressFrameRect(page, client));
  char counter[kNameSize];
  FormatCounterLine(counter, sizeof counter, item, count);
  AddPageText(items, counter, LayoutPlace(page, client, kCounterLine), kLineFormat, font);
  AddPageText(items, kTextLargeFilesNote, LayoutPlace(page, client, kNote), kNoteFormat, font);
}

static LRESULT CALLBACK InstallingPageProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window, lParam);
    case WM_TIMER:
      if (wParam == kPassTimer) OnTimer(window);
      return 0;
    case WM_SIZE:  // another size or DPI: the frame repaints the whole page
      ForgetShown();
      LetGoOfFont(window);
      break;
  }
  return PageFrameProc(&installingPage, window, message, wParam, lParam);
}
