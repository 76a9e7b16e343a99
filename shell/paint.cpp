#include "shell/paint.h"

#include "base/installer_state.h"
#include "base/report.h"
#include "base/texts.h"

constexpr int kHeaderHeight = 60;
constexpr int kHeaderPictureWidth = 120;
constexpr int kCaptionSize = 256;  // at most 255 characters of a button caption
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

static HFONT MakeArial(int height, int weight) {
  return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "Arial");
}

COLORREF TintFaceColor(COLORREF face) {
  int channels[3] = {GetRValue(face), GetGValue(face), GetBValue(face)};
  for (int& x : channels) {
    double v = x * 65535.0;
    int t = static_cast<int>(v + (255.0 * 65535.0 - v) / 1.35);
    x = t / 65535;
    if (x > 255) x = 255;
  }
  return RGB(channels[0], channels[1], channels[2]);
}

int CreateFontsAndColors() {
  installerState->textFont = MakeArial(14, FW_NORMAL);
  installerState->strongFont = MakeArial(14, FW_BOLD);
  installerState->titleFont = MakeArial(18, FW_BOLD);
  installerState->faceTintColor = TintFaceColor(GetSysColor(COLOR_BTNFACE));
  return 1;
}

int FillSolidRect(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  DeleteObject(brush);
  return 1;
}

int FillGradientRect(HDC dc, const RECT& rect, COLORREF first, COLORREF last, int horizontal) {
  FillSolidRect(dc, rect, first);
  int n = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
  if (n < 1) return 1;
  int start[3] = {GetRValue(first) * 65535, GetGValue(first) * 65535, GetBValue(first) * 65535};
  int end[3] = {GetRValue(last) * 65535, GetGValue(last) * 65535, GetBValue(last) * 65535};
  int step[3];
  for (int c = 0; c < 3; ++c) step[c] = (end[c] - start[c]) / n;
  for (int k = 1; k <= n; ++k) {
    int value[3];
    for (int c = 0; c < 3; ++c) {
      value[c] = (start[c] + k * step[c]) / 65535;
      if (value[c] > 255) value[c] = 255;
    }
    RECT band = rect;
    if (horizontal)
      band.left += k;
    else
      band.top += k;
    FillSolidRect(dc, band, RGB(value[0], value[1], value[2]));
  }
  return 1;
}

int DrawOwnerButton(HDC dc, HWND button, UINT, UINT itemState) {
  HGDIOBJ previousFont = SelectObject(dc, installerState->textFont);
  SetBkMode(dc, TRANSPARENT);
  char caption[kCaptionSize];
  if (GetWindowTextA(button, caption, sizeof caption) <= 0) caption[0] = '\0';
  RECT client;
  GetClientRect(button, &client);
  const LONG l = client.left, t = client.top, r = client.right, b = client.bottom;

  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  bool pressed = (itemState & ODS_SELECTED) != 0;
  FillGradientRect(dc, client, pressed ? shadow : highlight, pressed ? highlight : shadow, 0);

  FillSolidRect(dc, RECT{l, t, r, t + 1}, shadow);
  FillSolidRect(dc, RECT{l, t, l + 1, b}, shadow);
  FillSolidRect(dc, RECT{r - 1, t, r, b}, shadow);
  FillSolidRect(dc, RECT{l, b - 1, r, b}, shadow);
  FillSolidRect(dc, RECT{l + 1, t + 1, l + 2, b - 1}, highlight);
  FillSolidRect(dc, RECT{l + 1, t + 1, r - 1, t + 2}, highlight);

  if (itemState & ODS_FOCUS) {
    HPEN pen = CreatePen(PS_SOLID, 1, shadow);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    MoveToEx(dc, 3, 3, nullptr);
    LineTo(dc, r - 3, t + 3);
    LineTo(dc, r - 3, b - 3);
    LineTo(dc, l + 3, b - 3);
    LineTo(dc, l + 3, t + 3);
    SelectObject(dc, previousPen);
    DeleteObject(pen);
  }

  RECT shifted = {l + 1, t + 1, r, b};
  if (itemState & ODS_DISABLED) {
    SetTextColor(dc, kWhite);
    DrawTextA(dc, caption, -1, &shifted, kCaptionFormat);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, caption, -1, &client, kCaptionFormat);
  } else if (pressed) {
    DrawTextA(dc, caption, -1, &shifted, kCaptionFormat);
  } else {
    DrawTextA(dc, caption, -1, &client, kCaptionFormat);
  }
  SelectObject(dc, previousFont);
  return 1;
}

int DrawControlFrame(HDC parentDc, HWND control) {
  RECT frame;
  GetWindowRect(control, &frame);
  HWND parent = GetParent(control);
  POINT corners[2] = {{frame.left, frame.top}, {frame.right, frame.bottom}};
  ScreenToClient(parent, &corners[0]);
  ScreenToClient(parent, &corners[1]);
  const LONG l = corners[0].x, t = corners[0].y, r = corners[1].x, b = corners[1].y;
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  FillSolidRect(parentDc, RECT{l - 1, t - 1, r + 1, t}, shadow);
  FillSolidRect(parentDc, RECT{l - 1, t - 1, l, b + 1}, shadow);
  FillSolidRect(parentDc, RECT{r, t - 1, r + 1, b + 1}, shadow);
  FillSolidRect(parentDc, RECT{l - 1, b, r + 1, b + 1}, shadow);
  return 1;
}

int DrawThickFrame(HDC dc, const RECT& rect, int thickness, COLORREF colour) {
  const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom, e = thickness;
  FillSolidRect(dc, RECT{l, t, r, t + e}, colour);
  FillSolidRect(dc, RECT{l, b - e, r, b}, colour);
  FillSolidRect(dc, RECT{r - e, t + e, r, b - e}, colour);
  FillSolidRect(dc, RECT{l, t + e, l + e, b - e}, colour);
  return 1;
}

int DrawSunkenBox(HDC dc, const RECT& rect) {
  const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  FillSolidRect(dc, RECT{l, t, r, t + 1}, shadow);
  FillSolidRect(dc, RECT{l, t + 1, l + 1, b}, shadow);
  // The bottom highlight lies one row below the rectangle, the right one inside it.
  FillSolidRect(dc, RECT{l, b, r, b + 1}, highlight);
  FillSolidRect(dc, RECT{r - 1, t + 1, r, b}, highlight);
  return 1;
}

int DrawEtchedLine(HDC dc, const RECT& rect) {
  const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  if (r - l < 3) {
    FillSolidRect(dc, RECT{l, t, l + 1, b}, shadow);
    FillSolidRect(dc, RECT{l + 1, t, l + 2, b}, highlight);
  } else {
    FillSolidRect(dc, RECT{l, t, r, t + 1}, shadow);
    FillSolidRect(dc, RECT{l, t + 1, r, t + 2}, highlight);
  }
  return 1;
}

int PaintPageFrame(HDC dc, HWND page) {
  RECT client;
  GetClientRect(page, &client);
  DrawEtchedLine(dc, RECT{0, client.bottom - 33, client.right, client.bottom - 31});
  return 1;
}

int DrawPicture(HDC dc, HBITMAP picture, int x, int y, int width, int height) {
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return 0;
  if (picture) {
    HGDIOBJ previousBitmap = SelectObject(memory, picture);
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previousBitmap);
  }
  DeleteDC(memory);
  return 1;
}

RECT HeaderTitleRect(const RECT& client) {
  return RECT{client.left + 20, client.top + 14, client.right, client.bottom};
}

RECT HeaderSubtitleRect(const RECT& client) {
  return RECT{client.left + 20, client.top + 32, client.right, client.bottom};
}

int PaintHeaderBand(HWND page, HDC dc, const char* title, const char* subtitle) {
  RECT client;
  GetClientRect(page, &client);
  const LONG l = client.left, t = client.top, r = client.right;
  // A repaint that leaves the header out (the installing page's band, 100 times a
  // second) would load the picture and draw all this only to have it clipped away.
  RECT header = {l, t, r, t + kHeaderHeight + 2};
  if (!RectVisible(dc, &header)) return 1;
  FillSolidRect(dc, RECT{l, t, r, t + kHeaderHeight}, kWhite);
  DrawEtchedLine(dc, RECT{l, t + kHeaderHeight, r, t + kHeaderHeight + 1});

  HGDIOBJ previousFont = SelectObject(dc, installerState->titleFont);
  RECT titleRect = HeaderTitleRect(client);
  DrawTextA(dc, title, -1, &titleRect, kHeaderTextFormat);
  SelectObject(dc, installerState->strongFont);
  RECT subtitleRect = HeaderSubtitleRect(client);
  DrawTextA(dc, subtitle, -1, &subtitleRect, kHeaderTextFormat);

  HBITMAP picture = LoadBitmapA(installerState->instance, "BITMAPTOPSRC");
  if (!picture) ReportError("%s", kTextNoImage);
  if (!DrawPicture(dc, picture, r - kHeaderPictureWidth, 0, kHeaderPictureWidth, kHeaderHeight))
    ReportError("%s", kTextNoCompatibleDc);
  if (picture) DeleteObject(picture);
  SelectObject(dc, previousFont);
  return 1;
}
