#pragma once
// A medium folder, an installer state pointing at it, and the installer window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "discovery/installations.h"
#include "engine/worker.h"
#include "pages/page_table.h"
#include "pages/pages.h"
#include "shell/installer_window.h"
#include "shell/page_frame.h"
#include "kit/hosts.h"
#include "kit/ui_test.h"
#include "kit/win_test.h"

class Wizard : public ::testing::Test {
 protected:
  Wizard() : state_(medium_.path()) {
    ResetWorkerGlobals();
    memset(installationTable, 0, sizeof installationTable);
  }
  ~Wizard() override {
    if (installerWindow) DestroyWindow(installerWindow);
    // A pass that a page started still reads the installer state: let it end.
    PumpUntil([] { return !InstallerWorkerRunning(); }, 60000);
    ResetWorkerGlobals();
    memset(installationTable, 0, sizeof installationTable);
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

  TempFolder medium_;
  UiState state_;
};

// The wizard over host installations registered in the prefix and a medium
// with source folders: the pages run real passes on the worker thread.
class PassWizard : public Wizard {
 protected:
  ~PassWizard() override {
    // Before the hosts and the shared folder go.
    PumpUntil([] { return !InstallerWorkerRunning(); }, 60000);
  }
  std::string Host(const std::string& name, int sku, int build) {
    return AddHost(registry_, hosts_ / name, sku, build);
  }
  std::string Source(const std::string& name,
                     std::initializer_list<std::pair<std::string, std::string>> files) {
    std::string folder = medium_ / name;
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const auto& file : files) WriteBytes(folder + "\\" + file.first, file.second);
    return folder;
  }
  // Pumps until the page shown is no longer the given one (a pass's page moves
  // on by itself); only a guard against a hang, not a deadline.
  bool LeavePage(int number) {
    HWND page = Page();
    return PumpUntil([&] { return Page() != page || Number() != number; }, 60000);
  }

  SharedStyleFolder shared_;
  HostRegistry registry_;
  TempFolder hosts_;
};
