#pragma once
// The installer window over a medium folder, with the host installations
// registered in the prefix: the pages run real passes on the worker thread.
#include <gtest/gtest.h>

#include <string>

#include "discovery/installations.h"
#include "engine/worker.h"
#include "kit/canvas.h"
#include "kit/medium.h"
#include "kit/processes.h"
#include "kit/state.h"
#include "pages/page_table.h"
#include "pages/pages.h"
#include "shell/installer_window.h"
#include "shell/page_frame.h"

class Wizard : public ::testing::Test, protected PassScene {
 protected:
  Wizard() : state_(medium_.path()) { ResetWorkerGlobals(); }
  ~Wizard() override {
    if (installerWindow) DestroyWindow(installerWindow);
    // A pass that a page started still reads the installer state and the
    // hosts: let it end.
    PumpUntil([] { return !InstallerWorkerRunning(); }, 60000);
    ResetWorkerGlobals();
  }
  void Open() { ASSERT_EQ(1, CreateInstallerWindow(&wizardPages)); }
  HWND Page() { return InstallerInfo() ? InstallerInfo()->currentPage : nullptr; }
  int Number() { return InstallerInfo() ? InstallerInfo()->currentPageNumber : -99; }
  std::string PageClassName() {
    char name[64] = "";
    GetClassNameA(Page(), name, sizeof name);
    return name;
  }
  WindowInfo* Info() { return PageInfo(Page()); }
  // The page painted into a canvas of its size, as WM_PAINT would paint it.
  void PaintInto(Canvas& canvas) {
    SendMessageA(Page(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  }
  SIZE PageSize() {
    RECT client;
    GetClientRect(Page(), &client);
    return SIZE{client.right, client.bottom};
  }
  RECT PlaceOf(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, Page(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // Pumps until the page shown is no longer the given one (a pass's page moves
  // on by itself); only a guard against a hang, not a deadline.
  bool LeavePage(int number) {
    HWND page = Page();
    return PumpUntil([&] { return Page() != page || Number() != number; }, 60000);
  }

  UiState state_;
};
