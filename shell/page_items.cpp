/*
 * Builds and uses the list that describes a page to a screen reader. The three Add functions each
 * append one zeroed item to a fixed array of kMaxPageItems and drop anything past it, so a
 * describer need not check for space. DrawPageTexts paints the text items from that same list, and
 * PageTextPlace works out where a text item's ink lands.
 */
#include "shell/page_items.h"

#include "base/text.h"

void AddPageText(PageItems* items, const char* text, const RECT& rect, UINT format, HFONT font) {
  // A full list drops the item silently, so count never passes kMaxPageItems.
  if (items->count == kMaxPageItems) return;
  PageItem& item = items->items[items->count++];
  // Zeroed first so that the fields of other kinds stay empty, such as percent and window on a
  // text item.
  item = PageItem{};
  item.kind = PageItemKind::kText;
  TextCopy(item.text, text);
  item.rect = rect;
  item.format = format;
  item.font = font;
}

void AddPageProgress(PageItems* items, int percent, const RECT& frame) {
  if (items->count == kMaxPageItems) return;
  PageItem& item = items->items[items->count++];
  item = PageItem{};
  item.kind = PageItemKind::kProgress;
  item.rect = frame;
  item.percent = percent;
}

void AddPageWindow(PageItems* items, HWND window) {
  if (!window || items->count == kMaxPageItems) return;
  PageItem& item = items->items[items->count++];
  item = PageItem{};
  item.kind = PageItemKind::kWindow;
  item.window = window;
}

void DrawPageTexts(HDC dc, const PageItems& items) {
  HGDIOBJ previousFont = GetCurrentObject(dc, OBJ_FONT);
  for (int i = 0; i < items.count; ++i) {
    const PageItem& item = items.items[i];
    if (item.kind != PageItemKind::kText) continue;
    SelectObject(dc, item.font);
    RECT rect = item.rect;
    DrawTextA(dc, item.text, -1, &rect, item.format);
  }
  SelectObject(dc, previousFont);
}

// Measured as DrawTextA measures it, then placed as it places the text.
RECT PageTextPlace(HWND page, const PageItem& item) {
  const RECT& box = item.rect;
  RECT ink = box;
  HDC dc = GetDC(page);
  // Without a DC the whole rectangle is answered.
  if (!dc) return box;
  HGDIOBJ previousFont = SelectObject(dc, item.font);
  DrawTextA(dc, item.text, -1, &ink, item.format | DT_CALCRECT);
  SelectObject(dc, previousFont);
  ReleaseDC(page, dc);
  const LONG w = ink.right - ink.left, h = ink.bottom - ink.top;
  LONG x = box.left, y = box.top;
  // For example, a box from 0 to 200 with 80-wide ink and DT_CENTER gives x = 60, so the text
  // covers 60 to 140.
  if (item.format & DT_CENTER) x = box.left + (box.right - box.left - w) / 2;
  if (item.format & DT_RIGHT) x = box.right - w;
  // Vertical centring applies only to single-line text, as it does in DrawTextA.
  if ((item.format & DT_SINGLELINE) && (item.format & DT_VCENTER))
    y = box.top + (box.bottom - box.top - h) / 2;
  RECT placed = {x, y, x + w, y + h}, shown = {};
  IntersectRect(&shown, &placed, &box);  // DrawTextA clips to its rectangle
  return shown;
}
