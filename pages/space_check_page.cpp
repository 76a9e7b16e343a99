// Page 4: runs the counting pass behind "Please Wait" and decides where the
// wizard goes once it has ended.
#include "base/installer_state.h"
#include "base/report.h"
#include "base/texts.h"
#include "engine/worker.h"
#include "pages/pages.h"
#include "pages/pass_timer.h"
#include "shell/dpi.h"
#include "shell/installer_window.h"
#include "shell/page_frame.h"

// The page at 96 DPI.
constexpr RECT kWaitLine = {0, 100, kFarEdge, 124};
constexpr RECT kCalculatingText = {0, 124, kFarEdge, 250};

static LRESULT CALLBACK SpaceCheckPageProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam);
static void PaintSpaceCheck(HWND page, HDC dc, WindowInfo* info, const RECT& client);
static void DescribeSpaceCheck(HWND page, WindowInfo* info, const RECT& client,
                               PageItems* items);

// Back and Next stay disabled and lead nowhere: the page moves on by itself.
static PageClass spaceCheckPage = {
    .className = "step4WindowClass",
    .procedure = SpaceCheckPageProc,
    .buttons = kHelpButton | kBackButton | kNextButton | kCloseButton,
    .disabledButtons = kBackButton | kNextButton,
    .nextCaption = kButtonNext,
    .headerTitle = kTitleSpaceCheck,
    .headerSubtitle = kSubtitleSpaceCheck,
    .paint = PaintSpaceCheck,
    .describe = DescribeSpaceCheck,
};

HWND CreateSpaceCheckPage(HWND parent) {
  return CreatePageWindow(&spaceCheckPage, parent, nullptr);
}

static LRESULT OnCreate(HWND window, LPARAM lParam) {
  WindowInfo* info = BeginPageCreate(&spaceCheckPage, window, lParam);
  PrepareCountingPass();  // before the first tick can look at workerDone
  bool ticking = StartPassTimer(window);
  FinishPageCreate(&spaceCheckPage, window, info);
  UpdateWindow(window);  // "Please Wait" is on the screen before the pass starts
  if (ticking) StartInstallerWorker();
  return 0;
}

// The counting pass has ended: on to the ready page, or to the error page.
static void Decide(HWND window) {
  KillTimer(window, kPassTimer);  // one page switch only
  countOnly.store(0);
  if (installFailed.load()) {
    ShowErrorPage(failureMessage);
    return;
  }
  Trace("File count: %d", installerState->fileCount);
  Trace("Space required: %I64d MB", installerState->requiredBytes / 1024 / 1024);
  if (installerState->eligibleCount == 0)
    ShowErrorPage(kTextNoEligibleHost);
  else if (installerState->fileCount == 0)
    ShowErrorPage(kTextNothingToInstall);
  else
    ShowPage(kPageReady);
}

constexpr UINT kWaitFormat = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kCalculatingFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

static void DescribeSpaceCheck(HWND page, WindowInfo*, const RECT& client, PageItems* items) {
  AddPageText(items, kTextPleaseWait, LayoutPlace(page, client, kWaitLine), kWaitFormat,
              installerState->titleFont);
  AddPageText(items, kTextCalculating, LayoutPlace(page, client, kCalculatingText),
              kCalculatingFormat, installerState->textFont);
}

static void PaintSpaceCheck(HWND page, HDC dc, WindowInfo* info, const RECT& client) {
  PageItems items = {};
  DescribeSpaceCheck(page, info, client, &items);
  DrawPageTexts(dc, items);
}

static LRESULT CALLBACK SpaceCheckPageProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window, lParam);
    case WM_TIMER:
      if (wParam == kPassTimer && workerDone.load(std::memory_order_acquire)) Decide(window);
      return 0;
  }
  return PageFrameProc(&spaceCheckPage, window, message, wParam, lParam);
}
