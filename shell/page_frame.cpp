/*
 * Builds and runs the frame that every wizard page shares. CreatePageWindow registers the page's
 * class and creates the window with a WindowInfo record. During WM_CREATE, BeginPageCreate stores
 * the record's properties and makes the row buttons from kButtonSlots, the page adds its own
 * controls, and FinishPageCreate builds the TabChain and shows the page. PageFrameProc then routes
 * the common messages: painting goes through PaintPage, WM_GETOBJECT goes through DescribePage,
 * and button clicks go through OnCommand to ShowPage, OpenHelp or Shutdown. Button places are kept
 * in design units and scaled to the page's DPI at creation and on every WM_SIZE.
 */
#include "shell/page_frame.h"

#include <shellapi.h>

#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "shell/dpi.h"
#include "shell/installer_window.h"
#include "shell/page_accessible.h"
#include "shell/paint.h"
#include "shell/window_record.h"

// The button row at 96 DPI: each button's left edge, its top from the page's
// foot, its size.
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 23;
constexpr int kButtonRowTop = kFarEdge - 27;
struct ButtonSlot {
  unsigned button;
  int left;
};
// Order matters: BeginPageCreate pairs kButtonSlots[i] with captions[i], so this list and that
// captions array must keep the same order. Close and Cancel share one place, so a page that set
// both bits would get two buttons lying on each other.
constexpr ButtonSlot kButtonSlots[] = {
    {kHelpButton, 6},
    {kBackButton, kFarEdge - 286},
    {kNextButton, kFarEdge - 200},
    {kCloseButton, kFarEdge - 86},
    {kCancelButton, kFarEdge - 86},
};

// Maps a single button bit to its handle field in WindowInfo. Any value not matched, kCancelButton
// included, lands on cancelButton, so only the five bits should be passed.
static HWND* ButtonField(WindowInfo* info, unsigned button) {
  switch (button) {
    case kHelpButton: return &info->helpButton;
    case kBackButton: return &info->backButton;
    case kNextButton: return &info->nextButton;
    case kCloseButton: return &info->closeButton;
    default: return &info->cancelButton;
  }
}

// The place of a row button on the page at the page's DPI.
static RECT ButtonPlace(HWND window, const ButtonSlot& slot) {
  RECT client;
  GetClientRect(window, &client);
  // The slot goes in as a zero-size rectangle, so LayoutPlace places only its corner; the width
  // and height are scaled separately below.
  RECT at = LayoutPlace(window, client, RECT{slot.left, kButtonRowTop, slot.left, kButtonRowTop});
  return RECT{at.left, at.top, at.left + DpiScale(window, kButtonWidth),
              at.top + DpiScale(window, kButtonHeight)};
}

// Before creation: the error page's own copy of its message.
static void PrepareWindowInfo(void* record, const void* errorText) {
  if (errorText)
    TextCopy(static_cast<WindowInfo*>(record)->errorText, static_cast<const char*>(errorText));
}

HWND CreatePageWindow(PageClass* page, HWND parent, const char* errorText) {
  RECT area;
  GetClientRect(parent, &area);
  if (!RegisterWindowClassOnce(&page->classRegistered, page->className, page->procedure, "MAINICON",
                               page->ownDC ? CS_OWNDC : 0))
    return nullptr;
  // Cleared before creation and set again by BeginPageCreate during WM_CREATE, so it stays null
  // after a creation that never reaches WM_CREATE.
  page->pageWindow = nullptr;
  return CreateWindowWithRecord(page->className, kTextPageWindowText,
                                WS_CHILD | WS_CLIPCHILDREN, 0, 0, area.right, area.bottom, parent,
                                sizeof(WindowInfo), PrepareWindowInfo, errorText);
}

WindowInfo* PageInfo(HWND page) { return static_cast<WindowInfo*>(WindowRecord(page)); }

WindowInfo* BeginPageCreate(PageClass* page, HWND window, LPARAM createParams) {
  auto* info = static_cast<WindowInfo*>(AdoptWindowRecord(window, createParams));
  // Set before the null check, so the property exists even when there is no record, holding null
  // in that case.
  SetPropA(window, MAKEINTATOM(tabChainAtom), info ? &info->tabChain : nullptr);
  page->pageWindow = window;
  if (!info) return nullptr;

  const char* captions[] = {kButtonHelp, kButtonBack, page->nextCaption, kButtonClose,
                            kButtonCancel};
  // A button is made only when its bit is in page->buttons. A disabled bit without the matching
  // buttons bit has no effect, because disabling happens only right after a button is made.
  for (int i = 0; i < 5; ++i) {
    const ButtonSlot& slot = kButtonSlots[i];
    if (!(page->buttons & slot.button)) continue;
    RECT r = ButtonPlace(window, slot);
    HWND* field = ButtonField(info, slot.button);
    *field =
        CreateButton(window, captions[i], r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
    if (page->disabledButtons & slot.button) EnableWindow(*field, FALSE);
  }
  return info;
}

// Another size or DPI: the row's buttons to their places, with the fonts of now.
static void LayOutButtons(HWND window) {
  WindowInfo* info = PageInfo(window);
  if (!info) return;
  for (const ButtonSlot& slot : kButtonSlots) {
    HWND button = *ButtonField(info, slot.button);
    if (!button) continue;
    RECT r = ButtonPlace(window, slot);
    // Each button is moved without repainting; the single InvalidateRect after the loop repaints
    // the whole page once.
    MoveWindow(button, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(installerState->textFont), FALSE);
  }
  InvalidateRect(window, nullptr, TRUE);
}

void FinishPageCreate(PageClass* page, HWND window, WindowInfo* info) {
  if (info) {
    HWND buttons[] = {info->helpButton, info->backButton, info->nextButton, info->closeButton,
                      info->cancelButton};
    unsigned bits[] = {kHelpButton, kBackButton, kNextButton, kCloseButton, kCancelButton};
    TabChain& chain = info->tabChain;
    chain.count = 0;
    chain.controls = info->tabEntries;
    // Entries are cleared first so that slots past count hold null. chain.controls points into the
    // record itself, so the chain lives exactly as long as the WindowInfo.
    for (HWND& entry : info->tabEntries) entry = nullptr;
    for (int i = 0; i < 5; ++i) {
      // At most kMaxPageButtons of the five buttons enter the chain. With all five bits set,
      // Cancel is left out, and the focus check below is skipped for it too.
      if (!(page->buttons & bits[i]) || chain.count == kMaxPageButtons) continue;
      info->tabEntries[chain.count++] = buttons[i];
      if (page->focusButton == bits[i] && buttons[i]) SetFocus(buttons[i]);
    }
  }
  ShowWindow(window, SW_SHOWNORMAL);
  // A screen reader learns of the new page from these; Wine raises neither for
  // a child window.
  NotifyWinEvent(EVENT_OBJECT_SHOW, window, OBJID_WINDOW, CHILDID_SELF);
  // Only a focus that already lies inside this page is announced; a focus held elsewhere raises no
  // focus event.
  HWND focus = GetFocus();
  if (focus && IsChild(window, focus))
    NotifyWinEvent(EVENT_OBJECT_FOCUS, focus, OBJID_CLIENT, CHILDID_SELF);
}

void PaintPage(PageClass* page, HWND window, HDC dc) {
  // Under Wine a selection costs a tenth of a millisecond even of the font the
  // DC has already: a DC that keeps it (the installing page's, at its 10 ms
  // ticks) is left as it is.
  HGDIOBJ font = page->titleBaseFont ? installerState->titleFont : installerState->textFont;
  HGDIOBJ previousFont = GetCurrentObject(dc, OBJ_FONT);
  if (previousFont != font) SelectObject(dc, font);
  RECT client;
  GetClientRect(window, &client);
  SetBkMode(dc, TRANSPARENT);
  // The hook inherits kPageText as its text colour, and the caller's colour is put back after the
  // hook.
  COLORREF previousColour = SetTextColor(dc, TintColour(Tint::kPageText));
  PaintPageFrame(dc, window);
  if (page->headerTitle) {
    char subtitle[kNameSize];
    TextFormat(subtitle, sizeof subtitle, page->headerSubtitle, installerState->programName);
    PaintHeaderBand(window, dc, page->headerTitle, subtitle);
  }
  // The hook paints after the frame and the header band, so what it draws lies on top of them.
  if (page->paint) page->paint(window, dc, PageInfo(window), client);
  SetTextColor(dc, previousColour);
  if (previousFont != font) SelectObject(dc, previousFont);
}

static LRESULT OnPaint(PageClass* page, HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (dc) PaintPage(page, window, dc);
  // A failed EndPaint is reported, but the message still counts as handled.
  if (!EndPaint(window, &paint)) ReportError("%s", kTextEndPaintFailed);
  return 0;
}

// The page's accessible object is described by the frame (heading, header
// texts, button row) and the page's hook (everything between).
static void DescribePage(const void* context, HWND window, PageItems* items) {
  auto* page = static_cast<const PageClass*>(context);
  RECT client;
  GetClientRect(window, &client);
  // The header texts go in first, as child ids 1 and 2, which is why kFirstPageChild is 3; a page
  // without a header band starts its own items at 1. The subtitle is formatted just as PaintPage
  // formats it, so the reader hears what is painted.
  if (page->headerTitle) {
    char subtitle[kNameSize];
    TextFormat(subtitle, sizeof subtitle, page->headerSubtitle, installerState->programName);
    TextCopy(items->name, page->headerTitle);
    AddPageText(items, page->headerTitle, HeaderTitleRect(window, client), kHeaderTextFormat,
                installerState->titleFont);
    AddPageText(items, subtitle, HeaderSubtitleRect(window, client), kHeaderTextFormat,
                installerState->strongFont);
  }
  WindowInfo* info = PageInfo(window);
  if (page->describe) page->describe(window, info, client, items);
  // The row buttons come last, in tab order; a null info adds none.
  for (int i = 0; info && i < info->tabChain.count; ++i)
    AddPageWindow(items, info->tabChain.controls[i]);
}

static LRESULT OnDrawItem(LPARAM lParam) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  // Only owner-drawn buttons are drawn here; TRUE tells the system the item was drawn, and other
  // control kinds get 0.
  if (item->CtlType != ODT_BUTTON) return 0;
  DrawOwnerButton(item->hDC, item->hwndItem, item->itemAction, item->itemState);
  return TRUE;
}

static LRESULT OnCommand(PageClass* page, HWND window, WPARAM wParam, LPARAM lParam) {
  WindowInfo* info = PageInfo(window);
  // Only clicks are acted on. Other notifications, and commands without a sender window such as
  // menu or accelerator commands, return 0.
  if (!info || HIWORD(wParam) != BN_CLICKED) return 0;
  HWND sender = reinterpret_cast<HWND>(lParam);
  if (!sender) return 0;
  // Back and the forward button do nothing when their page number is kNoPage.
  if (sender == info->closeButton)
    Shutdown();
  else if (sender == info->helpButton)
    OpenHelp(installerState->helpPath);
  else if (sender == info->backButton && page->backPage != kNoPage)
    ShowPage(page->backPage);
  else if (sender == info->nextButton && page->nextPage != kNoPage)
    ShowPage(page->nextPage);
  // cancelButton: nothing.
  return 0;
}

LRESULT PageFrameProc(PageClass* page, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:  // a page with nothing of its own to create
      FinishPageCreate(page, window, BeginPageCreate(page, window, lParam));
      return 0;
    case WM_PAINT:
      return OnPaint(page, window);
    case WM_PRINTCLIENT:
      PaintPage(page, window, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_GETOBJECT:
      return AnswerGetObject(window, wParam, lParam, DescribePage, page);
    case WM_DRAWITEM:
      return OnDrawItem(lParam);
    case WM_COMMAND:
      return OnCommand(page, window, wParam, lParam);
    case WM_MOUSEMOVE:
      EnumChildWindows(window, BroadcastMouseMove, 0);
      return 0;
    case WM_SIZE:
      // Every resize re-places the row buttons from the new client rectangle and the page's
      // current DPI.
      LayOutButtons(window);
      return 0;
    case WM_DESTROY:
      ReleaseWindowRecord(window);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int OpenHelp(const char* path) {
  // The trace goes out before the attempt, so the log shows the path even when opening fails; the
  // function answers 1 either way.
  Trace("Trying to open %s", path);
  ShellExecuteA(installerState->mainWindow, "open", path, nullptr, nullptr, SW_SHOW);
  return 1;
}
