// Page 8: the copying pass ended well; where the new styles are found.
#include "base/installer_state.h"
#include "base/text.h"
#include "base/texts.h"
#include "pages/pages.h"
#include "shell/page_frame.h"
#include "shell/paint.h"

constexpr int kPictureWidth = 184;
constexpr int kPictureHeight = 125;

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

static RECT DoneRect(const RECT& client) { return RECT{0, 86, client.right, 110}; }
static RECT UsingRect(const RECT& client) { return RECT{240, 130, client.right - 30, 190}; }
static RECT UsageRect(const RECT& client) {
  return RECT{240, 156, client.right - 30, client.bottom - 46};
}

// A missing picture is not reported: the box and the texts are drawn without it.
static void PaintComplete(HWND, HDC dc, WindowInfo*, const RECT& client) {
  char line[kNameSize];
  SelectObject(dc, installerState->titleFont);
  TextFormat(line, sizeof line, kTextInstalled, installerState->programName);
  RECT doneRect = DoneRect(client);
  DrawTextA(dc, line, -1, &doneRect, kDoneFormat);

  DrawPicture(dc, completePicture, 30, 130, kPictureWidth, kPictureHeight);
  DrawSunkenBox(dc, RECT{29, 129, 214, 255});

  SelectObject(dc, installerState->strongFont);
  TextFormat(line, sizeof line, kTextUsingTitle, installerState->programName);
  RECT usingRect = UsingRect(client);
  DrawTextA(dc, line, -1, &usingRect, kUsingFormat);
  SelectObject(dc, installerState->textFont);
  RECT usageRect = UsageRect(client);
  DrawTextA(dc, kTextUsage, -1, &usageRect, kUsageFormat);
}

// The picture in its box is decoration.
static void DescribeComplete(HWND, WindowInfo*, const RECT& client, PageItems* items) {
  char line[kNameSize];
  TextFormat(line, sizeof line, kTextInstalled, installerState->programName);
  AddPageText(items, line, DoneRect(client), kDoneFormat, installerState->titleFont);
  TextFormat(line, sizeof line, kTextUsingTitle, installerState->programName);
  AddPageText(items, line, UsingRect(client), kUsingFormat, installerState->strongFont);
  AddPageText(items, kTextUsage, UsageRect(client), kUsageFormat, installerState->textFont);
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
