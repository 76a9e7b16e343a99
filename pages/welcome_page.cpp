// Page 1: the setup picture with the volume name and the invitation.
#include "app/installer_state.h"
#include "app/report.h"
#include "pages/pages.h"
#include "shell/page_frame.h"

static HBITMAP welcomeBitmap = nullptr;

constexpr int kTextFlags = DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX;
constexpr COLORREF kInvitationColour = RGB(28, 28, 28);

static LRESULT CALLBACK WelcomePageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static void PaintWelcome(HWND page, HDC dc, WindowInfo* info, const RECT& client);

static PageClass welcomePage = {
    "step1WindowClass", WelcomePageProc,
    kHelpButton | kNextButton | kCloseButton, 0, kNextButton, "Next",
    kNoPage, kPageTerms,
    true, nullptr, nullptr, PaintWelcome,
    false, nullptr,
};

HWND CreateWelcomePage(HWND parent) { return CreatePageWindow(&welcomePage, parent, nullptr); }

static LRESULT OnCreate(HWND window, LPARAM lParam) {
  WindowInfo* info = BeginPageCreate(&welcomePage, window, lParam);
  if (welcomeBitmap) DeleteObject(welcomeBitmap);
  welcomeBitmap = LoadBitmapA(installerState->instance, "BITMAPSETUPSRC");
  if (!welcomeBitmap) ReportError("Could not load image");
  FinishPageCreate(&welcomePage, window, info);
  return 0;
}

// Without the picture the page face shows through and the texts stay readable.
static void PaintWelcome(HWND, HDC dc, WindowInfo*, const RECT& client) {
  const LONG w = client.right, h = client.bottom;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) {
    ReportError("Could not get compatible DC for draw");
    return;
  }
  if (welcomeBitmap) {
    HGDIOBJ previousBitmap = SelectObject(memory, welcomeBitmap);
    StretchBlt(dc, 0, 0, w, h - 34, memory, 0, 0, w, h - 34, SRCCOPY);
    SelectObject(memory, previousBitmap);
  }
  DeleteDC(memory);

  RECT volumeRect = {0, 210, w - 20, 240};
  DrawTextA(dc, installerState->volumeName, -1, &volumeRect, kTextFlags);
  SelectObject(dc, installerState->textFont);
  SetTextColor(dc, kInvitationColour);
  RECT invitationRect = {0, 230, w - 20, 260};
  DrawTextA(dc, "Click 'Next' to begin installation", -1, &invitationRect, kTextFlags);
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
