#pragma once
// The painting kit: the program's fonts and tint colour, and stateless routines
// that paint into a device context the caller owns. Every routine deletes what
// it creates, restores the font or pen it selected, and answers 1.
#include <windows.h>

// The three fonts and faceTintColor, once, before the first window.
int CreateFontsAndColors();

// COLOR_BTNFACE lightened towards white, channel by channel.
COLORREF TintFaceColor(COLORREF face);

// One owner-drawn push button in its item state (ODS_SELECTED, ODS_FOCUS,
// ODS_DISABLED); the caption is the button's window text.
int DrawOwnerButton(HDC dc, HWND button, UINT itemAction, UINT itemState);

// Two-colour linear gradient; line 0 has first, the last colour never shows.
int FillGradientRect(HDC dc, const RECT& rect, COLORREF first, COLORREF last, int horizontal);
int FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);

// One-pixel shadow frame just outside a child control, on its parent's surface.
int DrawControlFrame(HDC parentDc, HWND control);
int DrawThickFrame(HDC dc, const RECT& rect, int thickness, COLORREF colour);
int DrawSunkenBox(HDC dc, const RECT& rect);
// Vertical when the rectangle is narrower than 3 pixels, else horizontal.
int DrawEtchedLine(HDC dc, const RECT& rect);

// Copies width x height of the picture, from its top-left corner, to (x, y)
// through a memory device context of its own. A null picture paints nothing.
// 0 when no memory device context could be had.
int DrawPicture(HDC dc, HBITMAP picture, int x, int y, int width, int height);

// The etched rule above a page's bottom button bar.
int PaintPageFrame(HDC dc, HWND page);
// Where the header band's title and subtitle are drawn (DrawTextA with
// kHeaderTextFormat) in a page's client rectangle.
constexpr UINT kHeaderTextFormat = DT_SINGLELINE | DT_NOPREFIX;
RECT HeaderTitleRect(const RECT& client);
RECT HeaderSubtitleRect(const RECT& client);
// White band across the top with title, subtitle, rule and the header picture.
int PaintHeaderBand(HWND page, HDC dc, const char* title, const char* subtitle);
