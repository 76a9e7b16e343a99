// The error page (recorded as page 0): why the installation did not happen.
#include "base/installer_state.h"
#include "base/text.h"
#include "base/texts.h"
#include "pages/pages.h"
#include "shell/dpi.h"
#include "shell/page_frame.h"
#include "shell/paint.h"

// The page at 96 DPI.
constexpr RECT kProblemLine = {0, 140, kFarEdge, 164};
// The message box starts where the problem line ends (y 164) and gives 60 pixels at 96 DPI for
// word-wrapped text; LayoutPlace scales both to the page's DPI.
constexpr RECT kMessage = {0, 164, kFarEdge, 224};

static LRESULT CALLBACK ErrorPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static void PaintError(HWND page, HDC dc, WindowInfo* info, const RECT& client);
static void DescribeError(HWND page, WindowInfo* info, const RECT& client, PageItems* items);

// Help and Close only, with no back or next page: the wizard's path ends here.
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
  // A null message becomes an empty string before it reaches CreatePageWindow.
  return CreatePageWindow(&errorPage, parent, message ? message : "");
}

constexpr UINT kLineFormat = DT_NOPREFIX | DT_SINGLELINE | DT_CENTER;
// DT_NOPREFIX on both: an ampersand in a message or program name is drawn as itself, not as an
// underline of the next letter.
constexpr UINT kMessageFormat = DT_NOPREFIX | DT_WORDBREAK | DT_CENTER;

static void PaintError(HWND page, HDC dc, WindowInfo* info, const RECT& client) {
  SelectObject(dc, installerState->titleFont);
  SetTextColor(dc, TintColour(Tint::kProblem));
  char line[kNameSize];
  TextFormat(line, sizeof line, kTextNotInstalled, installerState->programName);
  RECT lineRect = LayoutPlace(page, client, kProblemLine);
  DrawTextA(dc, line, -1, &lineRect, kLineFormat);

  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SelectObject(dc, installerState->textFont);
  RECT textRect = LayoutPlace(page, client, kMessage);
  // Without window info only the headline is drawn.
  if (info) DrawTextA(dc, info->errorText, -1, &textRect, kMessageFormat);
}

// Lists the same two texts, places, formats and fonts that PaintError draws, so what is read out
// matches the screen; the message again only when info exists.
static void DescribeError(HWND page, WindowInfo* info, const RECT& client, PageItems* items) {
  char line[kNameSize];
  TextFormat(line, sizeof line, kTextNotInstalled, installerState->programName);
  AddPageText(items, line, LayoutPlace(page, client, kProblemLine), kLineFormat,
              installerState->titleFont);
  if (info)
    AddPageText(items, info->errorText, LayoutPlace(page, client, kMessage), kMessageFormat,
                installerState->textFont);
}

static LRESULT CALLBACK ErrorPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFrameProc(&errorPage, window, message, wParam, lParam);
}
