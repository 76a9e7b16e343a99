#pragma once
// A page's accessible object: what a screen reader reads of a page whose texts
// are painted, not held by controls. The page describes itself on demand (its
// heading, each text as it paints it, the progress, its child windows in
// reading order) and the object answers every question from a fresh
// description, so that what is read is what is shown at that moment. The
// accessibility library is loaded from the system folder on the first
// WM_GETOBJECT, never before.
#include <windows.h>

#include "base/installer_state.h"

constexpr int kMaxPageItems = 12;

enum class PageItemKind { kText, kProgress, kWindow };

// One child of the page's object; its child id is its place in PageItems, from 1.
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

// Fills items (zeroed) for the page; context is the one given to AnswerGetObject.
using PageDescriber = void (*)(const void* context, HWND page, PageItems* items);

// WM_GETOBJECT of a page window: for OBJID_CLIENT a new accessible object of
// the page, else (and when the library cannot be had) DefWindowProcA's answer.
LRESULT AnswerGetObject(HWND page, WPARAM flags, LPARAM objectId, PageDescriber describe,
                        const void* context);

// The screen-independent place of a text item: the part of its rectangle that
// the painted text covers.
RECT PageTextPlace(HWND page, const PageItem& item);
