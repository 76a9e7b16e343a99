#pragma once
// A child window as a page's accessible object hands it out: the system's own
// object of the window (a push button reads as one), asked everything but its
// parent, which is the page's object, so that a reader walking up from a
// button reaches the page. The system's parent would be the child's window
// object, which under Wine answers nothing.
#include <windows.h>

#include <oleacc.h>

// MinGW's import library gives IID_IAccessible as an import stub, not the data.
static const IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf,
                                   {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
static const IID kIidDispatch = {0x00020400, 0x0000, 0x0000,
                                 {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const IID kIidUnknown = {0x00000000, 0x0000, 0x0000,
                                {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Takes over the reference to window and holds one to page; out is the new
// object, or null with E_OUTOFMEMORY.
HRESULT HandOutChild(IAccessible* window, IAccessible* page, IDispatch** out);
