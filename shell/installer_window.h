#pragma once
// The InstallerWindow: the fixed-size top-level window that shows one wizard
// page at a time, and the page switches.
#include <windows.h>

#include <cstdint>

// Under the windowAtom property of the InstallerWindow.
struct InstallerWindowInfo {
  HWND currentPage;
  int32_t currentPageNumber;  // last ShowPage number; 0 at creation and for the error page
};

// The pages the window can show, handed to it at creation: a ShowPage number
// and the create operation of its page (each takes the InstallerWindow as
// parent and answers the page window, or null).
struct PageTableEntry {
  int number;
  HWND (*create)(HWND parent);
};
struct PageTable {
  const PageTableEntry* entries;
  int count;
  int firstPage;  // shown at creation
  // The error page keeps its own copy of the message.
  HWND (*createErrorPage)(HWND parent, const char* message);
};

// Recorded at WM_CREATE, cleared at WM_DESTROY.
extern HWND installerWindow;

// The outer size at 96 DPI; scaled by the window's DPI.
constexpr int kInstallerWidth = 500;
constexpr int kInstallerHeight = 340;

// 1 when the window exists (with the table's first page, centred and shown),
// else 0. The table must outlive the window.
int CreateInstallerWindow(const PageTable* pages);
LRESULT CALLBACK InstallerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Destroys the current page and creates page n in its place; a number without a
// page leaves none. Returns 1.
int ShowPage(int pageNumber);
// The same for the error page, which keeps its own copy of the message.
int ShowErrorPage(const char* message);

// Centres the window on the screen; returns 1.
int CenterWindow(HWND window);
// Top-left corner that centres a window of the given size on a screen of the given size.
POINT CenteredPosition(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

InstallerWindowInfo* InstallerInfo();
