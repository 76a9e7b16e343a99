// Page 7: runs the copying pass and shows the file being copied, the counter
// line and the bar until the pass has ended.
#include "pages/installing_page.h"

#include <cstdint>

#include "base/installer_state.h"
#include "base/text.h"
#include "base/texts.h"
#include "engine/worker.h"
#include "pages/pages.h"
#include "pages/pass_timer.h"
#include "shell/installer_window.h"
#include "shell/page_frame.h"
#include "shell/paint.h"

constexpr COLORREF kFilledTop = RGB(202, 255, 202);
constexpr COLORREF kFilledBottom = RGB(28, 154, 28);

static LRESULT CALLBACK InstallingPageProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam);
static void PaintInstalling(HWND page, HDC dc, WindowInfo* info, const RECT& client);

static PageClass installingPage = {
    .className = "step7WindowClass",
    .procedure = InstallingPageProc,
    .buttons = kHelpButton | kCancelButton,
    .disabledButtons = kCancelButton,
    .headerTitle = kTitleInstalling,
    .headerSubtitle = kSubtitleInstalling,
    .paint = PaintInstalling,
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

void PaintProgressBar(HDC dc, const RECT& client, int item, int count) {
  const LONG r = client.right;
  const LONG w = ProgressFill(r - 160, item, count);
  FillGradientRect(dc, RECT{80, 140, 80 + w, 156}, kFilledTop, kFilledBottom, 0);
  FillSolidRect(dc, RECT{79 + w, 140, 80 + w, 156}, kFilledTop);
  FillGradientRect(dc, RECT{80 + w, 140, r - 80, 156}, GetSysColor(COLOR_BTNFACE),
                   installerState->faceTintColor, 0);
  DrawThickFrame(dc, RECT{79, 139, r - 79, 157}, 1, GetSysColor(COLOR_BTNSHADOW));
}

static LRESULT OnCreate(HWND window, LPARAM lParam) {
  WindowInfo* info = BeginPageCreate(&installingPage, window, lParam);
  PrepareCopyingPass();  // before the first tick can look at workerDone
  bool ticking = StartPassTimer(window);
  FinishPageCreate(&installingPage, window, info);
  if (ticking) StartInstallerWorker();
  return 0;
}

static void OnTimer(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  RECT band = {client.left, 62, client.right, 220};
  InvalidateRect(window, &band, FALSE);
  if (!workerDone.load(std::memory_order_acquire)) return;
  KillTimer(window, kPassTimer);  // one page switch only
  if (installFailed.load())
    ShowErrorPage(failureMessage);
  else
    ShowPage(kPageComplete);
}

// Each text is drawn opaque on the face colour over its own cleared rectangle,
// so that the repaints every 10 ms leave no remains of the previous file.
static void PaintInstalling(HWND, HDC dc, WindowInfo*, const RECT& client) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, face);

  char status[kStatusTextSize];
  CopyStatusText(status, sizeof status);
  RECT statusRect = {80, 100, client.right, 130};
  FillSolidRect(dc, statusRect, face);
  DrawTextA(dc, status, -1, &statusRect, DT_NOPREFIX);

  const int item = itemCount.load();
  const int count = installerState->fileCount;
  char counter[kNameSize];
  FormatCounterLine(counter, sizeof counter, item, count);
  RECT counterRect = {80, 160, client.right, 180};
  FillSolidRect(dc, counterRect, face);
  DrawTextA(dc, counter, -1, &counterRect, DT_NOPREFIX);

  PaintProgressBar(dc, client, item, count);

  RECT noteRect = {client.left + 20, 197, client.right - 20, client.bottom - 45};
  DrawTextA(dc, kTextLargeFilesNote, -1, &noteRect, DT_WORDBREAK | DT_NOPREFIX);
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
