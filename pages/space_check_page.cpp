// Page 4: runs the counting pass behind "Please Wait" and decides where the
// wizard goes once it has ended.
#include "app/installer_state.h"
#include "app/report.h"
#include "engine/worker.h"
#include "pages/pages.h"
#include "shell/installer_window.h"
#include "shell/page_frame.h"

// Polls the counting pass; its ticks arrive at the page's own procedure.
constexpr UINT_PTR kPassTimer = 0;
constexpr UINT kPassTimerMs = 10;

constexpr char kNoEligibleHost[] =
    "No styles could be installed because no copies of\nZentaro 4.x or higher were found.\n\n"
    "Styles require version 4.x or better.";
constexpr char kNothingToInstall[] =
    "No installations were possible for this system.\n\nThis may be caused by a corrupt "
    "installer, or a lack\nof eligable Zentaro installations.";

static LRESULT CALLBACK SpaceCheckPageProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam);
static void PaintSpaceCheck(HWND page, HDC dc, WindowInfo* info, const RECT& client);

static PageClass spaceCheckPage = {
    "step4WindowClass", SpaceCheckPageProc,
    kHelpButton | kBackButton | kNextButton | kCloseButton, kBackButton | kNextButton, 0, "Next",
    kNoPage, kNoPage,  // both stay disabled: the page moves on by itself
    false, "Checking Space", "The installer is calculating the space required.",
    PaintSpaceCheck,
    false, nullptr,
};

HWND CreateSpaceCheckPage(HWND parent) {
  return CreatePageWindow(&spaceCheckPage, parent, nullptr);
}

static LRESULT OnCreate(HWND window, LPARAM lParam) {
  WindowInfo* info = BeginPageCreate(&spaceCheckPage, window, lParam);
  SetTimer(window, kPassTimer, kPassTimerMs, nullptr);
  FinishPageCreate(&spaceCheckPage, window, info);
  UpdateWindow(window);  // "Please Wait" is on the screen before the pass starts

  installerState->fileCount = 0;
  installerState->requiredBytes = 0;
  countOnly.store(1);
  workerDone.store(0);
  StartInstallerWorker();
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
    ShowErrorPage(kNoEligibleHost);
  else if (installerState->fileCount == 0)
    ShowErrorPage(kNothingToInstall);
  else
    ShowPage(kPageReady);
}

static void PaintSpaceCheck(HWND, HDC dc, WindowInfo*, const RECT& client) {
  SelectObject(dc, installerState->titleFont);
  RECT waitRect = {client.left, 100, client.right, 124};
  DrawTextA(dc, "Please Wait", -1, &waitRect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, installerState->textFont);
  RECT textRect = {client.left, 124, client.right, 250};
  DrawTextA(dc,
            "The installer is calculating the amount of space required for installation.\r\n\r\n"
            "This may take a few moments.",
            -1, &textRect, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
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
