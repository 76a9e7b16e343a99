#pragma once
// The control kit: owner-drawn push buttons with the keyboard behaviour that a
// plain (non-dialog) page lacks, and the mouse-move broadcast.
#include <windows.h>

#include <cstdint>

// Sent by BroadcastMouseMove to every control below a window on each mouse move
// over a page or the installer window; wParam and lParam are 0.
constexpr UINT kMouseMoveNotice = WM_USER + 0xFF5;

// A page's Tab order (property tabChainAtom of the page window). The entries
// live in the page's record right behind the pointer; empty entries are null.
struct TabChain {
  int32_t count;
  HWND* controls;
};

// The standard "BUTTON" procedure, saved when a button is subclassed. One slot
// serves every button, since they all share the class procedure.
extern WNDPROC buttonClassProc;

// An owner-drawn (style 0) or given-style button with the kit's keyboard
// handling and textFont. Null when no window was created.
HWND CreateButton(HWND parent, const char* caption, int x, int y, int width, int height,
                  int style);

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

// Moves the focus to the next (or previous) enabled control of the control's
// page TabChain; the control itself is tried last.
void MoveTabFocus(HWND control, int backwards);

// EnumChildWindows callback: sends kMouseMoveNotice to the window and its children.
BOOL CALLBACK BroadcastMouseMove(HWND window, LPARAM extra);
