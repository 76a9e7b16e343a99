#pragma once
// The painting kit: the program's fonts and tint colour, and stateless routines
// that paint into a device context the caller owns. Every routine deletes what
// it creates, restores the font or pen it selected, and answers 1.
#include <windows.h>

// The three fonts (at the screen's DPI) and the colours, once, before the first window.
int CreateFontsAndColors();

// The three fonts at the window's DPI, put in the record in place of those
// there were; the caller hands the new ones to the controls, then deletes the old.
int MakeFonts(HWND window);

// faceTintColor and highContrast, anew from the system's settings.
int ReadColours();

// The design's own colours. Under high contrast each gives way to a system
// colour that the user chose (window, window text, highlight, button text).
enum class Tint {
  kHeaderBand,       // white band behind the header titles
  kHeaderText,
  kWelcomeBackdrop,  // behind the welcome texts, where the picture lies otherwise
  kWelcomeText,      // the invitation
  kProblem,          // the error page's red line
  kBarFilledTop,     // the progress bar's green, top to bottom
  kBarFilledBottom,
  kBarEmpty,         // the page tint the empty part of the bar fades to
  kPageText,         // texts on the page face
};
// The colour for the tint under the record's highContrast.
COLORREF TintColour(Tint tint);

// COLOR_BTNFACE lightened towards white, channel by channel.
COLORREF TintFaceColor(COLORREF face);

// One owner-drawn push button in its item state (ODS_SELECTED, ODS_FOCUS,
// ODS_DISABLED); the caption is the button's window text.
int DrawOwnerButton(HDC dc, HWND button, UINT itemAction, UINT itemState);

// Two-colour linear gradient; line 0 has first, the last colour never shows.
int FillGradientRect(HDC dc, const RECT& rect, COLORREF first, COLORREF last, int horizontal);
int FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);

// Frames, rules and bevels are one device pixel wide at every DPI: crisp lines
// around places that scale.
// One-pixel shadow frame just outside a child control, on its parent's surface.
int DrawControlFrame(HDC parentDc, HWND control);
int DrawThickFrame(HDC dc, const RECT& rect, int thickness, COLORREF colour);
int DrawSunkenBox(HDC dc, const RECT& rect);
// Vertical when the rectangle is narrower than 3 pixels, else horizontal.
int DrawEtchedLine(HDC dc, const RECT& rect);

// Fills place with the picture from its top-left corner, as much of it as place
// holds at 96 DPI, through a memory device context of its own: 1:1 at 96 DPI,
// stretched smoothly (HALFTONE) at any other. A null picture paints nothing.
// 0 when no memory device context could be had.
int DrawPicture(HDC dc, HBITMAP picture, const RECT& place, int dpi);

// The etched rule above a page's bottom button bar.
int PaintPageFrame(HDC dc, HWND page);
// Where the header band's title and subtitle are drawn (DrawTextA with
// kHeaderTextFormat) in a page's client rectangle, at the page's DPI.
constexpr UINT kHeaderTextFormat = DT_SINGLELINE | DT_NOPREFIX;
RECT HeaderTitleRect(HWND page, const RECT& client);
RECT HeaderSubtitleRect(HWND page, const RECT& client);
// White band across the top with title, subtitle, rule and the header picture.
int PaintHeaderBand(HWND page, HDC dc, const char* title, const char* subtitle);
