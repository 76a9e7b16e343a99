// The error page (recorded as page 0): why the installation did not happen.
#include "base/installer_state.h"
#include "base/text.h"
#include "base/texts.h"
#include "pages/pages.h"
#include "shell/page_frame.h"

constexpr COLORREF kProblemColour = RGB(176, 6, 6);

static LRESULT CALLBACK ErrorPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static void PaintError(HWND page, HDC dc, WindowInfo* info, const RECT& client);
static void DescribeError(HWND page, WindowInfo* info, const RECT& client, PageItems* items);

static PageClass errorPage = {
    .className = "stepErrorWindowClass",
    .procedure = ErrorPageProc,
    .buttons = kHelpButton | kCloseButton,
    .focusButton = kCloseButton,
    .headerTitle = kTitleError,
    .headerSubtitle = kSubtitleError,
    .paint = PaintError,
    .describe = DescribeError,
};

HWND CreateErrorPage(HWND parent, const char* message) {
  return CreatePageWindow(&errorPage, parent, message ? message : "");
}

constexpr UINT kLineFormat = DT_NOPREFIX | DT_SINGLELINE | DT_CENTER;
constexpr UINT kMessageFormat = DT_NOPREFIX | DT_WORDBREAK | DT_CENTER;

static RECT LineRect(const RECT& client) { return RECT{0, 140, client.right, 164}; }
static RECT MessageRect(const RECT& client) { return RECT{0, 164, client.right, 224}; }

static void PaintError(HWND, HDC dc, WindowInfo* info, const RECT& client) {
  SelectObject(dc, installerState->titleFont);
  SetTextColor(dc, kProblemColour);
  char line[kNameSize];
  TextFormat(line, sizeof line, kTextNotInstalled, installerState->programName);
  RECT lineRect = LineRect(client);
  DrawTextA(dc, line, -1, &lineRect, kLineFormat);

  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SelectObject(dc, installerState->textFont);
  RECT textRect = MessageRect(client);
  if (info) DrawTextA(dc, info->errorText, -1, &textRect, kMessageFormat);
}

static void DescribeError(HWND, WindowInfo* info, const RECT& client, PageItems* items) {
  char line[kNameSize];
  TextFormat(line, sizeof line, kTextNotInstalled, installerState->programName);
  AddPageText(items, line, LineRect(client), kLineFormat, installerState->titleFont);
  if (info)
    AddPageText(items, info->errorText, MessageRect(client), kMessageFormat,
                installerState->textFont);
}

static LRESULT CALLBACK ErrorPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFrameProc(&errorPage, window, message, wParam, lParam);
}
