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

// Recorded at WM_CREATE, cleared at WM_DESTROY.
extern HWND installerWindow;

constexpr int kInstallerWidth = 500;
constexpr int kInstallerHeight = 340;

// 1 when the window exists (with the welcome page, centred and shown), else 0.
int CreateInstallerWindow();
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
