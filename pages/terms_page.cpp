// Page 2: the terms of use from license.txt in a read-only rich-edit box.
#include <richedit.h>

#include "base/code_page.h"
#include "base/installer_state.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "pages/pages.h"
#include "shell/dpi.h"
#include "shell/page_frame.h"
#include "shell/paint.h"

// The page at 96 DPI.
constexpr RECT kTermsBox = {20, 80, kFarEdge - 20, kFarEdge - 65};
constexpr RECT kAgreementLine = {20, kFarEdge - 55, kFarEdge - 20, kFarEdge - 35};

constexpr DWORD kTermsBytes = 40000;  // the most of license.txt that is shown
constexpr DWORD kTermsBoxStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE;

static LRESULT CALLBACK TermsPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
static void PaintTerms(HWND page, HDC dc, WindowInfo* info, const RECT& client);
static void DescribeTerms(HWND page, WindowInfo* info, const RECT& client, PageItems* items);

static PageClass termsPage = {
    .className = "step2WindowClass",
    .procedure = TermsPageProc,
    .buttons = kHelpButton | kBackButton | kNextButton | kCloseButton,
    .focusButton = kNextButton,
    .nextCaption = kButtonAgree,
    .backPage = kPageWelcome,
    .nextPage = kPageSpaceCheck,
    .headerTitle = kTitleTerms,
    .headerSubtitle = kSubtitleTerms,
    .paint = PaintTerms,
    .describe = DescribeTerms,
};

HWND CreateTermsPage(HWND parent) { return CreatePageWindow(&termsPage, parent, nullptr); }

// The first kTermsBytes bytes of license.txt, terminated; empty when it cannot be read.
static void ReadTerms(char* text) {
  text[0] = '\0';
  char path[kNameSize];
  TextFormat(path, sizeof path, "%s\\license.txt", installerState->sourceFolder);
  // Shared: another program reading the terms, or an editor holding them open,
  // must not leave the box empty.
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Trace("Failed to license load file (ok if not a production build)");
    return;
  }
  DWORD got = 0;
  if (!ReadFile(file, text, kTermsBytes, &got, nullptr)) got = 0;
  CloseHandle(file);
  // A read that stopped inside a UTF-8 character leaves that character out.
  if (got == kTermsBytes && GetACP() == CP_UTF8) {
    DWORD start = got;
    while (start > got - 3 && (text[start - 1] & 0xC0) == 0x80) --start;
    auto lead = static_cast<unsigned char>(text[start - 1]);
    DWORD need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (got - (start - 1) < need) got = start - 1;
  }
  text[got] = '\0';
}

static LRESULT OnCreate(HWND window, LPARAM lParam) {
  WindowInfo* info = BeginPageCreate(&termsPage, window, lParam);
  if (!info) {
    FinishPageCreate(&termsPage, window, info);
    return 0;
  }
  RECT client;
  GetClientRect(window, &client);
  RECT box = LayoutPlace(window, client, kTermsBox);
  info->termsBox = CreateWindowExA(0, "RichEdit", nullptr, kTermsBoxStyle, box.left, box.top,
                                   box.right - box.left, box.bottom - box.top, window, nullptr,
                                   installerState->instance, nullptr);
  if (info->termsBox) {
    SendMessageA(info->termsBox, WM_SETFONT, reinterpret_cast<WPARAM>(installerState->textFont),
                 TRUE);
    static char text[kTermsBytes + 1];
    static char recoded[3 * kTermsBytes + 1];  // each byte of an older code page in UTF-8
    ReadTerms(text);
    // The box's default limit is 32767 characters; raise it so that the whole
    // text goes in, not just its beginning.
    SendMessageA(info->termsBox, EM_EXLIMITTEXT, 0, kTermsBytes);
    SendMessageA(info->termsBox, EM_REPLACESEL, FALSE,
                 reinterpret_cast<LPARAM>(TextInProcessCodePage(text, recoded, sizeof recoded)));
  }
  FinishPageCreate(&termsPage, window, info);
  return 0;
}

// Another size or DPI: the box to its place, with the font of now.
static void LayOutTermsBox(HWND window) {
  WindowInfo* info = PageInfo(window);
  if (!info || !info->termsBox) return;
  RECT client;
  GetClientRect(window, &client);
  RECT box = LayoutPlace(window, client, kTermsBox);
  MoveWindow(info->termsBox, box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
  SendMessageA(info->termsBox, WM_SETFONT, reinterpret_cast<WPARAM>(installerState->textFont),
               TRUE);
}

constexpr UINT kAgreementFormat = DT_SINGLELINE | DT_NOPREFIX;

// The terms box is the system's rich-edit control, read by its own object.
static void DescribeTerms(HWND page, WindowInfo* info, const RECT& client, PageItems* items) {
  if (info) AddPageWindow(items, info->termsBox);
  AddPageText(items, kTextAgreement, LayoutPlace(page, client, kAgreementLine), kAgreementFormat,
              installerState->strongFont);
}

static void PaintTerms(HWND page, HDC dc, WindowInfo* info, const RECT& client) {
  if (info && info->termsBox) DrawControlFrame(dc, info->termsBox);
  PageItems items = {};
  DescribeTerms(page, info, client, &items);
  DrawPageTexts(dc, items);
}

static LRESULT CALLBACK TermsPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return OnCreate(window, lParam);
  if (message == WM_SIZE) LayOutTermsBox(window);  // and the frame's button row
  return PageFrameProc(&termsPage, window, message, wParam, lParam);
}
