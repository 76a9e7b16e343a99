#pragma once
// The page frame: what every wizard page (a StepWindow, one window class per
// page) shares. A page file describes itself in a PageClass, and its window
// procedure handles only its own messages and passes the rest to PageFrameProc:
//
//   static LRESULT CALLBACK TermsPageProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
//     if (m == WM_CREATE) {
//       WindowInfo* info = BeginPageCreate(&termsPage, w, lp);   // properties, buttons
//       ...                                                     // the page's own controls
//       FinishPageCreate(&termsPage, w, info);                   // TabChain, focus, show
//       return 0;
//     }
//     return PageFrameProc(&termsPage, w, m, wp, lp);
//   }
//   HWND CreateTermsPage(HWND parent) { return CreatePageWindow(&termsPage, parent, nullptr); }
//
// A page with nothing of its own to create leaves WM_CREATE to PageFrameProc.
#include <windows.h>

#include "base/installer_state.h"
#include "shell/controls.h"
#include "shell/page_items.h"

// The buttons of the row at the bottom of a page, as bits of a set.
constexpr unsigned kHelpButton = 1;
constexpr unsigned kBackButton = 2;
constexpr unsigned kNextButton = 4;    // the forward button: "Next", "I Agree", "Install Now"
constexpr unsigned kCloseButton = 8;
constexpr unsigned kCancelButton = 16;  // in the Close place; does nothing when clicked

constexpr int kMaxPageButtons = 4;
constexpr int kNoPage = -1;  // a button that switches to no page

// The per-page record, under the windowAtom property of the page window.
struct WindowInfo {
  HWND helpButton;
  HWND backButton;
  HWND nextButton;
  HWND closeButton;
  HWND cancelButton;
  HWND termsBox;                  // terms page
  char errorText[kNameSize];      // error page: the message shown
  TabChain tabChain;              // under the tabChainAtom property
  HWND tabEntries[kMaxPageButtons];  // the chain's entries, right behind it
};

// Page-specific painting, after the frame has painted the rule above the button
// row and, for pages with a header title, the header band.
using PagePaintHook = void (*)(HWND page, HDC dc, WindowInfo* info, const RECT& client);

// What a screen reader reads of the page beyond its header band: each text as
// the paint hook paints it (the same rectangle, format and font), the progress,
// child windows other than the button row; in reading order. May set the
// heading (items->name) of a page without a header band.
using PageDescribeHook = void (*)(HWND page, WindowInfo* info, const RECT& client,
                                  PageItems* items);
// The child id of a page's first own item: the header band's title and subtitle
// come before it, the button row after its items.
constexpr LONG kFirstPageChild = 3;

// A page class: its fixed description, then the two variables of the class.
// Pages fill it with named fields:
//   static PageClass readyPage = {.className = "step6WindowClass", .procedure = ReadyPageProc,
//                                 .buttons = kHelpButton | kNextButton, ...};
struct PageClass {
  const char* className;
  WNDPROC procedure;
  unsigned buttons = 0;             // set of the row's buttons
  unsigned disabledButtons = 0;     // of those, disabled at creation
  unsigned focusButton = 0;         // the one that has the focus at creation, or 0
  const char* nextCaption = nullptr;
  int backPage = kNoPage;           // ShowPage numbers for Back and the forward button
  int nextPage = kNoPage;
  bool titleBaseFont = false;       // paint with titleFont as the base font (welcome page)
  bool ownDC = false;               // class style CS_OWNDC: a DC that keeps its font between paints
  const char* headerTitle = nullptr;     // null: no header band
  const char* headerSubtitle = nullptr;  // may hold one %s: programName
  PagePaintHook paint = nullptr;
  PageDescribeHook describe = nullptr;
  bool classRegistered = false;
  HWND pageWindow = nullptr;
};

// The create operation: registers the class once, allocates the WindowInfo
// (with errorText, when given, cut to 1023 characters) and creates the page
// over the parent's client area. Null on failure.
HWND CreatePageWindow(PageClass* page, HWND parent, const char* errorText);

// WM_CREATE, first steps: the two properties, pageWindow, the button row with
// its disabled buttons. Answers the WindowInfo (null when there is none).
WindowInfo* BeginPageCreate(PageClass* page, HWND window, LPARAM createParams);

// WM_CREATE, last steps: the TabChain in button order, the focus, SW_SHOWNORMAL
// and the show and focus events that tell a screen reader of the new page.
void FinishPageCreate(PageClass* page, HWND window, WindowInfo* info);

// The WindowInfo of a page window (property windowAtom), or null.
WindowInfo* PageInfo(HWND page);

// The common messages of every page: WM_CREATE for a page that adds nothing of
// its own (BeginPageCreate, then FinishPageCreate), WM_PAINT and WM_PRINTCLIENT (the frame and
// the page's paint hook), WM_GETOBJECT (the page's accessible object), WM_DRAWITEM,
// WM_COMMAND, WM_MOUSEMOVE, WM_DESTROY; everything else goes to DefWindowProcA.
LRESULT PageFrameProc(PageClass* page, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints the whole page into dc (the frame, the header band, the hook).
void PaintPage(PageClass* page, HWND window, HDC dc);

// Opens a document with the shell; the result is not examined.
int OpenHelp(const char* path);
