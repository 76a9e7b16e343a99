// Page 1: the setup picture with the volume name and the invitation.
#include "base/installer_state.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "pages/pages.h"
#include "shell/page_frame.h"
#include "shell/paint.h"

static HBITMAP welcomeBitmap = nullptr;

constexpr int kTextFlags = DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX;
constexpr COLORREF kInvitationColour = RGB(28, 28, 28);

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

static RECT VolumeRect(const RECT& client) { return RECT{0, 210, client.right - 20, 240}; }
static RECT InvitationRect(const RECT& client) { return RECT{0, 230, client.right - 20, 260}; }

// Without the picture the page face shows through and the texts stay readable.
static void PaintWelcome(HWND, HDC dc, WindowInfo*, const RECT& client) {
  const LONG w = client.right, h = client.bottom;
  if (!DrawPicture(dc, welcomeBitmap, 0, 0, w, h - 34)) {
    ReportError("%s", kTextNoDrawingDc);
    return;
  }

  RECT volumeRect = VolumeRect(client);
  DrawTextA(dc, installerState->volumeName, -1, &volumeRect, kTextFlags);
  SelectObject(dc, installerState->textFont);
  SetTextColor(dc, kInvitationColour);
  RECT invitationRect = InvitationRect(client);
  DrawTextA(dc, kTextInvitation, -1, &invitationRect, kTextFlags);
}

// The volume name, in the title font, is the page's heading; the picture is
// decoration.
static void DescribeWelcome(HWND, WindowInfo*, const RECT& client, PageItems* items) {
  TextCopy(items->name, installerState->volumeName);
  AddPageText(items, installerState->volumeName, VolumeRect(client), kTextFlags,
              installerState->titleFont);
  AddPageText(items, kTextInvitation, InvitationRect(client), kTextFlags,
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
