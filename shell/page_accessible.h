#pragma once
// A page's accessible object: what a screen reader reads of a page whose texts
// are painted, not held by controls. The object answers every question from a
// fresh description of the page (shell/page_items.h), so that what is read is
// what is shown at that moment. The accessibility library is loaded from the
// system folder on the first WM_GETOBJECT, never before.
#include <windows.h>

#include "shell/page_items.h"

// Fills items (zeroed) for the page; context is the one given to AnswerGetObject.
using PageDescriber = void (*)(const void* context, HWND page, PageItems* items);

// WM_GETOBJECT of a page window: for OBJID_CLIENT a new accessible object of
// the page, else (and when the library cannot be had) DefWindowProcA's answer.
LRESULT AnswerGetObject(HWND page, WPARAM flags, LPARAM objectId, PageDescriber describe,
                        const void* context);
