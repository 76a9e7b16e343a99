/*
 * Paints the installer's own look: fonts and colours held in installerState, solid and gradient
 * fills, owner-drawn buttons, frames, etched lines, the rule above the button row, and the header
 * band with its picture. Colours come from TintColour, which switches to system colours when
 * ReadColours has found high contrast on, so ReadColours must run before painting. The drawing
 * helpers fill through FillSolidRect or FillGradientRect. These paint with an opaque empty
 * ExtTextOutA instead of a brush and skip rectangles the DC clips away, which keeps the installing
 * page's frequent repaints cheap.
 */
#include "shell/paint.h"

#include "base/installer_state.h"
#include "base/report.h"
#include "base/texts.h"
#include "shell/dpi.h"

// The header band at 96 DPI: its height, its picture and its two titles.
constexpr int kHeaderHeight = 60;
constexpr int kHeaderPictureWidth = 120;
constexpr RECT kHeaderTitle = {20, 14, kFarEdge, kFarEdge};
constexpr RECT kHeaderSubtitle = {20, 32, kFarEdge, kFarEdge};
constexpr int kRuleAboveButtons = 33;  // from the page's foot
constexpr int kFocusInset = 3;         // the focus rectangle inside a button
constexpr int kCaptionSize = 256;  // at most 255 characters of a button caption
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

static HFONT MakeArial(int height, int weight) {
  return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "Arial");
}

// Moves each channel toward 255 by 1/1.35 of its distance, using values scaled by 65535. For
// example, 240 becomes 240 + 15/1.35 = 251.1, cut to 251, and 0 becomes 188.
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

int MakeFonts(HWND window) {
  // Heights are positive, so they are cell heights, scaled from the design size by DpiScale.
  installerState->textFont = MakeArial(DpiScale(window, 14), FW_NORMAL);
  installerState->strongFont = MakeArial(DpiScale(window, 14), FW_BOLD);
  installerState->titleFont = MakeArial(DpiScale(window, 18), FW_BOLD);
  return 1;
}

int ReadColours() {
  installerState->faceTintColor = TintFaceColor(GetSysColor(COLOR_BTNFACE));
  HIGHCONTRASTA contrast = {};
  contrast.cbSize = sizeof contrast;
  // High contrast counts only when the query succeeds and its on flag is set; a failed call means
  // the fixed colours.
  installerState->highContrast =
      SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
      (contrast.dwFlags & HCF_HIGHCONTRASTON);
  return 1;
}

int CreateFontsAndColors() {
  MakeFonts(nullptr);
  return ReadColours();
}

COLORREF TintColour(Tint tint) {
  struct Choice {
    COLORREF fixed;
    int system;  // under high contrast
  };
  // Indexed by the Tint value, so the rows must keep the enum's order. Under high contrast each
  // tint takes the system colour on its right instead.
  const Choice choices[] = {
      {kWhite, COLOR_WINDOW},                        // kHeaderBand
      {RGB(0, 0, 0), COLOR_WINDOWTEXT},              // kHeaderText
      {kWhite, COLOR_WINDOW},                        // kWelcomeBackdrop
      {RGB(28, 28, 28), COLOR_WINDOWTEXT},           // kWelcomeText
      {RGB(176, 6, 6), COLOR_BTNTEXT},               // kProblem
      {RGB(202, 255, 202), COLOR_HIGHLIGHT},         // kBarFilledTop
      {RGB(28, 154, 28), COLOR_HIGHLIGHT},           // kBarFilledBottom
      {installerState->faceTintColor, COLOR_WINDOW},  // kBarEmpty
      {RGB(0, 0, 0), COLOR_BTNTEXT},                 // kPageText
  };
  const Choice& choice = choices[static_cast<int>(tint)];
  return installerState->highContrast ? GetSysColor(choice.system) : choice.fixed;
}

// An opaque empty text fills the rectangle with the background colour: no brush
// to make and delete, which matters on the installing page's 10 ms repaints.
int FillSolidRect(HDC dc, const RECT& rect, COLORREF colour) {
  if (!RectVisible(dc, &rect)) return 1;
  COLORREF previous = SetBkColor(dc, colour);
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, "", 0, nullptr);
  SetBkColor(dc, previous);
  SelectObject(dc, GetStockObject(NULL_BRUSH));  // as callers have always found it
  return 1;
}

// The background colour set once per line and put back once: the installing
// page's bar repaints its 16 lines at every 10 ms tick, and most of a fill's
// calls were that bookkeeping. A gradient clipped away whole draws nothing.
int FillGradientRect(HDC dc, const RECT& rect, COLORREF first, COLORREF last, int horizontal) {
  // n counts the one-pixel lines; an empty or inverted rectangle draws nothing.
  int n = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
  if (n <= 0 || !RectVisible(dc, &rect)) return 1;
  int start[3] = {GetRValue(first) * 65535, GetGValue(first) * 65535, GetBValue(first) * 65535};
  int end[3] = {GetRValue(last) * 65535, GetGValue(last) * 65535, GetBValue(last) * 65535};
  int step[3];
  for (int c = 0; c < 3; ++c) step[c] = (end[c] - start[c]) / n;
  const COLORREF previous = GetBkColor(dc);
  // One line of each colour, from `first` on (`last` itself is never reached).
  for (int k = 0; k < n; ++k) {
    int value[3];
    for (int c = 0; c < 3; ++c) {
      value[c] = (start[c] + k * step[c]) / 65535;
      if (value[c] > 255) value[c] = 255;
    }
    RECT line = rect;
    if (horizontal)
      line.left += k, line.right = line.left + 1;
    else
      line.top += k, line.bottom = line.top + 1;
    SetBkColor(dc, RGB(value[0], value[1], value[2]));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, "", 0, nullptr);
  }
  SetBkColor(dc, previous);
  SelectObject(dc, GetStockObject(NULL_BRUSH));  // as FillSolidRect leaves it
  return 1;
}

int DrawOwnerButton(HDC dc, HWND button, UINT, UINT itemState) {
  HGDIOBJ previousFont = SelectObject(dc, installerState->textFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, TintColour(Tint::kPageText));
  char caption[kCaptionSize];
  // A caption longer than 255 characters is cut, and a failed read leaves the caption empty.
  if (GetWindowTextA(button, caption, sizeof caption) <= 0) caption[0] = '\0';
  RECT client;
  GetClientRect(button, &client);
  const LONG l = client.left, t = client.top, r = client.right, b = client.bottom;

  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  bool pressed = (itemState & ODS_SELECTED) != 0;
  // Vertical gradient from highlight at the top to shadow at the bottom, swapped while pressed so
  // the face looks pushed in.
  FillGradientRect(dc, client, pressed ? shadow : highlight, pressed ? highlight : shadow, 0);

  // A one-pixel shadow outline on all four sides, then highlight lines just inside the top and
  // left edges.
  FillSolidRect(dc, RECT{l, t, r, t + 1}, shadow);
  FillSolidRect(dc, RECT{l, t, l + 1, b}, shadow);
  FillSolidRect(dc, RECT{r - 1, t, r, b}, shadow);
  FillSolidRect(dc, RECT{l, b - 1, r, b}, shadow);
  FillSolidRect(dc, RECT{l + 1, t + 1, l + 2, b - 1}, highlight);
  FillSolidRect(dc, RECT{l + 1, t + 1, r - 1, t + 2}, highlight);

  // The focus rectangle is drawn as lines in the shadow colour, kFocusInset (scaled) inside the
  // edges; the pen is made and deleted on each draw.
  if (itemState & ODS_FOCUS) {
    const int e = DpiScale(button, kFocusInset);
    HPEN pen = CreatePen(PS_SOLID, 1, shadow);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    MoveToEx(dc, e, e, nullptr);
    LineTo(dc, r - e, t + e);
    LineTo(dc, r - e, b - e);
    LineTo(dc, l + e, b - e);
    LineTo(dc, l + e, t + e);
    SelectObject(dc, previousPen);
    DeleteObject(pen);
  }

  // Offset one pixel right and down; it is used for the pressed caption and for the white copy
  // under a disabled one.
  RECT shifted = {l + 1, t + 1, r, b};
  // Disabled: a white caption one pixel off, then the gray caption over it, which gives an
  // embossed look.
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
  // The control's screen rectangle is turned into the parent's client coordinates, and the frame
  // is drawn one pixel outside it on every side, so it surrounds the control rather than lying
  // under it.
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
  // The top and bottom strips take the full width, and the side strips fill only between them, so
  // no corner is painted twice.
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
  // A rectangle narrower than 3 pixels is taken as a vertical line and a wider one as a horizontal
  // line. Either way two one-pixel lines are drawn, shadow then highlight, using only the first
  // two columns or rows of the rectangle.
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
  // The rule lies kRuleAboveButtons (scaled) above the client bottom and runs the full width.
  const LONG top = client.bottom - DpiScale(page, kRuleAboveButtons);
  DrawEtchedLine(dc, RECT{0, top, client.right, top + 2});
  return 1;
}

int DrawPicture(HDC dc, HBITMAP picture, const RECT& place, int dpi) {
  HDC memory = CreateCompatibleDC(dc);
  // Without a memory DC nothing is drawn and 0 is answered; a null picture draws nothing but still
  // answers 1.
  if (!memory) return 0;
  if (picture) {
    HGDIOBJ previousBitmap = SelectObject(memory, picture);
    const int w = place.right - place.left, h = place.bottom - place.top;
    // width and height are the source size, which is the place's size taken back to kDesignDpi. At
    // a dpi twice kDesignDpi, a 240 by 120 place reads 120 by 60 source pixels and stretches them.
    // At kDesignDpi the sizes match and BitBlt copies pixel for pixel.
    const int width = MulDiv(w, kDesignDpi, dpi), height = MulDiv(h, kDesignDpi, dpi);
    if (w == width && h == height) {
      BitBlt(dc, place.left, place.top, w, h, memory, 0, 0, SRCCOPY);
    } else {
      int previousMode = SetStretchBltMode(dc, HALFTONE);
      POINT origin;
      SetBrushOrgEx(dc, 0, 0, &origin);  // as HALFTONE asks
      StretchBlt(dc, place.left, place.top, w, h, memory, 0, 0, width, height, SRCCOPY);
      SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
      SetStretchBltMode(dc, previousMode);
    }
    SelectObject(memory, previousBitmap);
  }
  DeleteDC(memory);
  return 1;
}

RECT HeaderTitleRect(HWND page, const RECT& client) {
  return LayoutPlace(page, client, kHeaderTitle);
}

RECT HeaderSubtitleRect(HWND page, const RECT& client) {
  return LayoutPlace(page, client, kHeaderSubtitle);
}

int PaintHeaderBand(HWND page, HDC dc, const char* title, const char* subtitle) {
  RECT client;
  GetClientRect(page, &client);
  const LONG l = client.left, t = client.top, r = client.right;
  // A repaint that leaves the header out (the installing page's band, 100 times a
  // second) would load the picture and draw all this only to have it clipped away.
  const LONG height = DpiScale(page, kHeaderHeight);
  // Two extra rows cover the etched line drawn under the band, so a repaint that touches only that
  // line still draws it.
  RECT header = {l, t, r, t + height + 2};
  if (!RectVisible(dc, &header)) return 1;
  FillSolidRect(dc, RECT{l, t, r, t + height}, TintColour(Tint::kHeaderBand));
  DrawEtchedLine(dc, RECT{l, t + height, r, t + height + 1});

  HGDIOBJ previousFont = SelectObject(dc, installerState->titleFont);
  COLORREF previousColour = SetTextColor(dc, TintColour(Tint::kHeaderText));
  RECT titleRect = HeaderTitleRect(page, client);
  DrawTextA(dc, title, -1, &titleRect, kHeaderTextFormat);
  SelectObject(dc, installerState->strongFont);
  RECT subtitleRect = HeaderSubtitleRect(page, client);
  DrawTextA(dc, subtitle, -1, &subtitleRect, kHeaderTextFormat);
  SetTextColor(dc, previousColour);
  SelectObject(dc, previousFont);

  // Under high contrast the band is the user's window colour only.
  if (installerState->highContrast) return 1;
  HBITMAP picture = LoadBitmapA(installerState->instance, "BITMAPTOPSRC");
  // A missing bitmap is reported, but painting goes on; DrawPicture draws nothing for a null
  // picture.
  if (!picture) ReportError("%s", kTextNoImage);
  // The picture fills the band's height at its right end, kHeaderPictureWidth (scaled) wide.
  RECT place = {r - DpiScale(page, kHeaderPictureWidth), t, r, t + height};
  if (!DrawPicture(dc, picture, place, WindowDpi(page)))
    ReportError("%s", kTextNoCompatibleDc);
  if (picture) DeleteObject(picture);
  return 1;
}
