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

static PageClass completePage = {
    .className = "step8WindowClass",
    .procedure = CompletePageProc,
    .buttons = kHelpButton | kCloseButton,
    .focusButton = kCloseButton,
    .headerTitle = kTitleComplete,
    .headerSubtitle = kSubtitleComplete,
    .paint = PaintComplete,
};

HWND CreateCompletePage(HWND parent) {
  return CreatePageWindow(&completePage, parent, nullptr);
}

// A missing picture is not reported: the box and the texts are drawn without it.
static void PaintComplete(HWND, HDC dc, WindowInfo*, const RECT& client) {
  const LONG w = client.right, h = client.bottom;
  char line[kNameSize];
  SelectObject(dc, installerState->titleFont);
  TextFormat(line, sizeof line, kTextInstalled, installerState->programName);
  RECT doneRect = {0, 86, w, 110};
  DrawTextA(dc, line, -1, &doneRect, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER);

  DrawPicture(dc, completePicture, 30, 130, kPictureWidth, kPictureHeight);
  DrawSunkenBox(dc, RECT{29, 129, 214, 255});

  SelectObject(dc, installerState->strongFont);
  TextFormat(line, sizeof line, kTextUsingTitle, installerState->programName);
  RECT usingRect = {240, 130, w - 30, 190};
  DrawTextA(dc, line, -1, &usingRect, DT_NOPREFIX);
  SelectObject(dc, installerState->textFont);
  RECT usageRect = {240, 156, w - 30, h - 46};
  DrawTextA(dc, kTextUsage, -1, &usageRect, DT_NOPREFIX | DT_WORDBREAK);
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
