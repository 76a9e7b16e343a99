// Page 6: the counting pass found something to install; "Install Now" starts it.
#include "base/installer_state.h"
#include "base/text.h"
#include "base/texts.h"
#include "pages/pages.h"
#include "shell/dpi.h"
#include "shell/page_frame.h"

constexpr RECT kReadyText = {0, 120, kFarEdge, 220};  // at 96 DPI

static LRESULT CALLBACK ReadyPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static void PaintReady(HWND page, HDC dc, WindowInfo* info, const RECT& client);
static void DescribeReady(HWND page, WindowInfo* info, const RECT& client, PageItems* items);

static PageClass readyPage = {
    .className = "step6WindowClass",
    .procedure = ReadyPageProc,
    .buttons = kHelpButton | kBackButton | kNextButton | kCloseButton,
    .focusButton = kNextButton,
    .nextCaption = kButtonInstallNow,
    .backPage = kPageTerms,
    .nextPage = kPageInstalling,
    .headerTitle = kTitleReady,
    .headerSubtitle = kSubtitleReady,
    .paint = PaintReady,
    .describe = DescribeReady,
};

HWND CreateReadyPage(HWND parent) { return CreatePageWindow(&readyPage, parent, nullptr); }

constexpr UINT kReadyFormat = DT_CENTER | DT_NOPREFIX;

// Centred lines, broken only at the text's own line breaks: a long name is cut
// at the edges, not wrapped.
static void DescribeReady(HWND page, WindowInfo*, const RECT& client, PageItems* items) {
  char text[kNameSize];
  TextFormat(text, sizeof text, kTextReady, installerState->programName);
  AddPageText(items, text, LayoutPlace(page, client, kReadyText), kReadyFormat,
              installerState->strongFont);
}

static void PaintReady(HWND page, HDC dc, WindowInfo* info, const RECT& client) {
  PageItems items = {};
  DescribeReady(page, info, client, &items);
  DrawPageTexts(dc, items);
}

static LRESULT CALLBACK ReadyPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFrameProc(&readyPage, window, message, wParam, lParam);
}
