/*
 * Makes push buttons that are subclassed with ButtonProc, which takes Tab, Enter and Escape itself
 * and passes every other message to the saved "BUTTON" procedure. Tab walks the TabChain property
 * of the button's parent, and Escape is handed to the parent as a key-down. CreateButton must
 * succeed once before buttons act as buttons: until buttonClassProc is set, ButtonProc answers
 * through DefWindowProcA. BroadcastMouseMove spreads kMouseMoveNotice down a window tree.
 */
#include "shell/controls.h"

#include "base/installer_state.h"

// Written at each creation with the same value, since every button shares the class procedure.
WNDPROC buttonClassProc = nullptr;

constexpr DWORD kDefaultButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

HWND CreateButton(HWND parent, const char* caption, int x, int y, int width, int height,
                  int style) {
  // Any nonzero style replaces the default whole, so such a caller must give WS_CHILD and
  // WS_VISIBLE itself.
  DWORD buttonStyle = style ? static_cast<DWORD>(style) : kDefaultButtonStyle;
  HWND button = CreateWindowExA(0, "BUTTON", caption, buttonStyle, x, y, width, height, parent,
                                nullptr, installerState->instance, nullptr);
  if (!button) return nullptr;
  // The class procedure has to be read before the subclassing, or ButtonProc would have nothing to
  // forward to.
  buttonClassProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(button, GWLP_WNDPROC));
  SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc));
  SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(installerState->textFont), TRUE);
  return button;
}

// The main loop translates only the installer window's keys; a button makes its
// own character messages from the key message it is handling.
static void TranslateOwnKey(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg = {};
  msg.hwnd = button;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  GetCursorPos(&msg.pt);
  TranslateMessage(&msg);
}

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!buttonClassProc) return DefWindowProcA(button, message, wParam, lParam);
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        // Tab never reaches the class procedure; the high bit of GetKeyState is set while Shift is
        // down.
        MoveTabFocus(button, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
      } else if (wParam == VK_RETURN) {
        // The standard procedure turns a Space press and release into one click.
        SendMessageA(button, WM_KEYDOWN, VK_SPACE, lParam);
        SendMessageA(button, WM_KEYUP, VK_SPACE, lParam);
      } else if (wParam == VK_ESCAPE) {
        SendMessageA(GetParent(button), WM_KEYDOWN, VK_ESCAPE, lParam);
      } else {
        // Other keys go to the class procedure first, then are turned into character messages for
        // this button.
        CallWindowProcA(buttonClassProc, button, message, wParam, lParam);
        TranslateOwnKey(button, message, wParam, lParam);
      }
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      // Key-ups and system keys are translated only when the class procedure answers nonzero; each
      // key message ends with 0.
      if (CallWindowProcA(buttonClassProc, button, message, wParam, lParam))
        TranslateOwnKey(button, message, wParam, lParam);
      return 0;
    default:
      return CallWindowProcA(buttonClassProc, button, message, wParam, lParam);
  }
}

void MoveTabFocus(HWND control, int backwards) {
  auto* chain = static_cast<TabChain*>(
      GetPropA(GetParent(control), MAKEINTATOM(tabChainAtom)));
  // No chain, an empty one or no array leaves the focus where it is.
  if (!chain || chain->count < 1 || !chain->controls) return;
  int start = -1;
  for (int i = 0; i < chain->count && start < 0; ++i)
    if (chain->controls[i] == control) start = i;
  if (start < 0) return;

  // Example with count 3: backwards from 0 gives 2, then 1, then 0; forwards from 2 gives 0. The
  // loop ends on reaching start, so the control itself is tried last, and with no enabled entry
  // the focus is not moved.
  int i = start;
  do {
    if (backwards) {
      if (i == 0) i = chain->count;
      --i;
    } else {
      i = i < chain->count - 1 ? i + 1 : 0;
    }
    HWND candidate = chain->controls[i];
    if (candidate && IsWindowEnabled(candidate)) {
      SetFocus(candidate);
      // Selects all of an edit control's text on arrival.
      SendMessageA(candidate, EM_SETSEL, 0, -1);
      return;
    }
  } while (i != start);
}

BOOL CALLBACK BroadcastMouseMove(HWND window, LPARAM extra) {
  SendMessageA(window, kMouseMoveNotice, 0, 0);
  EnumChildWindows(window, BroadcastMouseMove, extra);
  // Returning TRUE keeps the enumeration going over the remaining windows.
  return TRUE;
}
