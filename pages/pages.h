#pragma once
// The create operation of every wizard page: each takes the InstallerWindow as
// parent and answers the new page window, or null on failure.
#include <windows.h>

HWND CreateWelcomePage(HWND parent);     // page 1, pages/welcome_page.cpp
HWND CreateTermsPage(HWND parent);       // page 2, pages/terms_page.cpp
HWND CreateSpaceCheckPage(HWND parent);  // page 4, pages/space_check_page.cpp
HWND CreateReadyPage(HWND parent);       // page 6, pages/ready_page.cpp
HWND CreateInstallingPage(HWND parent);  // page 7, pages/installing_page.cpp
HWND CreateCompletePage(HWND parent);    // page 8, pages/complete_page.cpp
// The error page (recorded as page 0) keeps a copy of the message, cut to 1023 characters.
HWND CreateErrorPage(HWND parent, const char* message);

// The timer of the two pages that run a pass (space check, installing): every
// tick polls workerDone, and the installing page repaints its progress. Its
// ticks arrive at the page's own procedure.
constexpr UINT_PTR kPassTimer = 0;
constexpr UINT kPassTimerMs = 10;
