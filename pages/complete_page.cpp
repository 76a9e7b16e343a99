// Page 8: the copying pass ended well; where the new styles are found.
#include "base/installer_state.h"
#include "base/text.h"
#include "base/texts.h"
#include "pages/pages.h"
#include "shell/dpi.h"
#include "shell/page_frame.h"
#include "shell/paint.h"

// The page at 96 DPI.
constexpr RECT kDoneLine = {0, 86, kFarEdge, 110};
constexpr RECT kPicture = {30, 130, 30 + 184, 130 + 125};  // in a sunken box one pixel wider
constexpr RECT kUsingTitle = {240, 130, kFarEdge - 30, 190};
constexpr RECT kUsageText = {240, 156, kFarEdge - 30, kFarEdge - 46};

// The side picture, from the page's creation to its destruction.
static HBITMAP completePicture = nullptr;

static LRESULT CALLBACK CompletePageProc(HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam);
static void PaintComplete(HWND page, HDC dc, WindowInfo* info, const RECT& client);
static void DescribeComplete(HWND page, WindowInfo* info, const RECT& client, PageItems* items);

static PageClass completePage = {
    .className = "step8WindowClass",
    .procedure = CompletePageProc,
    .buttons = kHelpButton | kCloseButton,
    .focusButton = kCloseButton,
    .headerTitle = kTitleComplete,
    .headerSubtitle = kSubtitleComplete,
    .paint = PaintComplete,
    .describe = DescribeComplete,
};

HWND CreateCompletePage(HWND parent) {
  return CreatePageWindow(&completePage, parent, nullptr);
}

constexpr UINT kDoneFormat = DT_NOPREFIX | DT_SINGLELINE | DT_CENTER;
constexpr UINT kUsingFormat = DT_NOPREFIX;
constexpr UINT kUsageFormat = DT_NOPREFIX | DT_WORDBREAK;

// The picture in its box is decoration.
static void DescribeComplete(HWND page, WindowInfo*, const RECT& client, PageItems* items) {
  char line[kNameSize];
  TextFormat(line, sizeof line, kTextInstalled, installerState->programName);
  AddPageText(items, line, LayoutPlace(page, client, kDoneLine), kDoneFormat,
              installerState->titleFont);
  TextFormat(line, sizeof line, kTextUsingTitle, installerState->programName);
  AddPageText(items, line, LayoutPlace(page, client, kUsingTitle), kUsingFormat,
              installerState->strongFont);
  AddPageText(items, kTextUsage, LayoutPlace(page, client, kUsageText), kUsageFormat,
              installerState->textFont);
}

// A missing picture is not reported: the box and the texts are drawn without it.
static void PaintComplete(HWND page, HDC dc, WindowInfo* info, const RECT& client) {
  RECT picture = LayoutPlace(page, client, kPicture);
  DrawPicture(dc, completePicture, picture, WindowDpi(page));
  DrawSunkenBox(dc, RECT{picture.left - 1, picture.top - 1, picture.right, picture.bottom});
  PageItems items = {};
  DescribeComplete(page, info, client, &items);
  DrawPageTexts(dc, items);
}

static LRESULT CALLBACK CompletePageProc(HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      if (completePicture) DeleteObject(completePicture);
      completePicture = LoadBitmapA(installerState->instance, "BITMAPUSESRC");
      break;  // and the frame's creation
    }
    case WM_DESTROY:
      if (completePicture) DeleteObject(completePicture);
      completePicture = nullptr;
      break;  // and the frame's clean-up
  }
  return PageFrameProc(&completePage, window, message, wParam, lParam);
}
