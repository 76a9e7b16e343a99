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
  ~Wizard() override { CloseInstallerWindow(); }  // before the hosts and the record go
  void Open() { ASSERT_EQ(1, CreateInstallerWindow(&wizardPages)); }
  std::string PageClassName() {
    char name[64] = "";
    GetClassNameA(CurrentPage(), name, sizeof name);
    return name;
  }
  WindowInfo* Info() { return PageInfo(CurrentPage()); }
  SIZE PageSize() {
    RECT client;
    GetClientRect(CurrentPage(), &client);
    return SIZE{client.right, client.bottom};
  }
  RECT PlaceOf(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, CurrentPage(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // One button of the bar at the page's foot; x counts from the page's right
  // edge when negative.
  struct BarButton {
    HWND button;
    const char* caption;
    LONG x;
    bool enabled = true;
  };
  // The bar holds exactly these buttons, in the Tab chain's order, each 80 x 23
  // at 27 pixels above the page's foot.
  void ExpectButtonBar(std::initializer_list<BarButton> bar) {
    SIZE size = PageSize();
    const TabChain& chain = Info()->tabChain;
    ASSERT_EQ(static_cast<int>(bar.size()), chain.count);
    int rank = 0;
    for (const BarButton& b : bar) {
      RECT r = PlaceOf(b.button);
      EXPECT_EQ(b.caption, TextOf(b.button));
      EXPECT_EQ(b.x < 0 ? size.cx + b.x : b.x, r.left) << b.caption;
      EXPECT_EQ(size.cy - 27, r.top) << b.caption;
      EXPECT_EQ(80, r.right - r.left) << b.caption;
      EXPECT_EQ(23, r.bottom - r.top) << b.caption;
      EXPECT_EQ(b.enabled, IsWindowEnabled(b.button) != 0) << b.caption;
      EXPECT_EQ(b.button, chain.controls[rank++]) << b.caption;
    }
  }
  // Pumps until the page shown is no longer the given one (a pass's page moves
  // on by itself); only a guard against a hang, not a deadline.
  bool LeavePage(int number) {
    HWND page = CurrentPage();
    return PumpUntil([&] { return CurrentPage() != page || CurrentPageNumber() != number; }, 60000);
  }

  UiState state_;
};
