#pragma once
// What a page shows a screen reader, described on demand: its heading, each
// text as it paints it, the progress, its child windows; in reading order.
#include <windows.h>

#include "base/installer_state.h"

constexpr int kMaxPageItems = 12;

enum class PageItemKind { kText, kProgress, kWindow };

// One child of the page's accessible object; its child id is its place in
// PageItems, from 1.
struct PageItem {
  PageItemKind kind;
  char text[kNameSize];  // kText: as painted
  RECT rect;             // kText: as DrawTextA takes it; kProgress: the bar's frame
  UINT format;           // kText: DrawTextA's format
  HFONT font;            // kText: the font it is painted in
  int percent;           // kProgress
  HWND window;           // kWindow: handed over as the system's own object
};

struct PageItems {
  char name[kNameSize];  // the page's heading
  int count;
  PageItem items[kMaxPageItems];
};

// Items beyond kMaxPageItems, and null windows, are left out.
void AddPageText(PageItems* items, const char* text, const RECT& rect, UINT format, HFONT font);
void AddPageProgress(PageItems* items, int percent, const RECT& frame);
void AddPageWindow(PageItems* items, HWND window);

// Draws the text items as described (each in its rectangle, format and font),
// so that a page whose texts are plain paints them from its description; the
// other items are left to the page. Restores the font it selected.
void DrawPageTexts(HDC dc, const PageItems& items);

// The part of a text item's rectangle that the painted text covers, in the
// page's client coordinates.
RECT PageTextPlace(HWND page, const PageItem& item);
