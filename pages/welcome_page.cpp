// Page 1: the setup picture with the volume name and the invitation.
#include "base/installer_state.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "pages/pages.h"
#include "shell/dpi.h"
#include "shell/page_frame.h"
#include "shell/paint.h"

static HBITMAP welcomeBitmap = nullptr;

constexpr int kTextFlags = DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX;

// The page at 96 DPI: the picture above the rule, the two texts at its lower right.
constexpr RECT kPicture = {0, 0, kFarEdge, kFarEdge - 34};
constexpr RECT kVolumeName = {0, 210, kFarEdge - 20, 240};
constexpr RECT kInvitation = {0, 230, kFarEdge - 20, 260};

static LRESULT CALLBACK WelcomePageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static void PaintWelcome(HWND page, HDC dc, WindowInfo* info, const RECT& client);
static void DescribeWelcome(HWND page, WindowInfo* info, const RECT& client, PageItems* items);

static PageClass welcomePage = {
    .className = "step1WindowClass",
    .procedure = WelcomePageProc,
    .buttons = kHelpButton | kNextButton | kCloseButton,
    .focusButton = kNextButton,
    .nextCaption = kButtonNext,
    .nextPage = kPageTerms,
    .titleBaseFont = true,
    .paint = PaintWelcome,
    .describe = DescribeWelcome,
};

HWND CreateWelcomePage(HWND parent) { return CreatePageWindow(&welcomePage, parent, nullptr); }

static LRESULT OnCreate(HWND window, LPARAM lParam) {
  WindowInfo* info = BeginPageCreate(&welcomePage, window, lParam);
  if (welcomeBitmap) DeleteObject(welcomeBitmap);
  welcomeBitmap = LoadBitmapA(installerState->instance, "BITMAPSETUPSRC");
  if (!welcomeBitmap) ReportError("%s", kTextNoImage);
  FinishPageCreate(&welcomePage, window, info);
  return 0;
}

// Without the picture the page face shows through and the texts stay readable.
// Under high contrast the user's window colour stands in for the picture.
static void PaintWelcome(HWND page, HDC dc, WindowInfo*, const RECT& client) {
  RECT picture = LayoutPlace(page, client, kPicture);
  if (installerState->highContrast) {
    FillSolidRect(dc, picture, TintColour(Tint::kWelcomeBackdrop));
    SetTextColor(dc, TintColour(Tint::kWelcomeText));
  } else if (!DrawPicture(dc, welcomeBitmap, picture, WindowDpi(page))) {
    ReportError("%s", kTextNoDrawingDc);
    return;
  }

  RECT volumeRect = LayoutPlace(page, client, kVolumeName);
  DrawTextA(dc, installerState->volumeName, -1, &volumeRect, kTextFlags);
  SelectObject(dc, installerState->textFont);
  SetTextColor(dc, TintColour(Tint::kWelcomeText));
  RECT invitationRect = LayoutPlace(page, client, kInvitation);
  DrawTextA(dc, kTextInvitation, -1, &invitationRect, kTextFlags);
}

// The volume name, in the title font, is the page's heading; the picture is
// decoration.
static void DescribeWelcome(HWND page, WindowInfo*, const RECT& client, PageItems* items) {
  TextCopy(items->name, installerState->volumeName);
  AddPageText(items, installerState->volumeName, LayoutPlace(page, client, kVolumeName), kTextFlags,
              installerState->titleFont);
  AddPageText(items, kTextInvitation, LayoutPlace(page, client, kInvitation), kTextFlags,
              installerState->textFont);
}

static LRESULT CALLBACK WelcomePageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window, lParam);
    case WM_DESTROY:
      if (welcomeBitmap) DeleteObject(welcomeBitmap);
      welcomeBitmap = nullptr;
      break;  // and the frame's clean-up
  }
  return PageFrameProc(&welcomePage, window, message, wParam, lParam);
}
