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
#include "shell/installer_window.h"
#include "shell/page_frame.h"
#include "shell/paint.h"

constexpr COLORREF kFilledTop = RGB(202, 255, 202);
constexpr COLORREF kFilledBottom = RGB(28, 154, 28);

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

static PageClass installingPage = {
    .className = "step7WindowClass",
    .procedure = InstallingPageProc,
    .buttons = kHelpButton | kCancelButton,
    .disabledButtons = kCancelButton,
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

RECT ProgressFrameRect(const RECT& client) { return RECT{79, 139, client.right - 79, 157}; }

void PaintProgressBar(HDC dc, const RECT& client, int item, int count) {
  const LONG r = client.right;
  const LONG w = ProgressFill(r - 160, item, count);
  FillGradientRect(dc, RECT{80, 140, 80 + w, 156}, kFilledTop, kFilledBottom, 0);
  FillSolidRect(dc, RECT{79 + w, 140, 80 + w, 156}, kFilledTop);
  FillGradientRect(dc, RECT{80 + w, 140, r - 80, 156}, GetSysColor(COLOR_BTNFACE),
                   installerState->faceTintColor, 0);
  DrawThickFrame(dc, ProgressFrameRect(client), 1, GetSysColor(COLOR_BTNSHADOW));
}

static LRESULT OnCreate(HWND window, LPARAM lParam) {
  WindowInfo* info = BeginPageCreate(&installingPage, window, lParam);
  PrepareCopyingPass();  // before the first tick can look at workerDone
  announcedPercent = 0;  // the page shows 0% and the status left by the counting pass
  CopyStatusText(announcedStatus, sizeof announcedStatus);
  SetTimer(window, kPassTimer, kPassTimerMs, nullptr);
  FinishPageCreate(&installingPage, window, info);
  StartInstallerWorker();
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

static void OnTimer(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  RECT band = {client.left, 62, client.right, 220};
  InvalidateRect(window, &band, FALSE);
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

static RECT StatusRect(const RECT& client) { return RECT{80, 100, client.right, 130}; }
static RECT CounterRect(const RECT& client) { return RECT{80, 160, client.right, 180}; }
static RECT NoteRect(const RECT& client) {
  return RECT{client.left + 20, 197, client.right - 20, client.bottom - 45};
}

// Each text is drawn opaque on the face colour over its own cleared rectangle,
// so that the repaints every 10 ms leave no remains of the previous file.
static void PaintInstalling(HWND, HDC dc, WindowInfo*, const RECT& client) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, face);

  char status[kStatusTextSize];
  CopyStatusText(status, sizeof status);
  RECT statusRect = StatusRect(client);
  FillSolidRect(dc, statusRect, face);
  DrawTextA(dc, status, -1, &statusRect, kLineFormat);

  const int item = itemCount.load();
  const int count = installerState->fileCount;
  char counter[kNameSize];
  FormatCounterLine(counter, sizeof counter, item, count);
  RECT counterRect = CounterRect(client);
  FillSolidRect(dc, counterRect, face);
  DrawTextA(dc, counter, -1, &counterRect, kLineFormat);

  PaintProgressBar(dc, client, item, count);

  RECT noteRect = NoteRect(client);
  DrawTextA(dc, kTextLargeFilesNote, -1, &noteRect, kNoteFormat);
}

// The status (label and file), the bar read by its percentage, the counter line
// and the note, as painted.
static void DescribeInstalling(HWND, WindowInfo*, const RECT& client, PageItems* items) {
  HFONT font = installerState->textFont;
  char status[kStatusTextSize];
  CopyStatusText(status, sizeof status);
  AddPageText(items, status, StatusRect(client), kLineFormat, font);
  const int item = itemCount.load();
  const int count = installerState->fileCount;
  AddPageProgress(items, ProgressPercent(item, count), ProgressFrameRect(client));
  char counter[kNameSize];
  FormatCounterLine(counter, sizeof counter, item, count);
  AddPageText(items, counter, CounterRect(client), kLineFormat, font);
  AddPageText(items, kTextLargeFilesNote, NoteRect(client), kNoteFormat, font);
}

static LRESULT CALLBACK InstallingPageProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window, lParam);
    case WM_TIMER:
      if (wParam == kPassTimer) OnTimer(window);
      return 0;
  }
  return PageFrameProc(&installingPage, window, message, wParam, lParam);
}
