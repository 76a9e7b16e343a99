// The error page (recorded as page 0): why the installation did not happen.
#include "base/installer_state.h"
#include "base/text.h"
#include "base/texts.h"
#include "pages/pages.h"
#include "shell/page_frame.h"

constexpr COLORREF kProblemColour = RGB(176, 6, 6);

static LRESULT CALLBACK ErrorPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static void PaintError(HWND page, HDC dc, WindowInfo* info, const RECT& client);

static PageClass errorPage = {
    .className = "stepErrorWindowClass",
    .procedure = ErrorPageProc,
    .buttons = kHelpButton | kCloseButton,
    .focusButton = kCloseButton,
    .headerTitle = kTitleError,
    .headerSubtitle = kSubtitleError,
    .paint = PaintError,
};

HWND CreateErrorPage(HWND parent, const char* message) {
  return CreatePageWindow(&errorPage, parent, message ? message : "");
}

static void PaintError(HWND, HDC dc, WindowInfo* info, const RECT& client) {
  const LONG w = client.right;
  SelectObject(dc, installerState->titleFont);
  SetTextColor(dc, kProblemColour);
  char line[kNameSize];
  TextFormat(line, sizeof line, kTextNotInstalled, installerState->programName);
  RECT lineRect = {0, 140, w, 164};
  DrawTextA(dc, line, -1, &lineRect, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER);

  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SelectObject(dc, installerState->textFont);
  RECT textRect = {0, 164, w, 224};
  if (info) DrawTextA(dc, info->errorText, -1, &textRect, DT_NOPREFIX | DT_WORDBREAK | DT_CENTER);
}

static LRESULT CALLBACK ErrorPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFrameProc(&errorPage, window, message, wParam, lParam);
}
