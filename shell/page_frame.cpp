#include "shell/page_frame.h"

#include <shellapi.h>

#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "shell/installer_window.h"
#include "shell/page_accessible.h"
#include "shell/paint.h"
#include "shell/window_record.h"

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 23;

// Before creation: the error page's own copy of its message.
static void PrepareWindowInfo(void* record, const void* errorText) {
  if (errorText)
    TextCopy(static_cast<WindowInfo*>(record)->errorText, static_cast<const char*>(errorText));
}

HWND CreatePageWindow(PageClass* page, HWND parent, const char* errorText) {
  RECT area;
  GetClientRect(parent, &area);
  if (!RegisterWindowClassOnce(&page->classRegistered, page->className, page->procedure,
                               "MAINICON"))
    return nullptr;
  page->pageWindow = nullptr;
  return CreateWindowWithRecord(page->className, kTextPageWindowText,
                                WS_CHILD | WS_CLIPCHILDREN, 0, 0, area.right, area.bottom, parent,
                                sizeof(WindowInfo), PrepareWindowInfo, errorText);
}

WindowInfo* PageInfo(HWND page) { return static_cast<WindowInfo*>(WindowRecord(page)); }

WindowInfo* BeginPageCreate(PageClass* page, HWND window, LPARAM createParams) {
  auto* info = static_cast<WindowInfo*>(AdoptWindowRecord(window, createParams));
  SetPropA(window, MAKEINTATOM(tabChainAtom), info ? &info->tabChain : nullptr);
  RECT client;
  GetClientRect(window, &client);
  const int w = client.right, y = client.bottom - 27;
  page->pageWindow = window;
  if (!info) return nullptr;

  struct Slot {
    unsigned button;
    HWND* field;
    const char* caption;
    int x;
  } slots[] = {
      {kHelpButton, &info->helpButton, kButtonHelp, 6},
      {kBackButton, &info->backButton, kButtonBack, w - 286},
      {kNextButton, &info->nextButton, page->nextCaption, w - 200},
      {kCloseButton, &info->closeButton, kButtonClose, w - 86},
      {kCancelButton, &info->cancelButton, kButtonCancel, w - 86},
  };
  for (const Slot& slot : slots) {
    if (!(page->buttons & slot.button)) continue;
    *slot.field = CreateButton(window, slot.caption, slot.x, y, kButtonWidth, kButtonHeight, 0);
    if (page->disabledButtons & slot.button) EnableWindow(*slot.field, FALSE);
  }
  return info;
}

void FinishPageCreate(PageClass* page, HWND window, WindowInfo* info) {
  if (info) {
    HWND buttons[] = {info->helpButton, info->backButton, info->nextButton, info->closeButton,
                      info->cancelButton};
    unsigned bits[] = {kHelpButton, kBackButton, kNextButton, kCloseButton, kCancelButton};
    TabChain& chain = info->tabChain;
    chain.count = 0;
    chain.controls = info->tabEntries;
    for (HWND& entry : info->tabEntries) entry = nullptr;
    for (int i = 0; i < 5; ++i) {
      if (!(page->buttons & bits[i]) || chain.count == kMaxPageButtons) continue;
      info->tabEntries[chain.count++] = buttons[i];
      if (page->focusButton == bits[i] && buttons[i]) SetFocus(buttons[i]);
    }
  }
  ShowWindow(window, SW_SHOWNORMAL);
  // A screen reader learns of the new page from these; Wine raises neither for
  // a child window.
  NotifyWinEvent(EVENT_OBJECT_SHOW, window, OBJID_WINDOW, CHILDID_SELF);
  HWND focus = GetFocus();
  if (focus && IsChild(window, focus))
    NotifyWinEvent(EVENT_OBJECT_FOCUS, focus, OBJID_CLIENT, CHILDID_SELF);
}

void PaintPage(PageClass* page, HWND window, HDC dc) {
  HGDIOBJ previousFont = SelectObject(
      dc, page->titleBaseFont ? installerState->titleFont : installerState->textFont);
  RECT client;
  GetClientRect(window, &client);
  SetBkMode(dc, TRANSPARENT);
  PaintPageFrame(dc, window);
  if (page->headerTitle) {
    char subtitle[kNameSize];
    TextFormat(subtitle, sizeof subtitle, page->headerSubtitle, installerState->programName);
    PaintHeaderBand(window, dc, page->headerTitle, subtitle);
  }
  if (page->paint) page->paint(window, dc, PageInfo(window), client);
  SelectObject(dc, previousFont);
}

static LRESULT OnPaint(PageClass* page, HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (dc) PaintPage(page, window, dc);
  if (!EndPaint(window, &paint)) ReportError("%s", kTextEndPaintFailed);
  return 0;
}

// The page's accessible object is described by the frame (heading, header
// texts, button row) and the page's hook (everything between).
static void DescribePage(const void* context, HWND window, PageItems* items) {
  auto* page = static_cast<const PageClass*>(context);
  RECT client;
  GetClientRect(window, &client);
  if (page->headerTitle) {
    char subtitle[kNameSize];
    TextFormat(subtitle, sizeof subtitle, page->headerSubtitle, installerState->programName);
    TextCopy(items->name, page->headerTitle);
    AddPageText(items, page->headerTitle, HeaderTitleRect(client), kHeaderTextFormat,
                installerState->titleFont);
    AddPageText(items, subtitle, HeaderSubtitleRect(client), kHeaderTextFormat,
                installerState->strongFont);
  }
  WindowInfo* info = PageInfo(window);
  if (page->describe) page->describe(window, info, client, items);
  for (int i = 0; info && i < info->tabChain.count; ++i)
    AddPageWindow(items, info->tabChain.controls[i]);
}

static LRESULT OnDrawItem(LPARAM lParam) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  if (item->CtlType != ODT_BUTTON) return 0;
  DrawOwnerButton(item->hDC, item->hwndItem, item->itemAction, item->itemState);
  return TRUE;
}

static LRESULT OnCommand(PageClass* page, HWND window, WPARAM wParam, LPARAM lParam) {
  WindowInfo* info = PageInfo(window);
  if (!info || HIWORD(wParam) != BN_CLICKED) return 0;
  HWND sender = reinterpret_cast<HWND>(lParam);
  if (!sender) return 0;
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
    case WM_DESTROY:
      ReleaseWindowRecord(window);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int OpenHelp(const char* path) {
  Trace("Trying to open %s", path);
  ShellExecuteA(installerState->mainWindow, "open", path, nullptr, nullptr, SW_SHOW);
  return 1;
}
